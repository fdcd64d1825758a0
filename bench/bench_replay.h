#pragma once

#include "plain_sql.h"

#include <QString>

#include <map>
#include <string>
#include <vector>

// What the floor's replay of a captured round needs besides the pieces of bench_paths.h: the
// captured rows' rowids and times moved to where and when the replay writes them, and the pages
// each commit of the replay wrote to the log.
namespace benchpaths {

// The rowids the captured run's inserts wrote, and where the replay's same inserts wrote theirs:
// a later statement naming a captured row by rowid (a follow-up's range, a list read by
// json_each) names the replay's row instead. A movement's order key, its date and rowid in one
// number (the stock totals' last_priced, bound by the few-movements path), is made again from the
// replay's date and row: left as captured, it named the captured movement, and the replay's
// change of its own newest movement skipped the rescan the program's change does.
class RowidMoves {
public:
    // The captured run's clock window [from, until] and how far the replay moves its times.
    RowidMoves(qint64 timesFrom, qint64 timesUntil, qint64 timesBy);

    void apply(CapturedStatement& s) const;
    // Before a part is timed: its own inserts of a document's rows will write after the greatest
    // rowid of their table, one after the other as they did when captured, so their rowids are
    // known before they run. Returns, per table, the greatest rowid the part should leave.
    std::map<QString, qint64> foresee(PlainSql& plain, const std::vector<CapturedStatement>& part);
    void note(PlainSql& plain, const CapturedStatement& s);

private:
    struct Range {
        qint64 first;
        qint64 last;
        qint64 by;
    };
    qint64 movedRowid(qint64 n) const;
    qint64 moved(qint64 n) const;
    qint64 m_timesFrom;
    qint64 m_timesUntil;
    qint64 m_timesBy;
    std::vector<Range> m_ranges;
};

// Every whole-number value in [from, until] (a time the captured run read off the clock, in
// seconds; far from the rowids and the small numbers a statement binds otherwise) moved by `by`.
void moveTimes(std::vector<CapturedStatement>& statements, qint64 from, qint64 until, qint64 by);

// ORVANE_BENCH_PAGES=N: for the first N floor runs of each rounds path, the pages each commit of
// the replay wrote to the log, counted by the table or index they belong to (the owners need a
// library built with dbstat; without it only the counts). The log's frames name their pages.
struct WalFrames {
    quint32 salt1 = 0, salt2 = 0;
    std::vector<std::vector<quint32>> commits; // pages of each commit, in order
    long long frames = 0;
};
WalFrames readWal(const QString& file);
// The pages of the commits `after` holds beyond `before`, by the table or index they belong to.
void printPages(PlainSql& plain, const std::string& path, const WalFrames& before, const WalFrames& after);

} // namespace benchpaths
