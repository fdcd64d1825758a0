// The registration of the benchmark paths and their timed turns: a pair of benchmarks per path,
// the program against the replay of the statements it ran (the floor).
#include "bench_paths.h"
#include "bench_replay.h"
#include "shop_data.h"

#include "api/api_client.h"
#include "repositories/firm_repository.h"
#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_company_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/user_repository.h"
#include "composition/service_locator.h"
#include "services/documents/document_sync.h"
#include "services/staff_permission_service.h"

#include <QCoro/QCoroTask>

#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <deque>
#include <cmath>
#include <map>
#include <random>
#include <stdexcept>

namespace benchpaths {

namespace {

std::vector<std::string> g_paths;
std::function<void()> g_pause;
// The thread's processor time of the last timed part (ORVANE_BENCH_TURNS shows it beside the clock's;
// -1 when the side timed itself).
double g_lastCpu = 0;

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// With ORVANE_BENCH_PERF_FIFO and ORVANE_BENCH_PERF_ACK naming the control and acknowledgement
// fifos of `perf record -D -1 --control=fifo:CTL,ACK` (scripts/bench-profile.sh), the profile
// covers only the timed runs of one side (ORVANE_BENCH_PERF_SIDE: "program", the default, or
// "floor"), not the setup around them; ORVANE_BENCH_PERF_TURN ("first" or "second") keeps only
// the runs that go first (or second) in their turn.
bool g_runsFirst = false; // the side about to run goes first in its turn
bool g_sameRound = false; // the next run of a rounds path takes the round of its side's last run again (ORVANE_BENCH_TWICE)

class PerfWindow {
public:
    explicit PerfWindow(bool floorSide)
    {
        static const QByteArray turn = qgetenv("ORVANE_BENCH_PERF_TURN");
        const bool inTurn = turn.isEmpty() || (turn == "first") == g_runsFirst;
        if (fifos().control && inTurn && floorSide == (qgetenv("ORVANE_BENCH_PERF_SIDE") == "floor")) {
            m_on = true;
            tell("enable\n");
        }
    }
    ~PerfWindow()
    {
        if (m_on)
            tell("disable\n");
    }
    PerfWindow(const PerfWindow&) = delete;
    PerfWindow& operator=(const PerfWindow&) = delete;

private:
    struct Fifos {
        FILE* control = nullptr;
        FILE* ack = nullptr;
    };
    static Fifos& fifos()
    {
        static Fifos f = [] {
            Fifos opened;
            const QByteArray control = qgetenv("ORVANE_BENCH_PERF_FIFO");
            const QByteArray ack = qgetenv("ORVANE_BENCH_PERF_ACK");
            if (!control.isEmpty())
                opened.control = std::fopen(control.constData(), "w");
            if (opened.control && !ack.isEmpty())
                opened.ack = std::fopen(ack.constData(), "r");
            return opened;
        }();
        return f;
    }
    // Waits for perf to take the command, so the window starts and ends where the clock does.
    static void tell(const char* command)
    {
        Fifos& f = fifos();
        std::fputs(command, f.control);
        std::fflush(f.control);
        char answer[16];
        if (f.ack)
            std::fgets(answer, sizeof answer, f.ack);
    }

