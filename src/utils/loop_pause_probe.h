#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

// Measures how long the event loop of the thread that makes it goes without turning: a thread of
// its own posts a stamp to that loop every interval, one at a time, and the time from a post to
// its delivery is a pause (a statement, a layout, a draw that held the loop). What the window's
// user feels as a freeze is the longest of them.
class LoopPauseProbe : public QObject {
    Q_OBJECT
public:
    // `onPause` runs on the watched thread for each pause of at least `reportFromMs`, with its
    // length and when it began (both in milliseconds, the start since the probe was made).
    using PauseCall = std::function<void(double pauseMs, double startedMs)>;

    explicit LoopPauseProbe(std::chrono::milliseconds interval = std::chrono::milliseconds(2), double reportFromMs = 0,
                            PauseCall onPause = {}, QObject* parent = nullptr);
    ~LoopPauseProbe() override;

    // The longest pause since the probe was made or last reset, in milliseconds.
    double longestMs() const;
    // When the longest pause began, in milliseconds since the probe was made.
    double longestStartedMs() const;
    // Forgets the longest pause (a stamp posted before is still counted when it arrives).
    void reset();
    // Milliseconds since the probe was made.
    double elapsedMs() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

// The program's own probe, when ORVANE_LOOP_PROBE gives a number of milliseconds: each pause of
// the main loop at least that long is written to the standard error with when it began since
// main. Made once, on the main thread, before the splash screen.
void installLoopPauseProbeFromEnvironment();
