#include "composition/app_exit.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdlib>

namespace {
std::function<void(int)> g_handler;
bool g_requested = false;
} // namespace

void exitProcess(int code)
{
    g_requested = true;
    if (g_handler) {
        g_handler(code);
        return;
    }
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(code); // stops every running event loop, main returns `code`
        return;
    }
    std::exit(code);
}

bool exitRequested()
{
    return g_requested;
}

void setExitHandlerForTests(std::function<void(int)> handler)
{
    g_handler = std::move(handler);
    g_requested = false;
}