    bool m_on = false;
};

// The connection whose page-cache misses ORVANE_BENCH_TURNS shows beside each turn's times.
db::SqliteConnection* g_counted = nullptr;
// The page-cache misses of the last timed part (-1 when the side timed itself).
long long g_lastMisses = 0;

long long cacheMisses()
{
    return g_counted ? cacheCounters(*g_counted)[1] : 0;
}

// The clock's seconds of `work`; its processor time goes to g_lastCpu, its misses to g_lastMisses.
double clocked(const std::function<void()>& work)
{
    const long long misses0 = cacheMisses();
    const double cpu0 = threadCpuSeconds();
    const auto t0 = Clock::now();
    work();
    const double s = secondsSince(t0);
    g_lastCpu = threadCpuSeconds() - cpu0;
    g_lastMisses = cacheMisses() - misses0;
    return s;
}

double runStatements(PlainSql& plain, const std::vector<CapturedStatement>& statements)
{
    const PlainSql::Quiet quiet(plain);
    return clocked([&] {
        for (const auto& s : statements)
            plain.run(s);
    });
}

double percentile95(const std::vector<double>& v)
{
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s.empty() ? 0.0 : s[std::min(s.size() - 1, std::size_t(std::ceil(0.95 * double(s.size()))) - 1)];
}

} // namespace

void endHandedSends()
{
    if (!document_sync::drainSends(std::chrono::seconds(60)))
        throw std::runtime_error("the sends handed over after a commit did not end");
}

void countMissesOn(db::SqliteConnection* connection)
{
    g_counted = connection;
}

void setPause(std::function<void()> pause)
{
    g_pause = std::move(pause);
}

void pauseBetweenRuns()
{
    endHandedSends();
    if (g_pause)
        g_pause();
}

double replay(PlainSql& plain, const std::vector<CapturedStatement>& statements)
{
    PerfWindow profiled(true);
    return runStatements(plain, statements);
}

bool selected(const std::string& path)
{
    // ORVANE_BENCH_PATHS: a regular expression; only the paths it finds in their names run (their
    // statements are not even captured), for a quick look at a few rows of the full-size file.
    static const QRegularExpression only(qEnvironmentVariable("ORVANE_BENCH_PATHS"));
    return only.pattern().isEmpty() || only.match(QString::fromStdString(path)).hasMatch();
}

void addPath(const std::string& path, int repetitions, std::function<double()> program, std::function<double()> floor)
{
    if (!selected(path))
        return;
    g_paths.push_back(path);
    // The two sides run in turns, a floor run and a program run in each repetition of the floor's
    // row: whatever drifts over a row's runs (the file growing with each saved bill, the page
    // cache) falls on both alike. The side that goes first reads the turn's rows into the page
    // cache for the other (100-300 more misses, 1-4 ms of a 20-line save), so each side goes first
    // in one turn of each pair of turns, which one drawn (the same draws each bench run). A fixed
    // order would line up with the log's checkpoint, which comes every few commits, and put every
    // checkpoint on one side. Drawn over the whole row instead (each side first in half its turns,
    // shuffled), the first turns of one side bunched where the rows were cold: the quick shop's
    // rounds of items come round again after 16 (333 items with a batch in the bill's warehouse, 20
    // a bill), so its later turns find their rows warm whichever side goes first, and the shuffle
    // gave the bill save's program 10 of the 16 cold turns and its floor 6, which made the
    // program's first runs look 3-4 ms slower than its second runs and the floor's only 1-1.5 ms
    // (run twice on the same rows, each side's first run pays the same 3 ms for the same misses).
    // The program's row then reports the times of its turns, or runs on its own when the floor's
    // row was not run.
    struct Turns {
        std::function<double()> program;
        std::function<double()> floor;
        std::deque<double> programTimes;
        int pairs = 0;
        std::vector<bool> floorFirst; // a turn's order, by turn
    };
    std::vector<bool> order(static_cast<std::size_t>(repetitions));
    std::minstd_rand draws(qHash(QByteArray::fromStdString(path)) | 1);
    for (std::size_t i = 0; i < order.size(); i += 2) {
        order[i] = (draws() & 1) != 0;
        if (i + 1 < order.size())
            order[i + 1] = !order[i];
    }
    auto turns = std::make_shared<Turns>(Turns{std::move(program), std::move(floor), {}, 0, std::move(order)});
    auto add = [&](const std::string& name, std::function<double()> fn) {
        benchmark::RegisterBenchmark(name.c_str(),
                                     [fn](benchmark::State& state) {
                                         for (auto _ : state)
                                             state.SetIterationTime(fn());
                                     })
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->ComputeStatistics("p95", percentile95)
            ->ReportAggregatesOnly(true);
    };
    add(path + "/floor", [turns] {
        // What an earlier run left for after it (its sends, its log's checkpoint) ends before
        // either side starts.
        struct Run {
            double seconds = 0;
            double cpu = 0;
            long long misses = 0;
        };
        auto side = [](const std::function<double()>& run) {
            pauseBetweenRuns();
            g_lastCpu = -1; // a side that keeps its own clock leaves it unknown
            g_lastMisses = -1;
            const double seconds = run();
            return Run{seconds, g_lastCpu, g_lastMisses};
        };
        const auto turn = static_cast<std::size_t>(turns->pairs++);
        const bool floorFirst = turn < turns->floorFirst.size() ? turns->floorFirst[turn] : turn % 2 == 0;
        Run floorRun;
        Run programRun;
        // ORVANE_BENCH_TWICE: the side that goes first runs again instead of the other side (a path
        // over rounds: on the same round's rows), and both its times show on stderr: its first-run
        // cost, free of what drifts between turns. The other side's runs then go through rounds
        // of their own, and the table's figures mean nothing.
        static const bool twice = qEnvironmentVariableIsSet("ORVANE_BENCH_TWICE");
        if (twice) {
            g_runsFirst = true;
            const Run first = side(floorFirst ? turns->floor : turns->program);
            g_runsFirst = false;
            g_sameRound = true;
            const Run again = side(floorFirst ? turns->floor : turns->program);
            g_sameRound = false;
            std::fprintf(stderr, "twice %2d %s: first %8.3f ms (processor %8.3f, misses %lld), again %8.3f ms (processor %8.3f, misses %lld)\n",
                         turns->pairs, floorFirst ? "floor  " : "program", first.seconds * 1000, first.cpu * 1000, first.misses,
                         again.seconds * 1000, again.cpu * 1000, again.misses);
            turns->programTimes.push_back(first.seconds);
            return first.seconds;
        }
        if (floorFirst) {
            g_runsFirst = true;
            floorRun = side(turns->floor);
            g_runsFirst = false;
            programRun = side(turns->program);
        } else {
            g_runsFirst = true;
            programRun = side(turns->program);
            g_runsFirst = false;
            floorRun = side(turns->floor);
        }
        turns->programTimes.push_back(programRun.seconds);
        // ORVANE_BENCH_TURNS: each turn's two times on stderr.
        static const bool shown = qEnvironmentVariableIsSet("ORVANE_BENCH_TURNS");
        if (shown)
            std::fprintf(stderr, "turn %2d %s: floor %8.3f ms (processor %8.3f), program %8.3f ms (processor %8.3f); page-cache misses %lld, %lld\n",
                         turns->pairs, floorFirst ? "floor first  " : "program first", floorRun.seconds * 1000, floorRun.cpu * 1000,
                         programRun.seconds * 1000, programRun.cpu * 1000, floorRun.misses, programRun.misses);
        return floorRun.seconds;
    });
    add(path + "/program", [turns] {
        if (turns->programTimes.empty())
            return turns->program();
        const double t = turns->programTimes.front();
        turns->programTimes.pop_front();
        return t;
    });
}

std::vector<Round> captureRounds(const std::string& path, int count, const std::function<Round(int round)>& captureOne)
{
    std::vector<Round> out;
    if (!selected(path))
        return out;
    for (int r = 0; r < count; ++r) {
        // A round's first run on a new shop makes rows its later runs find (the month's row of
        // a total): it runs once untimed first, so that the statements captured, and replayed by
        // the floor, are those of every later run (a replayed insert of such a row would collide).
        (void)captureOne(r);
        const qint64 from = QDateTime::currentSecsSinceEpoch();
        out.push_back(captureOne(r));
        out.back().clockFrom = from;
        out.back().clockUntil = QDateTime::currentSecsSinceEpoch();
    }
    return out;
}

void addRoundsPath(PlainSql& plain, const std::string& path, std::vector<Round> rounds, std::function<double(int round)> program)
{
    if (rounds.empty())
        return;
    const int count = int(rounds.size());
    auto floorRun = std::make_shared<int>(0);
    auto programRun = std::make_shared<int>(0);
    addPath(
        path, count, [programRun, count, program = std::move(program)] { return program((g_sameRound ? *programRun - 1 : (*programRun)++) % count); },
        [&plain, path, floorRun, rounds = std::move(rounds)] {
            const Round& r = rounds[std::size_t(g_sameRound ? *floorRun - 1 : (*floorRun)++) % rounds.size()];
            auto fresh = withFreshIds(r.statements, r.made);
            const qint64 timesBy = QDateTime::currentSecsSinceEpoch() - r.clockFrom;
            moveTimes(fresh, r.clockFrom, r.clockUntil, timesBy);
            const std::size_t from = std::min(r.timedFrom, fresh.size());
            RowidMoves moves(r.clockFrom, r.clockUntil, timesBy);
            {
                const PlainSql::Quiet quiet(plain);
                for (std::size_t i = 0; i < from; ++i) {
                    moves.apply(fresh[i]);
                    plain.run(fresh[i]);
                    moves.note(plain, fresh[i]);
                }
            }
            std::vector<CapturedStatement> timedPart(fresh.begin() + std::ptrdiff_t(from), fresh.end());
            const auto leaves = moves.foresee(plain, timedPart);
            for (auto& s : timedPart)
                moves.apply(s);
            static std::map<std::string, int> pagesShown;
            const bool pages = pagesShown[path]++ < qEnvironmentVariableIntValue("ORVANE_BENCH_PAGES");
            static const QString wal = qEnvironmentVariableIsSet("ORVANE_BENCH_PAGES")
                                           ? plain.texts(QStringLiteral("PRAGMA database_list")).value(0).section(QLatin1Char('|'), 2) + QStringLiteral("-wal")
                                           : QString();
            const WalFrames before = pages ? readWal(wal) : WalFrames{};
            // ORVANE_BENCH_COUNTERS: the page cache's hits, misses and writes of each replay.
            static const bool counters = qEnvironmentVariableIsSet("ORVANE_BENCH_COUNTERS");
            const auto c0 = counters ? plain.cacheCounters() : std::array<int, 3>{};
            const double seconds = replay(plain, timedPart);
            if (counters) {
                const auto c1 = plain.cacheCounters();
                std::fprintf(stderr, "=== counters %s: %.3f ms, hits %d, misses %d, writes %d\n", path.c_str(), seconds * 1000, c1[0] - c0[0],
                             c1[1] - c0[1], c1[2] - c0[2]);
            }
            if (pages)
                printPages(plain, path, before, readWal(wal));
            for (const auto& [table, greatest] : leaves)
                if (plain.greatestRowid(table) != greatest)
                    std::fprintf(stderr, "(%s: the replay's rows of %s did not get the rowids foreseen)\n", path.c_str(), qPrintable(table));
            return seconds;
        });
}

double timed(const std::function<void()>& work)
{
    // What earlier changes left for after them (their sends, the log's checkpoint) ends before
    // the clock starts.
    pauseBetweenRuns();
    PerfWindow profiled(false);
    return clocked(work);
}

void addReadPath(AppDatabase& db, PlainSql& plain, const std::string& path, int repetitions, std::function<void()> work)
{
    if (!selected(path))
        return;
    const auto statements = capture(db, work);
    printProfile(plain, path, statements);
    if (qEnvironmentVariableIsSet("ORVANE_BENCH_COMPARE")) {
        // Each read statement through the program's connection and as plain SQL, best of five
        // each (a read row's transaction statements, run twice over, would nest).
        for (const auto& s : statements) {
            const QString head = s.sql.trimmed().left(6).toUpper();
            if (head != QLatin1String("SELECT") && !head.startsWith(QLatin1String("WITH")))
                continue;
            double program = 1e9;
            double floor = 1e9;
            std::size_t rows = 0;
            for (int i = 0; i < 5; ++i) {
                auto t0 = Clock::now();
                db.connection().queryEach(s.sql, s.args, [&](const db::RowView&) { ++rows; });
                program = std::min(program, secondsSince(t0));
                t0 = Clock::now();
                plain.run(s);
                floor = std::min(floor, secondsSince(t0));
            }
            std::fprintf(stderr, "compare %9.3f / %9.3f ms %6zu rows: %s\n", floor * 1000, program * 1000, rows / 5, qPrintable(s.sql.left(160)));
        }
    }
    addPath(path, repetitions, [work] { return timed(work); }, [&plain, statements] { return replay(plain, statements); });
}

bool spinUntil(const std::function<bool()>& done)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return done();
}

const std::vector<std::string>& paths()
{
    return g_paths;
}

void signInShopOwner(const std::shared_ptr<AppDatabase>& db)
{
    db->customStatement(QStringLiteral("UPDATE users SET user_type = 'admin' WHERE id = ?"), {db::toSql(shop::kUser)});
    auto& l = getIt();
    if (!l.isRegistered<StaffPermissionService>()) {
        auto service = std::make_shared<StaffPermissionService>(
            std::make_shared<StaffRepository>(db, l.get<ApiClient>()), std::make_shared<RoleRepository>(db),
            std::make_shared<RolePermissionRepository>(db), std::make_shared<ModuleRepository>(db), std::make_shared<UserRepository>(db),
            std::make_shared<StaffCompanyRepository>(db));
        l.registerLazySingleton<StaffPermissionService>([service] { return service; });
    }
    QCoro::waitFor(l.get<StaffPermissionService>()->initialize());
    // The holders that make a firm holder as they start (editors, document lists) read the firms.
    if (!l.isRegistered<FirmRepository>())
        l.registerLazySingleton<FirmRepository>([db] { return std::make_shared<FirmRepository>(db); });
}

} // namespace benchpaths
