// The export of a year of books to Tally: the master and voucher files of every bill in XML, JSON
// and (at the quick size) Excel, written by ExportRepository into a fresh folder as the export
// panel has it write them, against the statements it ran stepped plainly plus the same number of
// bytes written. Each row also prints the files' sizes and the export's peak memory.
#include "bench_paths.h"
#include "report_bench.h"

#include "utils/startup_wait.h"
#include "platform/file_dialogs.h"
#include "session/session_manager.h"
#include "services/tally/export_repository.h"
#include "services/tally/tally_excel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The resident-set peak since the last reset, and the resident set now, in MiB (Linux). The
// reset first hands freed heap back to the system, so that the figure before an export is the
// memory in use, not what earlier rows freed and the allocator kept.
void resetPeakMemory()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}
double statusMiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024.0;
    return 0;
}
double peakMemoryMiB()
{
    return statusMiB("VmHWM");
}
// CPU seconds of the calling thread (the export and the floor run on it), beside the wall time
// the rows compare: on a shared machine the wall time also holds the waits for a core.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Run {
    double seconds = 0;
    double cpuSeconds = 0;
    qint64 bytes = 0;
    qint64 voucherBytes = 0;
    double peakMiB = 0;
    double startMiB = 0; // resident before the export: the bench's own file caches and captured floors
};

Run exportOnce(tally::ExportRepository& exporter, tally::ExportFormat format)
{
    QTemporaryDir folder;
    ScriptedFileDialogs dialogs;
    dialogs.enqueue(folder.path());
    FileDialogs::install(&dialogs);
    resetPeakMemory();
    Run r;
    r.startMiB = statusMiB("VmRSS");
    const auto t0 = benchpaths::Clock::now();
    const double cpu0 = threadCpuSeconds();
    const QString written = waitForTask(exporter.exportAllBills(format));
    r.seconds = benchpaths::secondsSince(t0);
    r.cpuSeconds = threadCpuSeconds() - cpu0;
    r.peakMiB = peakMemoryMiB();
    FileDialogs::install(nullptr);
    if (written.isEmpty())
        std::fprintf(stderr, "tally export wrote nothing\n");
    for (const QFileInfo& f : QDir(folder.path()).entryInfoList(QDir::Files)) {
        r.bytes += f.size();
        if (f.fileName().startsWith(QLatin1String("voucher")))
            r.voucherBytes = f.size();
    }
    return r;
}

// Writes `bytes` bytes into a new file in blocks of 1 MiB, as the export's sinks do.
double writeBytes(qint64 bytes)
{
    QTemporaryDir folder;
    QFile f(folder.filePath(QStringLiteral("floor.bin")));
    const auto t0 = benchpaths::Clock::now();
    if (!f.open(QIODevice::WriteOnly))
        return 0;
    const QByteArray block(1 << 20, 'x');
    for (qint64 left = bytes; left > 0; left -= block.size())
        f.write(block.constData(), std::min<qint64>(left, block.size()));
    f.close();
    return benchpaths::secondsSince(t0);
}

void addTallyPaths(report_bench::Context& c)
{
    SessionManager::setCompanyId(shop::kCompany);
    SessionManager::setCompanyName(QStringLiteral("Busy Shop"));
    auto exporter = std::make_shared<tally::ExportRepository>(c.db);
    const struct {
        const char* path;
        tally::ExportFormat format;
    } rows[] = {{"tally_export_xml", tally::ExportFormat::xml}, {"tally_export_json", tally::ExportFormat::json}, {"tally_export_excel", tally::ExportFormat::excel}};
    for (const auto& row : rows) {
        // A year of 20-line bills is more rows than one worksheet holds: the Excel row runs at the
        // quick size only.
        if (row.format == tally::ExportFormat::excel && qint64(c.size.bills) * (c.size.linesPerBill + 3) > tally::kExcelVoucherRows)
            continue;
        // An export is captured before its timings: only the rows asked for are.
        if (!benchpaths::selected(row.path))
            continue;
        const tally::ExportFormat format = row.format;
        // The floor: the statements of one export stepped plainly, and its bytes written.
        auto statements = std::make_shared<std::vector<CapturedStatement>>();
        auto bytes = std::make_shared<qint64>(0);
        *statements = benchpaths::capture(*c.db, [&] { *bytes = exportOnce(*exporter, format).bytes; });
        const std::string path = row.path;
        benchpaths::addPath(
            path, 2,
            [exporter, format, path] {
                const Run r = exportOnce(*exporter, format);
                std::fprintf(stderr,
                             "%s: %.1f MB written (voucher file %.1f MB), %.2f s wall, %.2f s CPU, peak memory %.1f MiB, %.1f MiB above the %.1f MiB "
                             "before\n",
                             path.c_str(), double(r.bytes) / 1e6, double(r.voucherBytes) / 1e6, r.seconds, r.cpuSeconds, r.peakMiB,
                             r.peakMiB - r.startMiB, r.startMiB);
                return r.seconds;
            },
            [&plain = c.plain, statements, bytes, path] {
                const double cpu0 = threadCpuSeconds();
                const double seconds = benchpaths::replay(plain, *statements) + writeBytes(*bytes);
                std::fprintf(stderr, "%s floor: %zu statements, %.2f s wall, %.2f s CPU\n", path.c_str(), statements->size(), seconds,
                             threadCpuSeconds() - cpu0);
                return seconds;
            });
    }
}

const bool kRegistered = report_bench::registerPaths("tally", addTallyPaths);

} // namespace
