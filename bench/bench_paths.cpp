#include "bench_paths.h"
#include "shop_data.h"

#include "api/api_client.h"
#include "db/insert_follow_ups.h"
#include "db/repositories/firm_repository.h"
#include "db/repositories/module_repository.h"
#include "db/repositories/role_permission_repository.h"
#include "db/repositories/role_repository.h"
#include "db/repositories/staff_company_repository.h"
#include "db/repositories/staff_repository.h"
#include "db/repositories/user_repository.h"
#include "db/stock_movement_rule.h"
#include "service_locator.h"
#include "services/documents/document_sync.h"
#include "services/staff_permission_service.h"

#include <QCoro/QCoroTask>

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <deque>
#include <cmath>
#include <map>
#include <random>
#include <set>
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

bool isUuid(const QString& text)
{
    static const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return text.size() == 36 && uuid.match(text).hasMatch();
}

// The tables of a document's own rows, whose rowids the derived sums read (a replay's rows get
// rowids of their own). Their rowids run into the hundreds of thousands in the shop, far from the
// small whole numbers a statement binds otherwise (codes, counts).
const QSet<QString> kDocumentTables{QStringLiteral("sales"),           QStringLiteral("sale_items"),     QStringLiteral("sale_item_batches"),
                                    QStringLiteral("stock_transaction"), QStringLiteral("transactions"), QStringLiteral("additional_charges"),
                                    QStringLiteral("purchases"),       QStringLiteral("purchase_items"), QStringLiteral("purchase_item_batches")};

bool isInsert(const QString& sql)
{
    return sql.trimmed().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive);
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

std::vector<CapturedStatement> capture(AppDatabase& db, const std::function<void()>& work)
{
    pauseBetweenRuns();
    std::vector<CapturedStatement> seen;
    // An insert of a document's rows notes the rowids it wrote, read once it has run: the
    // derived sums' follow-ups and row hook name those rows by rowid, and a replay names its own.
    const auto noteRowids = [&] {
        if (seen.empty())
            return;
        CapturedStatement& last = seen.back();
        if (!kDocumentTables.contains(db::insert_follow_ups::insertTarget(last.sql)))
            return;
        const int changed = db.connection().library()->api().changes(db.connection().handle());
        if (changed <= 0)
            return;
        last.lastRowid = db.connection().lastInsertRowId();
        last.firstRowid = last.lastRowid - changed + 1;
    };
    db.connection().setStatementObserver([&](const QString& sql, const std::vector<db::SqlValue>& args) {
        noteRowids();
        seen.push_back({sql, args});
    });
    work();
    noteRowids();
    db.connection().setStatementObserver({});
    // The sends a change hands over run after its caller has moved on: not part of its statements.
    endHandedSends();
    return seen;
}

std::vector<CapturedStatement> withFreshIds(const std::vector<CapturedStatement>& statements, const std::vector<QString>& madeIds)
{
    std::set<QString> existing;
    std::map<QString, QString> fresh;
    for (const QString& id : madeIds)
        if (!id.isEmpty())
            fresh.emplace(id, QUuid::createUuid().toString(QUuid::WithoutBraces));
    std::vector<CapturedStatement> out = statements;
    for (auto& s : out) {
        const bool insert = isInsert(s.sql);
        for (auto& v : s.args) {
            const auto* text = std::get_if<QString>(&v);
            if (text && text->startsWith(QLatin1Char('['))) {
                // A list of ids (read by json_each) names the fresh rows too.
                const QJsonDocument list = QJsonDocument::fromJson(text->toUtf8());
                if (list.isArray()) {
                    QJsonArray renamed;
                    for (const QJsonValue& e : list.array()) {
                        const auto it = fresh.find(e.toString());
                        renamed.append(e.isString() && it != fresh.end() ? QJsonValue(it->second) : e);
                    }
                    v = QString::fromUtf8(QJsonDocument(renamed).toJson(QJsonDocument::Compact));
                }
                continue;
            }
            if (!text || !isUuid(*text) || existing.count(*text))
                continue;
            auto it = fresh.find(*text);
            if (it == fresh.end()) {
                if (!insert) {
                    existing.insert(*text);
                    continue;
                }
                it = fresh.emplace(*text, QUuid::createUuid().toString(QUuid::WithoutBraces)).first;
            }
            v = it->second;
        }
    }
    return out;
}

std::vector<CapturedStatement> withFreshText(std::vector<CapturedStatement> statements, const QString& made)
{
    if (made.isEmpty())
        return statements;
    static int replays = 0;
    const QString fresh = made + QStringLiteral("-R%1").arg(++replays);
    for (auto& s : statements)
        for (auto& v : s.args)
            if (const auto* text = std::get_if<QString>(&v); text && *text == made)
                v = fresh;
    return statements;
}

