#pragma once

#include "plain_sql.h"

#include "db/app_database.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The pieces every benchmark path is made of: the statements the data layer runs while some work
// is done, their replay as plain statements (the floor), and the registration of a path as a pair
// of benchmarks "<path>/floor" and "<path>/program" that the table at the end compares.
namespace benchpaths {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Every statement the data layer runs while `work` does.
std::vector<CapturedStatement> capture(AppDatabase& db, const std::function<void()>& work);
// Turns the event loop until the document sends handed over after their commits have ended
// (capture calls it after its work; before any work, pauseBetweenRuns does).
void endHandedSends();
// The user's pause between two changes, before each run of either side, each capture and each
// timed part: the handed sends end, then `pause` runs (set once: the database's checkpoint left
// for a quiet moment).
void setPause(std::function<void()> pause);
// The connection whose page-cache misses ORVANE_BENCH_TURNS shows beside each turn's times.
void countMissesOn(db::SqliteConnection* connection);
void pauseBetweenRuns();

// The captured statements with each row the work made given a fresh UUID (the same one within a
// replay). A UUID counts as made by the work when it first shows up in an INSERT; UUIDs of rows
// that were there before (read or changed by the work) are kept. `madeIds` names rows the work made
// whose id it read before writing (a bill looked up by its own new id): they get fresh ones too.
std::vector<CapturedStatement> withFreshIds(const std::vector<CapturedStatement>& statements, const std::vector<QString>& madeIds = {});

// The statements with every bound text equal to `made` (the number the captured run gave its
// bill) given a fresh one, another at each call. A replay that bound the captured number again
// found the bills of every earlier replay in the number's duplicate check, which the program's
// next number never finds.
std::vector<CapturedStatement> withFreshText(std::vector<CapturedStatement> statements, const QString& made);
// The number of bill `saleId` (empty when there is none).
QString saleNumberOf(AppDatabase& db, const QString& saleId);

// Runs the statements as plain prepared statements; the seconds taken.
double replay(PlainSql& plain, const std::vector<CapturedStatement>& statements);

// With ORVANE_BENCH_PROFILE set: prints where one replay of `statements` goes, the slowest
// statement texts with their count, time and (for reads) query plan.
// `madeIds` as withFreshIds takes them: the ids a replay must renew though a read names them first.
void printProfile(PlainSql& plain, const std::string& path, const std::vector<CapturedStatement>& statements,
                  const std::vector<QString>& madeIds = {});

// Whether the path is one of those ORVANE_BENCH_PATHS (a regular expression over the names) asks
// for; every path when it is not set.
bool selected(const std::string& path);

// Registers "<path>/floor" and "<path>/program"; each function returns the seconds of one run
// (work before or after the timed part is theirs to leave out). The floor's row runs both sides
// in turns and the program's row reports its turns' times, so neither side may rely on the
// other's runs having all come before or after its own.
void addPath(const std::string& path, int repetitions, std::function<double()> program, std::function<double()> floor);

// One round of a path whose runs each work on rows of their own (a bill's items): the statements
// its captured run ran, the ids that run made, and where the timed part starts (a bill's save is
// replayed untimed before the edit that is timed).
struct Round {
    std::vector<CapturedStatement> statements;
    std::vector<QString> made;
    std::size_t timedFrom = 0;
    // The clock's seconds over the captured run, [clockFrom, clockUntil]: the times it wrote (a
    // movement's date, a row's stamps) lie in them.
    qint64 clockFrom = 0;
    qint64 clockUntil = -1;
};

// The rounds of a path, `captureOne(n)` capturing round n (and the clock's seconds it ran over):
// none when the path is not asked for.
std::vector<Round> captureRounds(const std::string& path, int count, const std::function<Round(int round)>& captureOne);

// printProfile of the timed part of a path's first round.
void printRoundProfile(PlainSql& plain, const std::string& path, const std::vector<Round>& rounds);

// Registers a path over captured rounds, one repetition a round: the floor's n-th run replays
// round n with fresh ids, and the program's n-th run is `program(n)`, which does round n's work
// again. Both sides so touch the same rows. The untimed part's inserts of a document's rows (the
// bill a change is replayed on) get rowids of their own, and the statements after them that name
// the captured rows by rowid (the derived sums' follow-ups, the lists their refresh reads) name
// the replay's rows instead, the timed part's own inserts included (their rowids are foreseen
// before the clock starts). The times the captured run wrote move to the replay's moment, as the
// program's run writes its rows at the time it runs. So the replayed bill stands in the sums as
// the program's does, the newest of its items, and the timed change takes it out of them as the
// program's change does. (A floor replaying one round at every run would read
// pages the run before it had just read, while the program moves on to other rows.)
void addRoundsPath(PlainSql& plain, const std::string& path, std::vector<Round> rounds, std::function<double(int round)> program);

// The seconds `work` takes.
double timed(const std::function<void()>& work);

// Runs the event loop until `done` holds; false after 60 s.
bool spinUntil(const std::function<bool()>& done);

// A path that only reads: `work` as the program, and the statements it ran once (captured now)
// replayed plainly as the floor.
void addReadPath(AppDatabase& db, PlainSql& plain, const std::string& path, int repetitions, std::function<void()> work);

// What signing in gives the holders, for the shop's user as its owner: the staff rights service
// (registered once and loaded) and the firms.
void signInShopOwner(const std::shared_ptr<AppDatabase>& db);

// The paths in the order they were added.
const std::vector<std::string>& paths();

} // namespace benchpaths
