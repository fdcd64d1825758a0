#pragma once

#include <QElapsedTimer>

// Start-up timing (ORVANE_START_TIMING=1): installs into StartHooks, around what is there, a
// report on standard error of the milliseconds from the process's start (and from main's) to the
// splash screen's first frame and to the end of the start's steps after it, then quits the
// program. main installs it after installFirstFrameStart, and only when the variable is set.
// `mainStarted` was started as main began.
void installStartTiming(const QElapsedTimer& mainStarted);
