// Where a replay's time goes (ORVANE_BENCH_PROFILE) and the pages its commits wrote
// (ORVANE_BENCH_PAGES).
#include "bench_paths.h"
#include "bench_replay.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

namespace benchpaths {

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

void printRoundProfile(PlainSql& plain, const std::string& path, const std::vector<Round>& rounds)
{
    if (rounds.empty())
        return;
    const auto fresh = withFreshIds(rounds.front().statements, rounds.front().made);
    printProfile(plain, path, {fresh.begin() + std::ptrdiff_t(std::min(rounds.front().timedFrom, fresh.size())), fresh.end()});
}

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

} // namespace benchpaths
