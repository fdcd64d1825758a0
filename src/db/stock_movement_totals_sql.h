#pragma once

// The pieces of SQL the stock totals' layout (stock_movement_totals.cpp) and the follow-up of
// inserted movements (stock_movement_inserts.cpp) both build their statements from.

#include <QString>

namespace stock_totals {

// The columns of a totals row that a movement moves, in the order the statements write them.
inline const QString kColumns = QStringLiteral(
    "item_id, unit_id, unit_conversation_id, month_start, quantity_in, quantity_out, movements, last_date, last_priced");

// What the movement `p` ("NEW", "OLD" or a table alias) adds to its bucket, as pieces of SQL.
struct Movement {
    QString p;
    QString counts;  // it is live and moves stock
    QString dated;   // counts and has a date
    QString undated; // counts and has none
    QString month;   // its bucket's first second
    QString monthEnd;
    QString in;
    QString out;
    QString key;        // its place in time order when priced, else null
    QString undatedKey; // the same for an undated movement (its rowid)
};

// The movement `p` with buckets shifted by the UTC offset `offset` (seconds).
Movement movementSql(const QString& p, int offset);
// The greater of two values, either of which may be null (null when both are).
QString greaterSql(const QString& a, const QString& b);

} // namespace stock_totals
