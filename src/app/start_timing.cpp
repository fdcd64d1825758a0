#include "app/start_timing.h"

#include "composition/start_hooks.h"
#include "utils/loop_pause_probe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <QCoro/QCoroTask>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

#include <unistd.h>

namespace {

// Milliseconds since the kernel started this process (its start time in /proc is counted in
// clock ticks since boot, 10 ms here); -1 when unknown.
double msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command's closing parenthesis begin with the third, the state; the
    // start time is the twenty-second.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double startSeconds = fields[19].toDouble() / double(::sysconf(_SC_CLK_TCK));
    timespec now {};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - startSeconds) * 1000.0;
}

void report(const char* what, const QElapsedTimer& sinceMain)
{
    std::fprintf(stderr, "[StartTiming] %s: %.0f ms after the process start, %lld ms after main\n", what, msSinceProcessStart(),
                 static_cast<long long>(sinceMain.elapsed()));
    std::fflush(stderr);
}

// The loop's pauses from the first frame on: each of 50 ms or more is told as it ends.
std::shared_ptr<LoopPauseProbe>& pauseProbe()
{
    static std::shared_ptr<LoopPauseProbe> probe;
    return probe;
}

QCoro::Task<void> finishAndQuit(std::function<QCoro::Task<void>()> finished, std::shared_ptr<QElapsedTimer> sinceMain)
{
    if (finished) {
        auto waiting = finished();
        co_await std::move(waiting);
    }
    report("steps after the first frame ended", *sinceMain);
    if (const auto& probe = pauseProbe()) {
        std::fprintf(stderr, "[StartTiming] longest pause of the loop after the first frame: %.0f ms, from %.0f ms after it\n",
                     probe->longestMs(), probe->longestStartedMs());
        std::fflush(stderr);
        pauseProbe().reset();
    }
    QCoreApplication::exit(0);
}

} // namespace

void installStartTiming(const QElapsedTimer& mainStarted)
{
    auto sinceMain = std::make_shared<QElapsedTimer>(mainStarted);
    StartHooks& hooks = StartHooks::instance();
    hooks.splashPainted = [painted = hooks.splashPainted, sinceMain, told = false]() mutable {
        if (!told) {
            report("first frame", *sinceMain);
            pauseProbe() = std::make_shared<LoopPauseProbe>(std::chrono::milliseconds(2), 50.0, [](double pause, double started) {
                std::fprintf(stderr, "[StartTiming] the loop paused %.0f ms, from %.0f ms after the first frame\n", pause, started);
                std::fflush(stderr);
            });
        }
        told = true;
        if (painted)
            painted();
    };
    hooks.startUpFinished = [finished = hooks.startUpFinished, sinceMain] { return finishAndQuit(finished, sinceMain); };
}
