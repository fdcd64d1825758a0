#pragma once

// The bench process's resident memory, read from /proc, for the rows that print how much a piece
// of work grew it at its peak.

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <functional>
#include <string>

namespace bench_memory {

// Resident memory in kB: "VmRSS:" now or "VmHWM:" (the peak since the last reset).
inline long memoryKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field)) + 1).trimmed().split(' ').front().toLong();
    return 0;
}

// Starts a new peak ("VmHWM:") from the memory resident now.
inline void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Runs `work` and prints how much the resident memory grew at its peak.
inline void withPeak(const std::string& name, const std::function<void()>& work)
{
    resetPeak();
    const long before = memoryKb("VmRSS:");
    work();
    std::fprintf(stderr, "%s: peak memory growth %ld MB\n", name.c_str(), (memoryKb("VmHWM:") - before) / 1024);
}

} // namespace bench_memory
