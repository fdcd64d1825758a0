#include "platform/crash_point.h"

#include <atomic>

namespace crash_point {

namespace {
std::atomic<Handler> installed{nullptr};
}

void setHandler(Handler handler)
{
    installed.store(handler);
}

void reach(const char* name)
{
    if (const Handler handler = installed.load())
        handler(name);
}

} // namespace crash_point
