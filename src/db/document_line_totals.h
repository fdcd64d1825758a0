#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class AppDatabase;

// Per company, document kind (bill or return), product, line unit and month, the running totals of
// the lines of the sale and purchase bills and returns up to and including the month: the number
// of lines, the quantity, amount, discount and tax. Kept in every write's transaction (sync pull
// included) by triggers on the documents and on the changes and deletions of their lines, and for
// the lines' inserts by `linesAdded`, which the database object runs once for the rows of
// consecutive inserts; a line moves the running totals of its month and the later ones. A report of a period takes the difference of two months' running
// totals for its whole months and reads only the part-months at its ends from the lines.
//
// Amounts and quantities are kept as whole millionths, so that adding a line and taking it away
// again leaves the totals exactly as they were.
//
// `document_line_bills` holds, for each bill or return that counts (not deleted, dated), the
// company, kind and month its lines are counted under; the line triggers read it, so a line is
// counted the moment both it and its document are there, in whichever order they arrive.
//
// The months are those of the movement totals: calendar months shifted by a fixed UTC offset
// stored with the totals. Local only: never part of a sync payload or pull.
namespace line_totals {

enum class Side { sale = 1, purchase = 2 };

// The tables, indexes and triggers the totals consist of.
QStringList tableNames();
QStringList indexNames();
QStringList triggerNames();

// Creates whatever is missing (or made for another layout) and fills the totals from the
// documents; cheap when everything is there.
void ensure(AppDatabase& database);
// The UTC offset (seconds) the months are shifted by; none when the totals are missing.
std::optional<int> bucketOffset(AppDatabase& database);
// The lines of `side` with rowids from `firstRowid` to `lastRowid`, just inserted, moved into the
// totals (the lines' inserts have no trigger; see db::insert_follow_ups).
void linesAdded(AppDatabase& database, Side side, qint64 firstRowid, qint64 lastRowid);
// The statements linesAdded runs (the rowids bound as ?1 and ?2), for reading their plans.
QStringList linesAddedStatements(Side side);

// Stored whole millionths back to the value.
inline double fromStored(qint64 millionths)
{
    return double(millionths) / 1e6;
}

} // namespace line_totals
