#include "utils/loop_pause_probe.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

using Clock = std::chrono::steady_clock;

struct LoopPauseProbe::Shared {
    Clock::time_point made = Clock::now();
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    bool outstanding = false;    // a stamp is on its way; under `mutex`
    Clock::time_point postedAt;  // under `mutex`
    std::atomic<double> longest{0};
    std::atomic<double> longestStarted{0};
    std::thread poster;

    double since(Clock::time_point t) const { return std::chrono::duration<double, std::milli>(t - made).count(); }
};

LoopPauseProbe::LoopPauseProbe(std::chrono::milliseconds interval, double reportFromMs, PauseCall onPause, QObject* parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
{
    QPointer<LoopPauseProbe> receiver(this);
    Shared* shared = m_shared.get();
    m_shared->poster = std::thread([shared, receiver, interval, reportFromMs, onPause = std::move(onPause)] {
        std::unique_lock<std::mutex> lock(shared->mutex);
        while (!shared->stop) {
            if (!shared->outstanding) {
                shared->outstanding = true;
                shared->postedAt = Clock::now();
                // Delivered on the watched thread's loop; dropped with the probe.
                QMetaObject::invokeMethod(
                    receiver.data(),
                    [shared, reportFromMs, onPause] {
                        const Clock::time_point now = Clock::now();
                        Clock::time_point posted;
                        {
                            std::lock_guard<std::mutex> held(shared->mutex);
                            posted = shared->postedAt;
                            shared->outstanding = false;
                        }
                        const double pause = std::chrono::duration<double, std::milli>(now - posted).count();
                        if (pause > shared->longest.load()) {
                            shared->longest.store(pause);
                            shared->longestStarted.store(shared->since(posted));
                        }
                        if (onPause && pause >= reportFromMs)
                            onPause(pause, shared->since(posted));
                    },
                    Qt::QueuedConnection);
            }
            shared->wake.wait_for(lock, interval);
        }
    });
}

LoopPauseProbe::~LoopPauseProbe()
{
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->stop = true;
    }
    m_shared->wake.notify_all();
    m_shared->poster.join();
    // A stamp still queued is dropped with this object: its call never runs.
}

double LoopPauseProbe::longestMs() const
{
    return m_shared->longest.load();
}

double LoopPauseProbe::longestStartedMs() const
{
    return m_shared->longestStarted.load();
}

void LoopPauseProbe::reset()
{
    m_shared->longest.store(0);
    m_shared->longestStarted.store(0);
}

double LoopPauseProbe::elapsedMs() const
{
    return m_shared->since(Clock::now());
}

void installLoopPauseProbeFromEnvironment()
{
    bool ok = false;
    const double from = qEnvironmentVariable("ORVANE_LOOP_PROBE").toDouble(&ok);
    if (!ok || !QCoreApplication::instance())
        return;
    new LoopPauseProbe(std::chrono::milliseconds(2), from,
                       [](double pause, double started) {
                           std::fprintf(stderr, "[LoopPause] %.0f ms from %.0f ms\n", pause, started);
                           std::fflush(stderr);
                       },
                       QCoreApplication::instance());
}
