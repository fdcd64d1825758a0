#include "db/stock_movement_totals.h"
#include "db/stock_movement_totals_sql.h"

#include "db/app_database.h"
#include "db/derived_store.h"
#include "db/stock_movement_rule.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <stdexcept>

namespace stock_totals {

namespace {


const QString kKeyIndex = QStringLiteral("idx_stock_movement_totals_key");
const QString kMonthIndex = QStringLiteral("idx_stock_movement_totals_month");
const QString kKeysIndex = QStringLiteral("idx_stock_movement_keys_item");
// One trigger per case, each with the condition it needs in its WHEN clause: a write fires only
// the triggers of its case, and each trigger's statement writes plain values (an INSERT ... SELECT
// that reads the table it writes to would first copy its rows into a scratch table).
enum Trigger {
    insertMonth,
    insertUndated,
    insertKey,
    afterInsertDated,
    afterInsertUndated,
    afterDeleteDated,
    afterDeleteUndated,
    updateMonth,
    updateUndated,
    updateKey,
    afterUpdate,
};
const QStringList kTriggers{QStringLiteral("stock_movement_totals_insert_month"),       QStringLiteral("stock_movement_totals_insert_undated"),
                            QStringLiteral("stock_movement_totals_insert_key"),         QStringLiteral("stock_movement_totals_after_insert_dated"),
                            QStringLiteral("stock_movement_totals_after_insert_undated"), QStringLiteral("stock_movement_totals_after_delete_dated"),
                            QStringLiteral("stock_movement_totals_after_delete_undated"), QStringLiteral("stock_movement_totals_update_month"),
                            QStringLiteral("stock_movement_totals_update_undated"),     QStringLiteral("stock_movement_totals_update_key"),
                            QStringLiteral("stock_movement_totals_after_update")};
// The insert triggers of the earlier layout: a movement's insert is followed up by movementsAdded
// instead, once for the rows of consecutive inserts.
const QList<int> kInsertTriggers{insertMonth, insertUndated, insertKey, afterInsertDated, afterInsertUndated};

// The triggers made: those of the changes and deletions.
QStringList madeTriggers(const QStringList& all)
{
    QStringList out;
    for (int i = 0; i < all.size(); ++i)
        if (!kInsertTriggers.contains(i))
            out << all[i];
    return out;
}

// The first second of the bucket of the date `d` (seconds; null stays null).
QString bucketStartSql(const QString& d, int offset)
{
    return QStringLiteral("(unixepoch(%1 + %2, 'unixepoch', 'start of month') - %2)").arg(d).arg(offset);
}

QString bucketEndSql(const QString& d, int offset)
{
    return QStringLiteral("(unixepoch(%1 + %2, 'unixepoch', 'start of month', '+1 month') - %2)").arg(d).arg(offset);
}

// The same item and unit as the row `r` of the totals (or a movement).
QString sameKeySql(const QString& table, const QString& r)
{
    return QStringLiteral("%1.item_id = %2.item_id AND %1.unit_id IS %2.unit_id AND %1.unit_conversation_id IS %2.unit_conversation_id")
        .arg(table, r);
}

// The three things a movement `m` ("NEW") may need before it starts to count and that may not be
// there yet: the row of its month, the undated row, its item and unit listed among the keys.
QString needsMonthSql(const Movement& m)
{
    return QStringLiteral("%1 AND NOT EXISTS (SELECT 1 FROM stock_movement_totals x WHERE %2 AND x.month_start = %3)")
        .arg(m.dated, sameKeySql(QStringLiteral("x"), m.p), m.month);
}

QString needsUndatedSql(const Movement& m)
{
    return QStringLiteral("%1 AND NOT EXISTS (SELECT 1 FROM stock_movement_totals x WHERE %2 AND x.month_start IS NULL)")
        .arg(m.undated, sameKeySql(QStringLiteral("x"), m.p));
}

QString needsKeySql(const Movement& m)
{
    return QStringLiteral("%1 AND NOT EXISTS (SELECT 1 FROM stock_movement_keys k WHERE %2)").arg(m.counts, sameKeySql(QStringLiteral("k"), m.p));
}

// Made before the write, so that the figures are always added to a row that is there: the month's
// row, empty, carrying the running totals of the month before; the undated row; the key.
QString createMonthSql(const Movement& m)
{
    const QString prior = QStringLiteral("(SELECT x.%1 FROM stock_movement_totals x WHERE %2 AND x.month_start < %3 "
                                         "ORDER BY x.month_start DESC LIMIT 1)");
    auto carried = [&](const QString& column) { return prior.arg(column, sameKeySql(QStringLiteral("x"), m.p), m.month); };
    return QStringLiteral(
               "INSERT INTO stock_movement_totals (%1, cum_in, cum_out, cum_priced) "
               "VALUES (%2.item_id, %2.unit_id, %2.unit_conversation_id, %3, 0.0, 0.0, 0, NULL, NULL, COALESCE(%4, 0.0), "
               "COALESCE(%5, 0.0), %6); ")
        .arg(kColumns, m.p, m.month, carried(QStringLiteral("cum_in")), carried(QStringLiteral("cum_out")),
             carried(QStringLiteral("cum_priced")));
}

QString createUndatedSql(const Movement& m)
{
    return QStringLiteral("INSERT INTO stock_movement_totals (%1) VALUES (%2.item_id, %2.unit_id, %2.unit_conversation_id, NULL, 0.0, 0.0, 0, "
                          "NULL, NULL); ")
        .arg(kColumns, m.p);
}

QString createKeySql(const Movement& m)
{
    return QStringLiteral("INSERT INTO stock_movement_keys (item_id, unit_id, unit_conversation_id) "
                          "VALUES (%1.item_id, %1.unit_id, %1.unit_conversation_id); ")
        .arg(m.p);
}

// A dated movement that starts to count: its figures go into its month and into the running
// totals of that month and the later ones. Its row is there (see createMonthSql). Runs only when
// `guard` holds.
QString addDatedSql(const Movement& m, const QString& guard = QStringLiteral("1"))
{
    const QString key = sameKeySql(QStringLiteral("stock_movement_totals"), m.p);
    const QString dated = QStringLiteral("%1.transaction_date IS NOT NULL AND (%2)").arg(m.p, guard);
    auto atMonth = [&](const QString& changed, const QString& unchanged) {
        return QStringLiteral("CASE WHEN month_start = %1 THEN %2 ELSE %3 END").arg(m.month, changed, unchanged);
    };
    return QStringLiteral(
               "UPDATE stock_movement_totals SET quantity_in = quantity_in + %1, quantity_out = quantity_out + %2, movements = movements + %3, "
               "last_date = %4, last_priced = %5, cum_in = cum_in + %6, cum_out = cum_out + %7, cum_priced = %8 "
               "WHERE %9 AND month_start >= %10 AND %11; ")
        .arg(atMonth(m.in, QStringLiteral("0.0")), atMonth(m.out, QStringLiteral("0.0")), atMonth(QStringLiteral("1"), QStringLiteral("0")),
             atMonth(greaterSql(QStringLiteral("last_date"), m.p + QStringLiteral(".transaction_date")), QStringLiteral("last_date")),
             atMonth(greaterSql(QStringLiteral("last_priced"), m.key), QStringLiteral("last_priced")), m.in, m.out,
             greaterSql(QStringLiteral("cum_priced"), m.key), key)
        .arg(m.month, dated);
}

// The same for an undated movement: its figures go into the undated row.
QString addUndatedSql(const Movement& m, const QString& guard = QStringLiteral("1"))
{
    const QString key = sameKeySql(QStringLiteral("stock_movement_totals"), m.p);
    const QString undated = QStringLiteral("%1.transaction_date IS NULL AND (%2)").arg(m.p, guard);
    return QStringLiteral(
               "UPDATE stock_movement_totals SET quantity_in = quantity_in + %1, quantity_out = quantity_out + %2, movements = movements + 1, "
               "last_priced = %3 WHERE %4 AND month_start IS NULL AND %5; ")
        .arg(m.in, m.out, greaterSql(QStringLiteral("last_priced"), m.undatedKey), key, undated);
}

// A dated movement that stops counting: its figures leave the month and the running totals; the
// month's last date and last priced movement (and the running last priced movement) are found
// again from the movements only when they were this one; a month left without movements goes.
// Runs only when `guard` holds.
QString removeDatedSql(const Movement& m, const QString& guard = QStringLiteral("1"))
{
    const QString t = QStringLiteral("stock_movement_totals");
    const QString key = sameKeySql(t, m.p);
    const QString same = QStringLiteral("%1 AND st.deleted_at IS NULL AND %2").arg(sameKeySql(QStringLiteral("st"), m.p), stock_rule::movesStockSql(QStringLiteral("st")));
    const QString dated = QStringLiteral("%1.transaction_date IS NOT NULL AND (%2)").arg(m.p, guard);
    auto atMonth = [&](const QString& changed) { return QStringLiteral("CASE WHEN month_start = %1 THEN %2 ELSE 0 END").arg(m.month, changed); };
    return QStringLiteral(
               "UPDATE stock_movement_totals SET quantity_in = quantity_in - %1, quantity_out = quantity_out - %2, movements = movements - %3, "
               "cum_in = cum_in - %4, cum_out = cum_out - %5 WHERE %6 AND month_start >= %7 AND %8; ")
               .arg(atMonth(m.in), atMonth(m.out), atMonth(QStringLiteral("1")), m.in, m.out, key, m.month, dated)
        + QStringLiteral(
              "UPDATE stock_movement_totals SET (last_date, last_priced) = (SELECT MAX(st.transaction_date), "
              "MAX(CASE WHEN st.price_per_unit > 0 THEN %1 END) FROM stock_transaction st WHERE %2 AND st.transaction_date >= %3 "
              "AND st.transaction_date < %4) "
              "WHERE %5 AND month_start = %3 AND movements > 0 AND (last_date = %6.transaction_date OR last_priced = %7) AND %8; ")
              .arg(stock_rule::orderKeySql(QStringLiteral("st")), same, m.month, m.monthEnd, key, m.p, m.key, dated)
        + QStringLiteral("DELETE FROM stock_movement_totals WHERE %1 AND month_start = %2 AND movements <= 0 AND %3; ").arg(key, m.month, dated)
        + QStringLiteral(
              "UPDATE stock_movement_totals SET cum_priced = (SELECT MAX(x.last_priced) FROM stock_movement_totals x WHERE %1 "
              "AND x.month_start <= stock_movement_totals.month_start) WHERE %2 AND month_start >= %3 AND cum_priced = %4 AND %5; ")
              .arg(sameKeySql(QStringLiteral("x"), t), key, m.month, m.key, dated);
}

// The same for an undated movement and the undated row.
QString removeUndatedSql(const Movement& m, const QString& guard = QStringLiteral("1"))
{
    const QString key = sameKeySql(QStringLiteral("stock_movement_totals"), m.p);
    const QString same = QStringLiteral("%1 AND st.deleted_at IS NULL AND %2").arg(sameKeySql(QStringLiteral("st"), m.p), stock_rule::movesStockSql(QStringLiteral("st")));
    const QString undated = QStringLiteral("%1.transaction_date IS NULL AND (%2)").arg(m.p, guard);
    return QStringLiteral(
               "UPDATE stock_movement_totals SET quantity_in = quantity_in - %1, quantity_out = quantity_out - %2, movements = movements - 1 "
               "WHERE %3 AND month_start IS NULL AND %4; ")
               .arg(m.in, m.out, key, undated)
        + QStringLiteral(
              "UPDATE stock_movement_totals SET last_priced = (SELECT MAX(CASE WHEN st.price_per_unit > 0 THEN st.rowid END) "
              "FROM stock_transaction st WHERE %1 AND st.transaction_date IS NULL) "
              "WHERE %2 AND month_start IS NULL AND movements > 0 AND last_priced = %3 AND %4; ")
              .arg(same, key, m.undatedKey, undated)
        + QStringLiteral("DELETE FROM stock_movement_totals WHERE %1 AND month_start IS NULL AND movements <= 0 AND %2; ").arg(key, undated);
}

// Each write of a movement fires only the triggers of its case: the rows it needs are made before
// the write; after it, one update adds the movement. A change takes the former values away after
// the new ones are in (so a month whose only movement changes keeps its row): one trigger, as only
// the statements of one trigger run in a known order.
QStringList triggerSql(int offset)
{
    const QString changed = QStringLiteral(
        "(OLD.item_id IS NOT NEW.item_id OR OLD.unit_id IS NOT NEW.unit_id OR OLD.unit_conversation_id IS NOT NEW.unit_conversation_id "
        "OR OLD.transaction_date IS NOT NEW.transaction_date OR OLD.type IS NOT NEW.type OR OLD.quantity IS NOT NEW.quantity "
        "OR OLD.price_per_unit IS NOT NEW.price_per_unit OR OLD.transaction_type IS NOT NEW.transaction_type "
        "OR OLD.deleted_at IS NOT NEW.deleted_at)");
    const Movement added = movementSql(QStringLiteral("NEW"), offset);
    const Movement removed = movementSql(QStringLiteral("OLD"), offset);
    auto trigger = [&](int which, const char* event, const QString& when, const QString& body) {
        return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 %2 ON stock_transaction WHEN %3 BEGIN %4 END")
            .arg(kTriggers[which], QLatin1String(event), when, body);
    };
    const QString onChange = changed + QStringLiteral(" AND ");
    QStringList out(kTriggers.size());
    out[insertMonth] = trigger(insertMonth, "BEFORE INSERT", needsMonthSql(added), createMonthSql(added));
    out[insertUndated] = trigger(insertUndated, "BEFORE INSERT", needsUndatedSql(added), createUndatedSql(added));
    out[insertKey] = trigger(insertKey, "BEFORE INSERT", needsKeySql(added), createKeySql(added));
    out[afterInsertDated] = trigger(afterInsertDated, "AFTER INSERT", added.dated, addDatedSql(added));
    out[afterInsertUndated] = trigger(afterInsertUndated, "AFTER INSERT", added.undated, addUndatedSql(added));
    out[afterDeleteDated] = trigger(afterDeleteDated, "AFTER DELETE", removed.dated, removeDatedSql(removed));
    out[afterDeleteUndated] = trigger(afterDeleteUndated, "AFTER DELETE", removed.undated, removeUndatedSql(removed));
    out[updateMonth] = trigger(updateMonth, "BEFORE UPDATE", onChange + needsMonthSql(added), createMonthSql(added));
    out[updateUndated] = trigger(updateUndated, "BEFORE UPDATE", onChange + needsUndatedSql(added), createUndatedSql(added));
    out[updateKey] = trigger(updateKey, "BEFORE UPDATE", onChange + needsKeySql(added), createKeySql(added));
    // The movement's new values go in only when they count, the former ones leave only when they
    // counted: the guards sit in the statements.
    out[afterUpdate] = trigger(afterUpdate, "AFTER UPDATE", changed,
                               addDatedSql(added, added.counts) + addUndatedSql(added, added.counts) + removeDatedSql(removed, removed.counts)
                                   + removeUndatedSql(removed, removed.counts));
    return madeTriggers(out);
}

// The movements with rowids from ?1 to ?2, just inserted, moved into the totals as the insert
// triggers of the earlier layout moved each: the keys, the undated rows and the month rows they
// need made first (a month row carrying the running totals of the month before, as they stood
// before these movements), then each month row moved by the movements of its month and the
// running totals by those up to it, and the undated rows by the undated movements.
QStringList movementsAddedSql()
{
    const Movement n = movementSql(QStringLiteral("n"), 0);
    const QString offset = QStringLiteral("WITH o(off) AS (SELECT bucket_offset FROM stock_movement_totals_meta LIMIT 1) ");
    const QString month = QStringLiteral("(unixepoch(n.transaction_date + o.off, 'unixepoch', 'start of month') - o.off)");
    const QString added = QStringLiteral("FROM stock_transaction n WHERE n.rowid BETWEEN ?1 AND ?2 AND %1").arg(n.counts);
    const QString addedDated = QStringLiteral("FROM stock_transaction n CROSS JOIN o WHERE n.rowid BETWEEN ?1 AND ?2 AND %1").arg(n.dated);
    const QString addedUndated = QStringLiteral("FROM stock_transaction n WHERE n.rowid BETWEEN ?1 AND ?2 AND %1").arg(n.undated);
    auto keyOf = [](const QString& t, const QString& r, const QString& conv) {
        return QStringLiteral("%1.item_id = %2.item_id AND %1.unit_id IS %2.unit_id AND %1.unit_conversation_id IS %2.%3").arg(t, r, conv);
    };
    auto prior = [&](const QString& column) {
        return QStringLiteral("(SELECT x.%1 FROM stock_movement_totals x WHERE %2 AND x.month_start < g.m ORDER BY x.month_start DESC LIMIT 1)")
            .arg(column, keyOf(QStringLiteral("x"), QStringLiteral("g"), QStringLiteral("conv")));
    };
    const QString t = QStringLiteral("stock_movement_totals");
    return {
        offset
            + QStringLiteral("INSERT INTO stock_movement_keys (item_id, unit_id, unit_conversation_id) SELECT DISTINCT n.item_id, n.unit_id, "
                             "n.unit_conversation_id %1 AND EXISTS (SELECT 1 FROM o) AND NOT EXISTS (SELECT 1 FROM stock_movement_keys k WHERE %2)")
                  .arg(added, keyOf(QStringLiteral("k"), QStringLiteral("n"), QStringLiteral("unit_conversation_id"))),
        offset
            + QStringLiteral("INSERT INTO stock_movement_totals (%1) SELECT DISTINCT n.item_id, n.unit_id, n.unit_conversation_id, NULL, 0.0, 0.0, 0, "
                             "NULL, NULL %2 AND EXISTS (SELECT 1 FROM o) AND NOT EXISTS (SELECT 1 FROM stock_movement_totals x WHERE %3 "
                             "AND x.month_start IS NULL)")
                  .arg(kColumns, addedUndated, keyOf(QStringLiteral("x"), QStringLiteral("n"), QStringLiteral("unit_conversation_id"))),
        offset
            + QStringLiteral("INSERT INTO stock_movement_totals (%1, cum_in, cum_out, cum_priced) SELECT g.item_id, g.unit_id, g.conv, g.m, 0.0, 0.0, 0, "
                             "NULL, NULL, COALESCE(%2, 0.0), COALESCE(%3, 0.0), %4 FROM (SELECT DISTINCT n.item_id AS item_id, n.unit_id AS unit_id, "
                             "n.unit_conversation_id AS conv, %5 AS m %6) g WHERE NOT EXISTS (SELECT 1 FROM stock_movement_totals x WHERE %7 "
                             "AND x.month_start = g.m)")
                  .arg(kColumns, prior(QStringLiteral("cum_in")), prior(QStringLiteral("cum_out")), prior(QStringLiteral("cum_priced")), month,
                       addedDated, keyOf(QStringLiteral("x"), QStringLiteral("g"), QStringLiteral("conv"))),
        offset
            + QStringLiteral("UPDATE stock_movement_totals SET quantity_in = quantity_in + x.qin, quantity_out = quantity_out + x.qout, "
                             "movements = movements + x.cnt, last_date = %1, last_priced = %2, cum_in = cum_in + x.cin, cum_out = cum_out + x.cout, "
                             "cum_priced = %3 FROM (SELECT t.rowid AS r, SUM(CASE WHEN a.m = t.month_start THEN a.qin ELSE 0.0 END) AS qin, "
                             "SUM(CASE WHEN a.m = t.month_start THEN a.qout ELSE 0.0 END) AS qout, SUM(CASE WHEN a.m = t.month_start THEN 1 ELSE 0 END) AS cnt, "
                             "MAX(CASE WHEN a.m = t.month_start THEN a.d END) AS ld, MAX(CASE WHEN a.m = t.month_start THEN a.k END) AS lp, "
                             "SUM(a.qin) AS cin, SUM(a.qout) AS cout, MAX(a.k) AS cp FROM (SELECT n.item_id AS item_id, n.unit_id AS unit_id, "
                             "n.unit_conversation_id AS conv, %4 AS m, %5 AS qin, %6 AS qout, n.transaction_date AS d, %7 AS k %8) a "
                             "CROSS JOIN stock_movement_totals t ON %9 AND t.month_start >= a.m GROUP BY t.rowid) x WHERE stock_movement_totals.rowid = x.r")
                  .arg(greaterSql(QStringLiteral("last_date"), QStringLiteral("x.ld")), greaterSql(QStringLiteral("last_priced"), QStringLiteral("x.lp")),
                       greaterSql(QStringLiteral("cum_priced"), QStringLiteral("x.cp")), month, n.in, n.out, n.key, addedDated,
                       keyOf(QStringLiteral("t"), QStringLiteral("a"), QStringLiteral("conv"))),
        offset
            + QStringLiteral("UPDATE stock_movement_totals SET quantity_in = quantity_in + x.qin, quantity_out = quantity_out + x.qout, "
                             "movements = movements + x.cnt, last_priced = %1 FROM (SELECT t.rowid AS r, SUM(%2) AS qin, SUM(%3) AS qout, "
                             "COUNT(*) AS cnt, MAX(%4) AS lp %5 AND EXISTS (SELECT 1 FROM o) AND %6 AND t.month_start IS NULL GROUP BY t.rowid) x "
                             "WHERE stock_movement_totals.rowid = x.r")
                  .arg(greaterSql(QStringLiteral("last_priced"), QStringLiteral("x.lp")), n.in, n.out, n.undatedKey,
                       QStringLiteral("FROM stock_transaction n CROSS JOIN stock_movement_totals t WHERE n.rowid BETWEEN ?1 AND ?2 AND %1").arg(n.undated),
                       keyOf(QStringLiteral("t"), QStringLiteral("n"), QStringLiteral("unit_conversation_id"))),
    };
}

// The month rows with their running totals (undated movements make a row of their own, outside
// the running totals), then the list of items and units; with `someItems`, only of the items of
// the JSON array bound as the statements' one value, whose totals rows are gone (the keys listed
// already stay).
QStringList rebuildSql(int offset, bool someItems = false)
{
    const QString only = someItems ? QStringLiteral("AND st.item_id IN (SELECT value FROM json_each(?1)) ") : QString();
    const QString start = bucketStartSql(QStringLiteral("st.transaction_date"), offset);
    return {QStringLiteral(
                "INSERT INTO stock_movement_totals (%1, cum_in, cum_out, cum_priced) "
                "SELECT g.*, CASE WHEN g.bucket IS NOT NULL THEN TOTAL(g.qin) OVER w END, "
                "CASE WHEN g.bucket IS NOT NULL THEN TOTAL(g.qout) OVER w END, CASE WHEN g.bucket IS NOT NULL THEN MAX(g.priced) OVER w END "
                "FROM (SELECT st.item_id, st.unit_id, st.unit_conversation_id, %2 AS bucket, "
                "TOTAL(CASE WHEN st.type = 'in' THEN st.quantity END) AS qin, TOTAL(CASE WHEN st.type = 'out' THEN st.quantity END) AS qout, "
                "COUNT(*), MAX(st.transaction_date), "
                "CASE WHEN st.transaction_date IS NULL THEN MAX(CASE WHEN st.price_per_unit > 0 THEN st.rowid END) "
                "ELSE MAX(CASE WHEN st.price_per_unit > 0 THEN %3 END) END AS priced "
                "FROM stock_transaction st WHERE st.deleted_at IS NULL AND %4 %5"
                "GROUP BY st.item_id, st.unit_id, st.unit_conversation_id, bucket) g "
                "WINDOW w AS (PARTITION BY g.item_id, g.unit_id, g.unit_conversation_id, g.bucket IS NULL ORDER BY g.bucket)")
                .arg(kColumns, start, stock_rule::orderKeySql(QStringLiteral("st")), stock_rule::movesStockSql(QStringLiteral("st")), only),
            someItems ? QStringLiteral("INSERT INTO stock_movement_keys (item_id, unit_id, unit_conversation_id) "
                                       "SELECT DISTINCT t.item_id, t.unit_id, t.unit_conversation_id FROM stock_movement_totals t "
                                       "WHERE t.item_id IN (SELECT value FROM json_each(?1)) AND NOT EXISTS (SELECT 1 FROM "
                                       "stock_movement_keys k WHERE k.item_id = t.item_id AND k.unit_id IS t.unit_id "
                                       "AND k.unit_conversation_id IS t.unit_conversation_id)")
                      : QStringLiteral("INSERT INTO stock_movement_keys (item_id, unit_id, unit_conversation_id) "
                                       "SELECT DISTINCT item_id, unit_id, unit_conversation_id FROM stock_movement_totals")};
}

// The tables and indexes of the totals.
QStringList tablesSql()
{
    return {QStringLiteral("CREATE TABLE stock_movement_totals (item_id TEXT NOT NULL, unit_id TEXT NULL, unit_conversation_id TEXT NULL, "
                           "month_start INTEGER NULL, quantity_in REAL NOT NULL, quantity_out REAL NOT NULL, movements INTEGER NOT NULL, "
                           "last_date INTEGER NULL, last_priced INTEGER NULL, cum_in REAL NULL, cum_out REAL NULL, cum_priced INTEGER NULL)"),
            QStringLiteral("CREATE INDEX %1 ON stock_movement_totals (item_id, unit_id, unit_conversation_id, month_start)").arg(kKeyIndex),
            QStringLiteral("CREATE INDEX %1 ON stock_movement_totals (month_start)").arg(kMonthIndex),
            QStringLiteral("CREATE TABLE stock_movement_keys (item_id TEXT NOT NULL, unit_id TEXT NULL, unit_conversation_id TEXT NULL)"),
            QStringLiteral("CREATE INDEX %1 ON stock_movement_keys (item_id, unit_id, unit_conversation_id)").arg(kKeysIndex),
            QStringLiteral("CREATE TABLE stock_movement_totals_meta (bucket_offset INTEGER NOT NULL, layout TEXT NOT NULL)")};
}

// What the tables, triggers and rebuild look like (whatever the offset): a file whose totals were
// made by other statements has them made again.
QString layout()
{
    static const QString text = derived_store::digest(tablesSql() + triggerSql(0) + rebuildSql(0) + movementsAddedSql());
    return text;
}

} // namespace

QString greaterSql(const QString& a, const QString& b)
{
    return QStringLiteral("CASE WHEN %2 IS NULL THEN %1 WHEN %1 IS NULL OR %2 > %1 THEN %2 ELSE %1 END").arg(a, b);
}

Movement movementSql(const QString& p, int offset)
{
    Movement m;
    m.p = p;
    m.counts = QStringLiteral("%1.deleted_at IS NULL AND %2").arg(p, stock_rule::movesStockSql(p));
    m.dated = m.counts + QStringLiteral(" AND %1.transaction_date IS NOT NULL").arg(p);
    m.undated = m.counts + QStringLiteral(" AND %1.transaction_date IS NULL").arg(p);
    m.month = bucketStartSql(p + QStringLiteral(".transaction_date"), offset);
    m.monthEnd = bucketEndSql(p + QStringLiteral(".transaction_date"), offset);
    m.in = QStringLiteral("CASE WHEN %1.type = 'in' THEN COALESCE(%1.quantity, 0.0) ELSE 0.0 END").arg(p);
    m.out = QStringLiteral("CASE WHEN %1.type = 'out' THEN COALESCE(%1.quantity, 0.0) ELSE 0.0 END").arg(p);
    m.key = QStringLiteral("CASE WHEN %1.price_per_unit > 0 THEN %2 END").arg(p, stock_rule::orderKeySql(p));
    m.undatedKey = QStringLiteral("CASE WHEN %1.price_per_unit > 0 THEN %1.rowid END").arg(p);
    return m;
}

QStringList tableNames()
{
    return {kTable, kMetaTable, kKeysTable};
}

QStringList indexNames()
{
    return {kKeyIndex, kMonthIndex, kKeysIndex};
}

QStringList triggerNames()
{
    return madeTriggers(kTriggers);
}

namespace {

const derived_store::Store& store()
{
    static const derived_store::Store s{QStringLiteral("StockTotals"), {QStringLiteral("stock_transaction")}, tableNames(), indexNames(),
                                        triggerNames(), QStringLiteral("stock_movement_totals_"), kMetaTable, layout()};
    return s;
}

} // namespace

qint64 bucketStart(qint64 seconds, int offset)
{
    const QDate day = QDateTime::fromSecsSinceEpoch(seconds + offset, Qt::UTC).date();
    return QDateTime(QDate(day.year(), day.month(), 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch() - offset;
}

qint64 nextBucketStart(qint64 bucketStartSeconds, int offset)
{
    const QDate first = QDateTime::fromSecsSinceEpoch(bucketStartSeconds + offset, Qt::UTC).date();
    return QDateTime(first.addMonths(1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch() - offset;
}

std::optional<int> bucketOffset(AppDatabase& database)
{
    return derived_store::storedOffset(database, store());
}

namespace {

constexpr qint64 kFarBack = -(qint64(1) << 50);
constexpr qint64 kFarAhead = qint64(1) << 50;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

PeriodBuckets splitPeriod(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end, int offset)
{
    PeriodBuckets p;
    p.first = start ? -floorDiv(-start->toMSecsSinceEpoch(), 1000) : kFarBack;
    p.last = end ? floorDiv(end->toMSecsSinceEpoch(), 1000) : kFarAhead;
    p.before = kFarBack;
    p.wholeFrom = kFarBack;
    p.wholeTo = kFarAhead;
    if (start) {
        p.before = bucketStart(p.first, offset);
        const qint64 next = nextBucketStart(p.before, offset);
        if (p.first == p.before)
            p.wholeFrom = p.before;
        else {
            p.wholeFrom = next;
            p.partFirst = std::make_pair(p.before, next);
        }
    }
    if (end) {
        const qint64 bucket = bucketStart(p.last, offset);
        const qint64 next = nextBucketStart(bucket, offset);
        if (p.last == next - 1)
            p.wholeTo = bucket;
        else {
            p.wholeTo = bucket - 1;
            if (!p.partFirst || p.partFirst->first != bucket)
                p.partLast = std::make_pair(bucket, next);
        }
    }
    return p;
}

void rebuild(AppDatabase& database)
{
    const std::optional<int> offset = bucketOffset(database);
    if (!offset) {
        ensure(database);
        return;
    }
    database.transaction([&] {
        database.customStatement(QStringLiteral("DELETE FROM stock_movement_totals"));
        database.customStatement(QStringLiteral("DELETE FROM stock_movement_keys"));
        for (const QString& sql : rebuildSql(*offset))
            database.customStatement(sql);
    });
}

QStringList movementsAddedStatements()
{
    static const QStringList statements = movementsAddedSql();
    return statements;
}

void ensure(AppDatabase& database)
{
    if (derived_store::check(database, store()) != derived_store::Check::incomplete)
        return;
    // Something is missing (a new file, a dropped table, a rebuilt movement table that lost its
    // triggers, totals of another layout): the totals cannot be trusted, so they are made again
    // from the movements.
    const int offset = QDateTime::currentDateTime().offsetFromUtc();
    derived_store::remake(database, store(), offset, tablesSql(), triggerSql(offset), [&] {
        for (const QString& sql : rebuildSql(offset))
            database.customStatement(sql);
    });
}

} // namespace stock_totals
