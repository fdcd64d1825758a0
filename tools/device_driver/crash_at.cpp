#include "crash_at.h"

#include "platform/crash_point.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <cstring>

namespace {

QByteArray& chosenPoint()
{
    static QByteArray chosen;
    return chosen;
}

void endAtChosenPoint(const char* name)
{
    if (std::strcmp(chosenPoint().constData(), name) == 0)
        std::_Exit(70);
}

} // namespace

void armCrashPointFromEnvironment()
{
    chosenPoint() = qgetenv("ORVANE_CRASH_AT");
    if (!chosenPoint().isEmpty())
        crash_point::setHandler(&endAtChosenPoint);
}
