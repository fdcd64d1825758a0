#include "db/crash_point.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <cstring>

namespace crash_point {

void reach(const char* name)
{
    static const QByteArray chosen = qgetenv("ORVANE_CRASH_AT");
    if (!chosen.isEmpty() && std::strcmp(chosen.constData(), name) == 0)
        std::_Exit(70);
}

} // namespace crash_point