QString saleNumberOf(AppDatabase& db, const QString& saleId)
{
    const auto rows = db.customSelect(QStringLiteral("SELECT order_no FROM sales WHERE id = ?"), {db::toSql(saleId)});
    return rows.empty() ? QString() : rows.front().readText(QStringLiteral("order_no"));
}

double replay(PlainSql& plain, const std::vector<CapturedStatement>& statements)
{
    PerfWindow profiled(true);
    return runStatements(plain, statements);
}

void printProfile(PlainSql& plain, const std::string& path, const std::vector<CapturedStatement>& statements,
                  const std::vector<QString>& madeIds)
{
    if (!qEnvironmentVariableIsSet("ORVANE_BENCH_PROFILE"))
        return;
    struct Cost {
        int count = 0;
        long long rows = 0;
        double seconds = 0;
        std::vector<db::SqlValue> args;
    };
    // ORVANE_BENCH_PROFILE=N (N > 1): N replays, the first left out of the costs (cold pages),
    // the others averaged; else the one replay as it comes.
    const int wanted = std::max(1, qEnvironmentVariableIntValue("ORVANE_BENCH_PROFILE"));
    std::map<QString, Cost> bySql;
    std::map<QString, Cost> first;
    int counted = 0;
    for (int run = 0; run < wanted; ++run) {
        std::map<QString, Cost> costs;
        try {
            for (const auto& s : withFreshIds(statements, madeIds)) {
                const auto t0 = Clock::now();
                const int rows = plain.run(s);
                auto& e = costs[s.sql];
                e.count += 1;
                e.rows += rows;
                e.seconds += secondsSince(t0);
                e.args = s.args;
                // ORVANE_BENCH_ORDER: each statement of the last replay in its turn, with its time.
                static const bool ordered = qEnvironmentVariableIsSet("ORVANE_BENCH_ORDER");
                if (ordered && run == wanted - 1)
                    std::fprintf(stderr, "  #%8.3f ms %4d rows %s\n", secondsSince(t0) * 1000, rows, qPrintable(s.sql.left(220)));
            }
        } catch (const std::exception& e) {
            // A replay that writes a row under a kept id cannot run twice: the costs so far.
            std::fprintf(stderr, "(replay %d of %s stopped: %s)\n", run + 1, path.c_str(), e.what());
            try {
                plain.run(QStringLiteral("ROLLBACK"), {});
            } catch (const std::exception&) {
            }
            break;
        }
        if (run == 0) {
            first = costs;
            continue;
        }
        ++counted;
        for (const auto& [sql, e] : costs) {
            auto& total = bySql[sql];
            total.count += e.count;
            total.rows += e.rows;
            total.seconds += e.seconds;
            total.args = e.args;
        }
    }
    if (counted == 0)
        bySql = first;
    else
        for (auto& [sql, e] : bySql) {
            e.count /= counted;
            e.rows /= counted;
            e.seconds /= counted;
        }
    std::vector<std::pair<double, QString>> order;
    for (const auto& [sql, e] : bySql)
        order.push_back({e.seconds, sql});
    std::sort(order.rbegin(), order.rend());
    std::fprintf(stderr, "--- %s: %zu statements, %zu distinct\n", path.c_str(), statements.size(), bySql.size());
    // The scratch tables and sorters each statement's program (triggers included) can open, as
    // EXPLAIN lists them: each is a b-tree of its own, whose allocations the cipher locks and wipes.
    std::map<QString, int> scratchOf;
    int scratchTotal = 0;
    for (const auto& [sql, e] : bySql) {
        int n = 0;
        for (const QString& row : plain.texts(QStringLiteral("EXPLAIN ") + sql)) {
            const QString op = row.section(QLatin1Char('|'), 1, 1);
            if (op == QLatin1String("OpenEphemeral") || op == QLatin1String("SorterOpen") || op == QLatin1String("OpenAutoindex"))
                ++n;
        }
        scratchOf[sql] = n;
        scratchTotal += n * e.count;
    }
    std::fprintf(stderr, "    scratch b-trees in the statements' programs, times their runs: %d\n", scratchTotal);
    // ORVANE_BENCH_TOP: how many statement texts are shown (12).
    const int top = qEnvironmentVariableIsSet("ORVANE_BENCH_TOP") ? qEnvironmentVariableIntValue("ORVANE_BENCH_TOP") : 12;
    for (std::size_t i = 0; i < std::min<std::size_t>(order.size(), std::size_t(top)); ++i) {
        const Cost& e = bySql[order[i].second];
        std::fprintf(stderr, "%8.3f ms %dx %lld rows [%d scratch] %s\n", order[i].first * 1000, e.count, e.rows,
                     scratchOf[order[i].second], qPrintable(order[i].second));
        if (!order[i].second.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
            continue;
        QStringList shown;
        for (const auto& v : e.args)
            shown << (std::holds_alternative<QString>(v) ? QStringLiteral("'%1'").arg(std::get<QString>(v))
                      : std::holds_alternative<qint64>(v) ? QString::number(std::get<qint64>(v))
                      : std::holds_alternative<double>(v) ? QString::number(std::get<double>(v), 'g', 17)
                                                          : QStringLiteral("NULL"));
        std::fprintf(stderr, "             | args: %s\n", qPrintable(shown.join(QStringLiteral(", "))));
        const auto t0 = Clock::now();
        for (int r = 0; r < 5; ++r)
            plain.run(order[i].second, e.args);
        std::fprintf(stderr, "             | warm: %.3f ms\n", secondsSince(t0) * 200);
        for (const QString& line : plain.plan(order[i].second, e.args))
            std::fprintf(stderr, "             | %s\n", qPrintable(line));
    }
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

void printRoundProfile(PlainSql& plain, const std::string& path, const std::vector<Round>& rounds)
{
    if (rounds.empty())
        return;
    const auto fresh = withFreshIds(rounds.front().statements, rounds.front().made);
    printProfile(plain, path, {fresh.begin() + std::ptrdiff_t(std::min(rounds.front().timedFrom, fresh.size())), fresh.end()});
}

namespace {

// ORVANE_BENCH_PAGES=N: for the first N floor runs of each rounds path, the pages each commit of
// the replay wrote to the log, counted by the table or index they belong to (the owners need a
// library built with dbstat; without it only the counts). The log's frames name their pages.
struct WalFrames {
    quint32 salt1 = 0, salt2 = 0;
    std::vector<std::vector<quint32>> commits; // pages of each commit, in order
    long long frames = 0;
};
WalFrames readWal(const QString& file)
{
    WalFrames out;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray all = f.readAll();
    auto be = [&](qsizetype at) {
        const auto* u = reinterpret_cast<const unsigned char*>(all.constData() + at);
        return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
    };
    if (all.size() < 32)
        return out;
    const quint32 pageSize = be(8);
    out.salt1 = be(16);
    out.salt2 = be(20);
    std::vector<quint32> current;
    for (qsizetype at = 32; at + 24 + qsizetype(pageSize) <= all.size(); at += 24 + pageSize) {
        if (be(at + 8) != out.salt1 || be(at + 12) != out.salt2)
            break;
        ++out.frames;
        current.push_back(be(at));
        if (be(at + 4) != 0) {
            out.commits.push_back(current);
            current.clear();
        }
    }
    return out;
}
void printPages(PlainSql& plain, const std::string& path, const WalFrames& before, const WalFrames& after)
{
    std::size_t from = 0;
    if (after.salt1 == before.salt1 && after.salt2 == before.salt2)
        from = before.commits.size();
    std::map<quint32, QString> owner;
    std::set<quint32> wanted;
    for (std::size_t c = from; c < after.commits.size(); ++c)
        for (quint32 p : after.commits[c])
            wanted.insert(p);
    if (wanted.empty()) {
        std::fprintf(stderr, "=== pages %s: no commit seen\n", path.c_str());
        return;
    }
    // The owner of each page, when the library was built with dbstat.
    const QStringList owners = plain.texts(QStringLiteral("SELECT pageno, name, pagetype FROM dbstat"));
    const bool known = owners.isEmpty() || !owners.front().startsWith(QLatin1String("error: "));
    for (const QString& row : owners) {
        const QStringList cells = row.split(QLatin1Char('|'));
        if (cells.size() < 3)
            continue;
        const quint32 p = cells[0].toUInt();
        if (wanted.count(p))
            owner[p] = cells[1] + QLatin1Char(' ') + cells[2];
    }
    for (std::size_t c = from; c < after.commits.size(); ++c) {
        std::map<QString, int> by;
        for (quint32 p : after.commits[c])
            by[!known ? QStringLiteral("(owners unknown: no dbstat)")
               : owner.count(p) ? owner[p]
               : (p == 1 ? QStringLiteral("(page 1)") : QStringLiteral("(free or new)"))] += 1;
        std::fprintf(stderr, "=== pages %s: commit %zu, %zu frames\n", path.c_str(), c - from + 1, after.commits[c].size());
        std::vector<std::pair<int, QString>> order;
        for (const auto& [n, k] : by)
            order.push_back({k, n});
        std::sort(order.rbegin(), order.rend());
        for (const auto& [k, n] : order)
            std::fprintf(stderr, "  %4d %s\n", k, qPrintable(n));
    }
}

// The rowids the captured run's inserts wrote, and where the replay's same inserts wrote theirs:
// a later statement naming a captured row by rowid (a follow-up's range, a list read by
// json_each) names the replay's row instead. A movement's order key, its date and rowid in one
// number (the stock totals' last_priced, bound by the few-movements path), is made again from the
// replay's date and row: left as captured, it named the captured movement, and the replay's
// change of its own newest movement skipped the rescan the program's change does.
class RowidMoves {
public:
    // The captured run's clock window [from, until] and how far the replay moves its times.
    RowidMoves(qint64 timesFrom, qint64 timesUntil, qint64 timesBy)
        : m_timesFrom(timesFrom)
        , m_timesUntil(timesUntil)
        , m_timesBy(timesBy)
    {
    }

    void apply(CapturedStatement& s) const
    {
        for (auto& v : s.args) {
            if (auto* n = std::get_if<qint64>(&v)) {
                *n = moved(*n);
                continue;
            }
            auto* text = std::get_if<QString>(&v);
            if (!text || !text->startsWith(QLatin1Char('[')))
                continue;
            const QJsonDocument list = QJsonDocument::fromJson(text->toUtf8());
            if (!list.isArray())
                continue;
            QJsonArray out;
            bool changed = false;
            for (const QJsonValue& e : list.array()) {
                if (e.isDouble() && e.toDouble() == double(qint64(e.toDouble()))) {
                    const qint64 m = moved(qint64(e.toDouble()));
                    changed = changed || m != qint64(e.toDouble());
                    out.append(QJsonValue(m));
                } else {
                    out.append(e);
                }
            }
            if (changed)
                v = QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact));
        }
    }
    // Before a part is timed: its own inserts of a document's rows will write after the greatest
    // rowid of their table, one after the other as they did when captured, so their rowids are
    // known before they run. Returns, per table, the greatest rowid the part should leave.
    std::map<QString, qint64> foresee(PlainSql& plain, const std::vector<CapturedStatement>& part)
    {
        std::map<QString, qint64> by;
        std::map<QString, qint64> leaves;
        for (const auto& s : part) {
            if (s.lastRowid < s.firstRowid)
                continue;
            const QString table = db::insert_follow_ups::insertTarget(s.sql);
            auto it = by.find(table);
            if (it == by.end()) {
                const qint64 next = plain.greatestRowid(table) + 1;
                it = by.emplace(table, next - s.firstRowid).first;
            }
            m_ranges.push_back({s.firstRowid, s.lastRowid, it->second});
            leaves[table] = s.lastRowid + it->second;
        }
        return leaves;
    }
    void note(PlainSql& plain, const CapturedStatement& s)
    {
        if (s.lastRowid < s.firstRowid)
            return;
        const qint64 last = plain.lastRowid();
        const qint64 count = plain.lastChanges();
        if (count != s.lastRowid - s.firstRowid + 1)
            return;
        m_ranges.push_back({s.firstRowid, s.lastRowid, last - count + 1 - s.firstRowid});
    }

private:
    struct Range {
        qint64 first;
        qint64 last;
        qint64 by;
    };
    qint64 movedRowid(qint64 n) const
    {
        for (const Range& r : m_ranges)
            if (n >= r.first && n <= r.last)
                return n + r.by;
        return n;
    }
    qint64 moved(qint64 n) const
    {
        if (n <= stock_rule::kOrderKeyRowids)
            return movedRowid(n);
        const qint64 date = n / stock_rule::kOrderKeyRowids + stock_rule::kOrderKeyEpoch;
        const qint64 rowid = n % stock_rule::kOrderKeyRowids;
        if (date < m_timesFrom || date > m_timesUntil)
            return n;
        return (date + m_timesBy - stock_rule::kOrderKeyEpoch) * stock_rule::kOrderKeyRowids + movedRowid(rowid);
    }
    qint64 m_timesFrom;
    qint64 m_timesUntil;
    qint64 m_timesBy;
    std::vector<Range> m_ranges;
};

// Every whole-number value in [from, until] (a time the captured run read off the clock, in
// seconds; far from the rowids and the small numbers a statement binds otherwise) moved by `by`.
void moveTimes(std::vector<CapturedStatement>& statements, qint64 from, qint64 until, qint64 by)
{
    for (auto& s : statements)
        for (auto& v : s.args)
            if (auto* n = std::get_if<qint64>(&v); n && *n >= from && *n <= until)
                *n += by;
}

} // namespace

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
