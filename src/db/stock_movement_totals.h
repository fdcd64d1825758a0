#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class AppDatabase;

// Per item, unit and month totals of the live stock-moving movements of `stock_transaction`
// (quantity in, quantity out, the last date and the last priced movement), kept in every write's
// transaction, whoever writes (the document logic, stock adjustments, transfers, the sync pull): by
// triggers on the changes and deletions of that table, and for its inserts by `movementsAdded`,
// which the database object runs once for the rows of consecutive inserts. A stock report reads whole months from here and
// only the part-months at the ends of its period from the movements.
//
// Each dated row also carries the running totals of its item and unit up to and including its
// month (in, out, the last priced movement), so that a period's figures are a few look-ups per
// item and unit instead of a sum over months; `stock_movement_keys` lists every item and unit
// that has totals.
//
// A "month" is a calendar month shifted by a fixed UTC offset chosen when the totals were built
// (the local offset of that moment), so that local months line up with the buckets; the offset
// is stored with the totals, and reads stay exact whatever the offset is.
//
// The totals are local only: they are not a table of the sync payloads or of the pulls.
namespace stock_totals {

inline const QString kTable = QStringLiteral("stock_movement_totals");
inline const QString kMetaTable = QStringLiteral("stock_movement_totals_meta");
inline const QString kKeysTable = QStringLiteral("stock_movement_keys");

// The tables, indexes and triggers the totals consist of.
QStringList tableNames();
QStringList indexNames();
QStringList triggerNames();

// Creates the totals, their indexes and the triggers when any of them is missing (or made for
// another layout), and then fills the totals from the movements (a dropped table is rebuilt).
// Cheap when everything is there.
void ensure(AppDatabase& database);
// Fills the totals again from the movements.
void rebuild(AppDatabase& database);
// Runs `write`, which inserts many movements of the items `itemIds` (and no others): their totals
// follow in one pass after the last of them (see movementsAdded), in the same transaction.
void insertInBulk(AppDatabase& database, const QStringList& itemIds, const std::function<void()>& write);
// Runs `write`, which inserts `movements` movements, one each of as many items made in this
// transaction (no movement named them before, so they have no totals yet: an import's opening
// stock). Their totals are written at once instead of made and then moved (the same rows as
// movementsAdded makes), in the same transaction, before this returns.
void insertForNewItems(AppDatabase& database, qint64 movements, const std::function<void()>& write);
// The movements with rowids from `firstRowid` to `lastRowid`, just inserted, moved into the
// totals (the movements' inserts have no trigger; see db::insert_follow_ups).
void movementsAdded(AppDatabase& database, qint64 firstRowid, qint64 lastRowid);
// The statements movementsAdded runs (the rowids bound as ?1 and ?2), for reading their plans.
QStringList movementsAddedStatements();
// The UTC offset (seconds) the buckets are shifted by; none when the totals are missing.
std::optional<int> bucketOffset(AppDatabase& database);

// The first second of the bucket holding the instant `seconds`, for buckets shifted by `offset`.
qint64 bucketStart(qint64 seconds, int offset);
// The first second of the following bucket.
qint64 nextBucketStart(qint64 bucketStartSeconds, int offset);

// A period in seconds cut into buckets: the buckets starting before `before` lie wholly before
// it, those starting from `wholeFrom` to `wholeTo` wholly inside it, and the part-buckets at its
// ends ([first second of the bucket, first second of the next)) are read from the rows themselves.
// An open end stands for far in the past or the future.
struct PeriodBuckets {
    qint64 first = 0; // the period's first second
    qint64 last = 0;  // its last second
    qint64 before = 0;
    qint64 wholeFrom = 0;
    qint64 wholeTo = 0;
    std::optional<std::pair<qint64, qint64>> partFirst;
    std::optional<std::pair<qint64, qint64>> partLast;
};
// Rows are dated to the second; the bounds may carry milliseconds.
PeriodBuckets splitPeriod(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end, int offset);

} // namespace stock_totals
