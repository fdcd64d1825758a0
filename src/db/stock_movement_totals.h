#pragma once

#include <QString>

#include <optional>

class AppDatabase;

// Per item, unit and month totals of the live stock-moving movements of `stock_transaction`
// (quantity in, quantity out, the last date and the last priced movement), kept by triggers on
// that table so that every write's transaction keeps them, whoever writes (the document logic,
// stock adjustments, transfers, the sync pull). A stock report reads whole months from here and
// only the part-months at the ends of its period from the movements.
//
// A "month" is a calendar month shifted by a fixed UTC offset chosen when the totals were built
// (the local offset of that moment), so that local months line up with the buckets; the offset
// is stored with the totals, and reads stay exact whatever the offset is.
//
// The totals are local only: they are not a table of the sync payloads or of the pulls.
namespace stock_totals {

inline const QString kTable = QStringLiteral("stock_movement_totals");
inline const QString kMetaTable = QStringLiteral("stock_movement_totals_meta");

// Creates the totals, their index and the triggers when any of them is missing, and then fills
// the totals from the movements (a dropped table is rebuilt). Cheap when everything is there.
void ensure(AppDatabase& database);
// Fills the totals again from the movements.
void rebuild(AppDatabase& database);
// The UTC offset (seconds) the buckets are shifted by; none when the totals are missing.
std::optional<int> bucketOffset(AppDatabase& database);

// The first second of the bucket holding the instant `seconds`, for buckets shifted by `offset`.
qint64 bucketStart(qint64 seconds, int offset);
// The first second of the following bucket.
qint64 nextBucketStart(qint64 bucketStartSeconds, int offset);

} // namespace stock_totals
