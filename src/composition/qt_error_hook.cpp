#include "composition/qt_error_hook.h"

#include "platform/logger/logger.h"

#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <mutex>

namespace {

QtMessageHandler g_previous = nullptr;
bool g_installed = false;

void printDefault(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString text = qFormatLogMessage(type, context, message);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Qt reports from any thread; the logger is written from one at a time.
std::mutex& hookMutex()
{
    static std::mutex m;
    return m;
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // No known harmless Qt critical is skipped: Qt has no counterpart of an overlay-ordering
    // assertion raised while an autocomplete list updates, so every critical is logged.
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        static thread_local bool inside = false;
        if (!inside) {
            inside = true;
            {
                std::lock_guard<std::mutex> lock(hookMutex());
                // The hook's and Qt's message-delivery frames come first; the reader wants the reporter.
                QStringList frames = currentStackTrace();
                while (!frames.isEmpty()
                       && (frames.first().contains(QLatin1String("qt_error_hook.cpp")) || frames.first().startsWith(QLatin1String("QMessageLogger::"))
                           || frames.first().startsWith(QLatin1String("qt_message")) || frames.first().startsWith(QLatin1String("QDebug::"))))
                    frames.removeFirst();
                const QString stack = frames.join(QLatin1Char('\n'));
                loggerDavuveZaz().error(kQtErrorPrefix + (stack.isEmpty() ? QStringLiteral("null") : stack), std::nullopt, stack);
            }
            inside = false;
        }
    }
    if (g_previous)
        g_previous(type, context, message);
    else
        printDefault(type, context, message);
}

} // namespace

void installQtErrorHook()
{
    if (g_installed)
        return;
    g_previous = qInstallMessageHandler(handler);
    g_installed = true;
}

void uninstallQtErrorHook()
{
    if (!g_installed)
        return;
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
    g_installed = false;
}
