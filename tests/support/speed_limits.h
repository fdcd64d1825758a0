#pragma once

#include <QtGlobal>

// Defined by every executable of the sanitized build (its sanitizer options), absent otherwise.
extern "C" __attribute__((weak)) const char* __asan_default_options();

inline bool sanitizedBuild()
{
    return __asan_default_options != nullptr;
}

// The limit of a speed check. The sanitized build checks every memory access and runs five to
// ten times slower than the program a shop runs, more on a machine busy with the other tests, so
// its limits are much wider: there they catch only a path gone quadratic. The optimised program's
// speed is measured by the benchmarks.
inline qint64 speedLimitMs(qint64 ms)
{
    return sanitizedBuild() ? ms * 15 : ms;
}
