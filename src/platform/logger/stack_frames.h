#pragma once

#include "platform/logger/logger.h"

#include <functional>

// The lowest level whose events the configured logger gives the caller's stack frames (every
// level unless set). Reading a large debug build's line tables for the first frames costs close to
// a second, which a short-lived headless instance (the device driver) spends only where a warning
// or an error is worth its stack.
void setStackFramesFrom(LogLevel lowest);

// Begins the process's one read of the program's line tables (the frames' names) on a thread of
// its own; nothing when it has begun already. Meanwhile the configured logger holds the events
// that need names, and currentStackTrace() waits for the read.
// libbacktrace reads a position-independent executable's line tables inside dl_iterate_phdr,
// holding the C library's loader lock, which other threads need to register a thread_local
// object or to load a library: begun as the logger was configured, the read stalled the event
// loop for 160 ms before the splash's first frame, and begun at that frame it stalled the
// database's opening (which loads SQLCipher). So the start begins it after both.
void startReadingLineTables();
// From now until the read (startReadingLineTables) ends, the configured logger holds the events
// that need frames' names; an error, or a wait in currentStackTrace(), begins the read at once.
// initLogger calls it where routine events carry frames.
void holdEventsForLineTableRead();

// Tests: the next read begins as not yet begun and calls `gate` on its thread before reading (a
// read under way is let end first).
void holdLineTableReadForTests(std::function<void()> gate);
// Tests: how many threads wait for the read now.
int lineTableWaitersForTests();
