#include "app/first_frame_start.h"

#include "composition/start_hooks.h"
#include "composition/app_startup.h"
#include "utils/startup_wait.h"
#include "platform/logger/logger.h"

#include <QCoro/QCoroSignal>

#include <exception>
#include <memory>

namespace {

// The steps of one start: begun once, and their end told once.
struct FirstFrameSteps {
    bool begun = false;
    bool ended = false;
    TaskEndSignal end;
};

QCoro::Task<void> runSteps(std::shared_ptr<FirstFrameSteps> steps)
{
    try {
        auto rest = AppStartup::runAfterFirstFrame();
        co_await std::move(rest);
    } catch (const std::exception& e) {
        // Each step keeps its own failures; this is the last guard of the splash's wait.
        loggerDavuveZaz().error(QStringLiteral("[Startup] The steps after the first frame failed: ") + QString::fromUtf8(e.what()));
    }
    steps->ended = true;
    emit steps->end.ended();
}

QCoro::Task<void> waitForSteps(std::shared_ptr<FirstFrameSteps> steps)
{
    if (!steps->ended)
        co_await qCoro(&steps->end, &TaskEndSignal::ended);
}

} // namespace

void installFirstFrameStart()
{
    auto steps = std::make_shared<FirstFrameSteps>();
    StartHooks& hooks = StartHooks::instance();
    hooks.splashPainted = [steps] {
        if (steps->begun)
            return;
        steps->begun = true;
        // Not waited for here: the splash waits through startUpFinished.
        runSteps(steps);
    };
    hooks.startUpFinished = [steps] { return waitForSteps(steps); };
}
