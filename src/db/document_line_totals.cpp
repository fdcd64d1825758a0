#include "db/document_line_totals.h"

#include "db/app_database.h"
#include "db/derived_store.h"
#include "db/stock_movement_totals.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <tuple>

namespace line_totals {

namespace {


struct Documents {
    int side;
    QString bills;  // the documents' table
    QString lines;  // their lines' table
    QString key;    // the line's column naming its document
    QString prefix; // of the trigger names
};

const Documents kSales{int(Side::sale), QStringLiteral("sales"), QStringLiteral("sale_items"), QStringLiteral("sale_id"),
                       QStringLiteral("document_line_totals_sale")};
const Documents kPurchases{int(Side::purchase), QStringLiteral("purchases"), QStringLiteral("purchase_items"), QStringLiteral("purchase_id"),
                           QStringLiteral("document_line_totals_purchase")};

// Every trigger name of the layout, in the order triggerSql builds them: the first three (a
// line's insert) are not made, as the lines' inserts are followed up by linesAdded.
QStringList allTriggerSuffixes()
{
    return {QStringLiteral("_line_before_insert"), QStringLiteral("_line_insert"),       QStringLiteral("_line_insert_later"),
            QStringLiteral("_line_delete"),        QStringLiteral("_line_delete_later"), QStringLiteral("_line_before_update"),
            QStringLiteral("_line_update"),        QStringLiteral("_line_update_later"), QStringLiteral("_bill_before_insert"),
            QStringLiteral("_bill_list"),          QStringLiteral("_bill_insert"),       QStringLiteral("_bill_delete"),
            QStringLiteral("_bill_update")};
}

constexpr int kInsertTriggers = 3;

QStringList triggerSuffixes()
{
    return allTriggerSuffixes().mid(kInsertTriggers);
}

// A value as whole millionths.
QString scaled(const QString& value)
{
    return QStringLiteral("CAST(ROUND(COALESCE(%1, 0) * 1000000) AS INTEGER)").arg(value);
}

// The first second of the month of the date `d` (seconds).
QString bucketStartSql(const QString& d, int offset)
{
    return QStringLiteral("(unixepoch(%1 + %2, 'unixepoch', 'start of month') - %2)").arg(d).arg(offset);
}

// A line that counts: live and naming a product.
QString countsSql(const QString& line)
{
    return QStringLiteral("%1.deleted_at IS NULL AND %1.product_id <> ''").arg(line);
}

// A document that counts: not deleted, a bill or a return, dated.
QString billCountsSql(const QString& bill)
{
    return QStringLiteral("%1.deleted_at IS NULL AND (%1.type = 2 OR %1.type = 3) AND %1.order_date IS NOT NULL").arg(bill);
}

const QStringList kFigures{QStringLiteral("lines"), QStringLiteral("quantity"), QStringLiteral("amount"), QStringLiteral("discount"),
                           QStringLiteral("tax")};
const QString kAllColumns = QStringLiteral(
    "side, company_id, kind, product_id, unit_id, month_start, cum_lines, cum_quantity, cum_amount, cum_discount, cum_tax");

// The line `l`'s figures (whole millionths) in the order of kFigures.
QStringList lineFigures(const QString& l)
{
    return {QStringLiteral("1"), scaled(l + QStringLiteral(".quantity")), scaled(l + QStringLiteral(".total_amount")),
            scaled(l + QStringLiteral(".total_discount")), scaled(l + QStringLiteral(".total_tax"))};
}

// The running totals of the month before `month` for the key given, one column each.
QString carriedSql(int side, const QString& company, const QString& kind, const QString& product, const QString& unit, const QString& month)
{
    QStringList carried;
    for (const QString& f : kFigures)
        carried << QStringLiteral("COALESCE((SELECT x.cum_%1 FROM document_line_totals x WHERE x.side = %2 AND x.company_id = %3 "
                                  "AND x.kind = %4 AND x.product_id = %5 AND x.unit_id = %6 AND x.month_start < %7 "
                                  "ORDER BY x.month_start DESC LIMIT 1), 0)")
                       .arg(f, QString::number(side), company, kind, product, unit, month);
    return carried.join(QStringLiteral(", "));
}

// --- one line ----------------------------------------------------------------------------------

// The listing of the line `l`'s document, as a FROM clause naming it c.
QString listingOfLineSql(const Documents& d, const QString& l)
{
    return QStringLiteral("FROM document_line_bills c WHERE c.side = %1 AND c.bill_id = %2.%3").arg(QString::number(d.side), l, d.key);
}

// Whether the line `l` ("NEW") of a listed document needs a month row that is not there yet.
QString lineNeedsRowSql(const Documents& d, const QString& l)
{
    return QStringLiteral(
               "%1 AND EXISTS (SELECT 1 %2 AND NOT EXISTS (SELECT 1 FROM document_line_totals t WHERE t.side = %3 "
               "AND t.company_id = c.company_id AND t.kind = c.kind AND t.product_id = %4.product_id AND t.unit_id = %4.unit_id "
               "AND t.month_start = c.month_start))")
        .arg(countsSql(l), listingOfLineSql(d, l), QString::number(d.side), l);
}

// Before the line is written: its month row carrying the running totals of the month before, and
// its key listed.
QString lineCreateSql(const Documents& d, const QString& l)
{
    const QString product = l + QStringLiteral(".product_id");
    const QString unit = l + QStringLiteral(".unit_id");
    return QStringLiteral(
               "INSERT INTO document_line_totals (%1) SELECT %2, c.company_id, c.kind, %3, %4, c.month_start, %5 %6; "
               "INSERT OR IGNORE INTO document_line_keys (company_id, side, kind, product_id, unit_id) "
               "SELECT c.company_id, %2, c.kind, %3, %4 %6; ")
        .arg(kAllColumns, QString::number(d.side), product, unit,
             carriedSql(d.side, QStringLiteral("c.company_id"), QStringLiteral("c.kind"), product, unit, QStringLiteral("c.month_start")),
             listingOfLineSql(d, l));
}

// The SET list that moves the running totals by the figures of the line `l`: up (sign 1) or down
// (sign -1).
QString movedFiguresSql(const QString& l, int sign)
{
    const QStringList figures = lineFigures(l);
    QStringList sets;
    for (int i = 0; i < kFigures.size(); ++i)
        sets << QStringLiteral("cum_%1 = cum_%1 %2 %3").arg(kFigures[i], sign > 0 ? QStringLiteral("+") : QStringLiteral("-"), figures[i]);
    return sets.join(QStringLiteral(", "));
}

// The line `l` starts (sign 1) or stops (sign -1) counting under its document's listing: its
// figures move in the running totals of its month, found by its whole key in one look-up of the
// listing (so that the update touches one row in place). Runs only when `guard` holds.
QString lineMonthSql(const Documents& d, const QString& l, int sign, const QString& guard)
{
    return QStringLiteral(
               "UPDATE document_line_totals SET %1 WHERE (side, company_id, kind, product_id, unit_id, month_start) = ("
               "SELECT %2, c.company_id, c.kind, %3.product_id, %3.unit_id, c.month_start %4) AND (%5); ")
        .arg(movedFiguresSql(l, sign), QString::number(d.side), l, listingOfLineSql(d, l), guard);
}

// The same for the running totals of the months after the line's (a line dated back before
// later months of its product). Runs only when `guard` holds.
QString lineLaterSql(const Documents& d, const QString& l, int sign, const QString& guard)
{
    return QStringLiteral(
               "UPDATE document_line_totals SET %1 WHERE (side, company_id, kind, product_id, unit_id) = ("
               "SELECT %2, c.company_id, c.kind, %3.product_id, %3.unit_id %4) AND month_start > (SELECT c.month_start %4) AND (%5); ")
        .arg(movedFiguresSql(l, sign), QString::number(d.side), l, listingOfLineSql(d, l), guard);
}

// Whether the line `l` counts and its product has months after the line's.
QString lineHasLaterSql(const Documents& d, const QString& l)
{
    return QStringLiteral(
               "(%1 AND EXISTS (SELECT 1 %2 AND EXISTS (SELECT 1 FROM document_line_totals t WHERE t.side = %3 AND t.company_id = c.company_id "
               "AND t.kind = c.kind AND t.product_id = %4.product_id AND t.unit_id = %4.unit_id AND t.month_start > c.month_start)))")
        .arg(countsSql(l), listingOfLineSql(d, l), QString::number(d.side), l);
}

// --- every line of one document ------------------------------------------------------------------

// Where a document is counted: its company, kind and month, as expressions.
struct Listing {
    QString company;
    QString kind;
    QString month;
};

// All counted lines of the document `bill` start (sign 1) or stop (sign -1) counting under
// `listing`, per product and unit: for a start the keys are listed and the month rows made when
// missing; then the running totals move.
QString billMoveSql(const Documents& d, const QString& bill, int sign, const Listing& listing)
{
    const QString lines = QStringLiteral("FROM %1 l WHERE l.%2 = %3 AND %4").arg(d.lines, d.key, bill, countsSql(QStringLiteral("l")));
    const QString side = QString::number(d.side);
    const QStringList figures = lineFigures(QStringLiteral("l"));
    QStringList targets;
    QStringList values;
    for (int i = 0; i < kFigures.size(); ++i) {
        targets << QStringLiteral("cum_") + kFigures[i];
        values << QStringLiteral("document_line_totals.cum_%1 %2 %3").arg(kFigures[i], sign > 0 ? QStringLiteral("+") : QStringLiteral("-"),
                                                                         i == 0 ? QStringLiteral("COUNT(*)") : QStringLiteral("SUM(%1)").arg(figures[i]));
    }
    QString sql;
    if (sign > 0)
        sql += QStringLiteral(
                   "INSERT OR IGNORE INTO document_line_keys (company_id, side, kind, product_id, unit_id) "
                   "SELECT DISTINCT %1, %2, %3, l.product_id, l.unit_id %4 AND %1 IS NOT NULL; "
                   "INSERT INTO document_line_totals (%5) SELECT %2, %1, %3, g.product_id, g.unit_id, %6, %7 "
                   "FROM (SELECT DISTINCT l.product_id AS product_id, l.unit_id AS unit_id %4) g WHERE %1 IS NOT NULL AND NOT EXISTS ("
                   "SELECT 1 FROM document_line_totals t WHERE t.side = %2 AND t.company_id = %1 AND t.kind = %3 AND t.product_id = g.product_id "
                   "AND t.unit_id = g.unit_id AND t.month_start = %6); ")
                   .arg(listing.company, side, listing.kind, lines, kAllColumns, listing.month,
                        carriedSql(d.side, listing.company, listing.kind, QStringLiteral("g.product_id"), QStringLiteral("g.unit_id"), listing.month));
    sql += QStringLiteral("UPDATE document_line_totals SET (%1) = (SELECT %2 %3 AND l.product_id = document_line_totals.product_id "
                          "AND l.unit_id = document_line_totals.unit_id) WHERE side = %4 AND company_id = %5 AND kind = %6 "
                          "AND (product_id, unit_id) IN (SELECT l.product_id, l.unit_id %3) AND month_start >= %7; ")
               .arg(targets.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), lines, side, listing.company, listing.kind,
                    listing.month);
    return sql;
}

// The listing stored for the document `bill`.
Listing storedListing(const Documents& d, const QString& bill)
{
    auto column = [&](const QString& c) {
        return QStringLiteral("(SELECT b.%3 FROM document_line_bills b WHERE b.side = %1 AND b.bill_id = %2)").arg(QString::number(d.side), bill, c);
    };
    return {column(QStringLiteral("company_id")), column(QStringLiteral("kind")), column(QStringLiteral("month_start"))};
}

// The listing the document row `p` ("NEW") calls for.
Listing listingOf(const QString& p, int offset)
{
    return {p + QStringLiteral(".company_id"), p + QStringLiteral(".type"), bucketStartSql(p + QStringLiteral(".order_date"), offset)};
}

// Takes the stored listing of `bill` away, with the figures of its lines.
QString unlistSql(const Documents& d, const QString& bill)
{
    return billMoveSql(d, bill, -1, storedListing(d, bill))
        + QStringLiteral("DELETE FROM document_line_bills WHERE side = %1 AND bill_id = %2; ").arg(QString::number(d.side), bill);
}

QString listSql(const Documents& d, const QString& p, int offset, const QString& guard = QStringLiteral("1"))
{
    const Listing l = listingOf(p, offset);
    return QStringLiteral("INSERT INTO document_line_bills (side, bill_id, company_id, kind, month_start) SELECT %1, %2.id, %3, %4, %5 WHERE %6; ")
        .arg(QString::number(d.side), p, l.company, l.kind, l.month, guard);
}

QStringList triggerSql(const Documents& d, int offset)
{
    QStringList names;
    for (const QString& s : allTriggerSuffixes())
        names << d.prefix + s;
    const QString lineChanged = QStringLiteral(
        "(OLD.%1 IS NOT NEW.%1 OR OLD.product_id IS NOT NEW.product_id OR OLD.unit_id IS NOT NEW.unit_id "
        "OR OLD.quantity IS NOT NEW.quantity OR OLD.total_amount IS NOT NEW.total_amount OR OLD.total_discount IS NOT NEW.total_discount "
        "OR OLD.total_tax IS NOT NEW.total_tax OR OLD.deleted_at IS NOT NEW.deleted_at)")
                                    .arg(d.key);
    const QString billChanged = QStringLiteral(
        "(OLD.id IS NOT NEW.id OR OLD.company_id IS NOT NEW.company_id OR OLD.type IS NOT NEW.type "
        "OR OLD.order_date IS NOT NEW.order_date OR OLD.deleted_at IS NOT NEW.deleted_at)");
    const QString listed = QStringLiteral("EXISTS (SELECT 1 FROM document_line_bills b WHERE b.side = %1 AND b.bill_id = %2)");
    const QString hasLines = QStringLiteral("EXISTS (SELECT 1 FROM %1 l WHERE l.%2 = NEW.id AND %3)").arg(d.lines, d.key, countsSql(QStringLiteral("l")));
    const QString side = QString::number(d.side);
    const QString one = QStringLiteral("1");
    return {
        // A line's insert has no trigger (see linesAdded). A line's deletion or change: one update
        // in place, and one more only when later months of its product are there.
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER DELETE ON %2 WHEN %3 BEGIN %4 END")
            .arg(names[3], d.lines, countsSql(QStringLiteral("OLD")), lineMonthSql(d, QStringLiteral("OLD"), -1, one)),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER DELETE ON %2 WHEN %3 BEGIN %4 END")
            .arg(names[4], d.lines, lineHasLaterSql(d, QStringLiteral("OLD")), lineLaterSql(d, QStringLiteral("OLD"), -1, one)),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE UPDATE ON %2 WHEN %3 AND %4 BEGIN %5 END")
            .arg(names[5], d.lines, lineChanged, lineNeedsRowSql(d, QStringLiteral("NEW")), lineCreateSql(d, QStringLiteral("NEW"))),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE ON %2 WHEN %3 BEGIN %4 %5 END")
            .arg(names[6], d.lines, lineChanged, lineMonthSql(d, QStringLiteral("NEW"), 1, countsSql(QStringLiteral("NEW"))),
                 lineMonthSql(d, QStringLiteral("OLD"), -1, countsSql(QStringLiteral("OLD")))),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE ON %2 WHEN %3 AND (%4 OR %5) BEGIN %6 %7 END")
            .arg(names[7], d.lines, lineChanged, lineHasLaterSql(d, QStringLiteral("NEW")), lineHasLaterSql(d, QStringLiteral("OLD")),
                 lineLaterSql(d, QStringLiteral("NEW"), 1, countsSql(QStringLiteral("NEW"))),
                 lineLaterSql(d, QStringLiteral("OLD"), -1, countsSql(QStringLiteral("OLD")))),
        // A document written again over a listed one (INSERT OR REPLACE): the former listing goes
        // first, with its lines' figures.
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE INSERT ON %2 WHEN %3 BEGIN %4 END")
            .arg(names[8], d.bills, listed.arg(side, QStringLiteral("NEW.id")), unlistSql(d, QStringLiteral("NEW.id"))),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 WHEN %3 BEGIN %4 END")
            .arg(names[9], d.bills, billCountsSql(QStringLiteral("NEW")), listSql(d, QStringLiteral("NEW"), offset)),
        // Lines already there when their document arrives (a pull, a replaced document) count
        // from then on, under the document's own values.
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 WHEN %3 AND %4 BEGIN %5 END")
            .arg(names[10], d.bills, billCountsSql(QStringLiteral("NEW")), hasLines,
                 billMoveSql(d, QStringLiteral("NEW.id"), 1, listingOf(QStringLiteral("NEW"), offset))),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER DELETE ON %2 WHEN %3 BEGIN %4 END")
            .arg(names[11], d.bills, listed.arg(side, QStringLiteral("OLD.id")), unlistSql(d, QStringLiteral("OLD.id"))),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE ON %2 WHEN %3 BEGIN %4 %5 %6 %7 END")
            .arg(names[12], d.bills, billChanged, unlistSql(d, QStringLiteral("OLD.id")), unlistSql(d, QStringLiteral("NEW.id")),
                 listSql(d, QStringLiteral("NEW"), offset, billCountsSql(QStringLiteral("NEW"))),
                 billMoveSql(d, QStringLiteral("NEW.id"), 1, storedListing(d, QStringLiteral("NEW.id")))),
    };
}

// Lists the counted documents, then fills the month rows with their running totals and the keys.
QStringList rebuildSql(const Documents& d, int offset)
{
    return {
        QStringLiteral("INSERT INTO document_line_bills (side, bill_id, company_id, kind, month_start) "
                       "SELECT %1, b.id, b.company_id, b.type, %2 FROM %3 b WHERE %4")
            .arg(QString::number(d.side), bucketStartSql(QStringLiteral("b.order_date"), offset), d.bills, billCountsSql(QStringLiteral("b"))),
        QStringLiteral("INSERT INTO document_line_totals (%9) "
                       "SELECT %1, g.company_id, g.kind, g.product_id, g.unit_id, g.month_start, SUM(g.n) OVER w, SUM(g.q) OVER w, "
                       "SUM(g.a) OVER w, SUM(g.dd) OVER w, SUM(g.t) OVER w FROM ("
                       "SELECT b.company_id AS company_id, b.kind AS kind, l.product_id AS product_id, l.unit_id AS unit_id, "
                       "b.month_start AS month_start, COUNT(*) AS n, SUM(%2) AS q, SUM(%3) AS a, SUM(%4) AS dd, SUM(%5) AS t "
                       "FROM document_line_bills b INNER JOIN %6 l ON l.%7 = b.bill_id WHERE b.side = %1 AND %8 "
                       "GROUP BY b.company_id, b.kind, l.product_id, l.unit_id, b.month_start) g "
                       "WINDOW w AS (PARTITION BY g.company_id, g.kind, g.product_id, g.unit_id ORDER BY g.month_start)")
            .arg(QString::number(d.side), scaled(QStringLiteral("l.quantity")), scaled(QStringLiteral("l.total_amount")),
                 scaled(QStringLiteral("l.total_discount")), scaled(QStringLiteral("l.total_tax")), d.lines, d.key,
                 countsSql(QStringLiteral("l")), kAllColumns),
        QStringLiteral("INSERT OR IGNORE INTO document_line_keys (company_id, side, kind, product_id, unit_id) "
                       "SELECT company_id, side, kind, product_id, unit_id FROM document_line_totals WHERE side = %1")
            .arg(QString::number(d.side)),
    };
}

// The lines of `d` with rowids from ?1 to ?2, just inserted, moved into the totals as the former
// insert triggers moved each: the keys listed, the missing month rows made carrying the running
// totals of the month before (as they stood before these lines), then every month row from each
// line's month on moved by the lines up to that month. Each statement starts from the lines'
// rowids (CROSS JOIN keeps that order), so that its cost follows the lines written and not the
// documents or totals already in the file; the month rows moved are found by their whole key.
QStringList linesAddedSql(const Documents& d)
{
    const QString side = QString::number(d.side);
    const QString addedWhere = QStringLiteral("l.rowid BETWEEN ?1 AND ?2 AND %1 AND c.side = %2 AND c.bill_id = l.%3")
                                   .arg(countsSql(QStringLiteral("l")), side, d.key);
    const QString added = QStringLiteral("FROM %1 l CROSS JOIN document_line_bills c WHERE %2").arg(d.lines, addedWhere);
    const QString sameKey = QStringLiteral("t.side = %1 AND t.company_id = %2.company_id AND t.kind = %2.kind AND t.product_id = %2.product_id "
                                           "AND t.unit_id = %2.unit_id");
    const QString target = QStringLiteral("document_line_totals");
    const QStringList figures = lineFigures(QStringLiteral("l"));
    QStringList columns;
    QStringList moved;
    for (int i = 0; i < kFigures.size(); ++i) {
        columns << QStringLiteral("cum_%1").arg(kFigures[i]);
        moved << QStringLiteral("%1.cum_%2 + SUM(%3)").arg(target, kFigures[i], figures[i]);
    }
    return {
        QStringLiteral("INSERT OR IGNORE INTO document_line_keys (company_id, side, kind, product_id, unit_id) "
                       "SELECT DISTINCT c.company_id, %1, c.kind, l.product_id, l.unit_id %2")
            .arg(side, added),
        QStringLiteral("INSERT INTO document_line_totals (%1) SELECT %2, g.company_id, g.kind, g.product_id, g.unit_id, g.month_start, %3 "
                       "FROM (SELECT DISTINCT c.company_id AS company_id, c.kind AS kind, l.product_id AS product_id, l.unit_id AS unit_id, "
                       "c.month_start AS month_start %4) g WHERE NOT EXISTS (SELECT 1 FROM document_line_totals t WHERE %5 "
                       "AND t.month_start = g.month_start)")
            .arg(kAllColumns, side,
                 carriedSql(d.side, QStringLiteral("g.company_id"), QStringLiteral("g.kind"), QStringLiteral("g.product_id"),
                            QStringLiteral("g.unit_id"), QStringLiteral("g.month_start")),
                 added, sameKey.arg(side, QStringLiteral("g"))),
        // Each month row of the lines' keys from a line's month on, found by its whole key, moved
        // by the lines of its key up to its month.
        QStringLiteral("UPDATE %1 SET (%2) = (SELECT %3 FROM %4 l CROSS JOIN document_line_bills c WHERE %5 AND l.product_id = %1.product_id "
                       "AND l.unit_id = %1.unit_id AND c.company_id = %1.company_id AND c.kind = %1.kind AND c.month_start <= %1.month_start) "
                       "WHERE side = %6 AND (company_id, kind, product_id, unit_id, month_start) IN (SELECT c.company_id, c.kind, l.product_id, "
                       "l.unit_id, t.month_start %7 CROSS JOIN document_line_totals t WHERE %8 AND t.month_start >= c.month_start)")
            .arg(target, columns.join(QStringLiteral(", ")), moved.join(QStringLiteral(", ")), d.lines, addedWhere, side,
                 QStringLiteral("FROM %1 l CROSS JOIN document_line_bills c").arg(d.lines),
                 addedWhere + QStringLiteral(" AND ") + QStringLiteral("t.side = %1 AND t.company_id = c.company_id AND t.kind = c.kind "
                                                                        "AND t.product_id = l.product_id AND t.unit_id = l.unit_id").arg(side)),
    };
}

// The tables of the totals (ordered by their keys, they need no other index).
QStringList tablesSql()
{
    return {QStringLiteral("CREATE TABLE document_line_totals (side INTEGER NOT NULL, company_id TEXT NOT NULL, kind INTEGER NOT NULL, "
                           "product_id TEXT NOT NULL, unit_id TEXT NOT NULL, month_start INTEGER NOT NULL, cum_lines INTEGER NOT NULL, "
                           "cum_quantity INTEGER NOT NULL, cum_amount INTEGER NOT NULL, cum_discount INTEGER NOT NULL, cum_tax INTEGER NOT NULL, "
                           "PRIMARY KEY (side, company_id, kind, product_id, unit_id, month_start)) WITHOUT ROWID"),
            QStringLiteral("CREATE TABLE document_line_keys (company_id TEXT NOT NULL, side INTEGER NOT NULL, kind INTEGER NOT NULL, "
                           "product_id TEXT NOT NULL, unit_id TEXT NOT NULL, PRIMARY KEY (company_id, side, kind, product_id, unit_id)) WITHOUT ROWID"),
            QStringLiteral("CREATE TABLE document_line_bills (side INTEGER NOT NULL, bill_id TEXT NOT NULL, company_id TEXT NOT NULL, "
                           "kind INTEGER NOT NULL, month_start INTEGER NOT NULL, PRIMARY KEY (side, bill_id)) WITHOUT ROWID"),
            QStringLiteral("CREATE TABLE document_line_totals_meta (bucket_offset INTEGER NOT NULL, layout TEXT NOT NULL)")};
}

// What the tables, triggers and rebuild look like (whatever the offset): a file whose totals were
// made by other statements has them made again.
QString layout()
{
    static const QString text = [] {
        QStringList all = tablesSql();
        for (const Documents* d : {&kSales, &kPurchases})
            all << triggerSql(*d, 0) << rebuildSql(*d, 0) << linesAddedSql(*d);
        return derived_store::digest(all);
    }();
    return text;
}

} // namespace

QStringList tableNames()
{
    return {QStringLiteral("document_line_totals"), QStringLiteral("document_line_keys"), QStringLiteral("document_line_bills"),
            QStringLiteral("document_line_totals_meta")};
}

QStringList indexNames()
{
    return {}; // the tables are ordered by their keys
}

QStringList triggerNames()
{
    QStringList names;
    for (const Documents* d : {&kSales, &kPurchases})
        for (const QString& s : triggerSuffixes())
            names << d->prefix + s;
    return names;
}

namespace {

const derived_store::Store& store()
{
    static const derived_store::Store s{QStringLiteral("LineTotals"),
                                        {kSales.bills, kSales.lines, kPurchases.bills, kPurchases.lines},
                                        tableNames(),
                                        indexNames(),
                                        triggerNames(),
                                        QStringLiteral("document_line_totals_"),
                                        QStringLiteral("document_line_totals_meta"),
                                        layout()};
    return s;
}

} // namespace

std::optional<int> bucketOffset(AppDatabase& database)
{
    return derived_store::storedOffset(database, store());
}

QStringList linesAddedStatements(Side side)
{
    static const QStringList sales = linesAddedSql(kSales);
    static const QStringList purchases = linesAddedSql(kPurchases);
    return side == Side::sale ? sales : purchases;
}

namespace {

// --- a few lines, moved a row at a time ----------------------------------------------------------
// The same figures as linesAddedSql gives, summed here (whole millionths: exact) and written by
// statements of one key each, none of which needs a scratch table as a statement over the range
// does (DISTINCT, reading the table it writes, IN with several columns).

struct LineKey {
    QString company;
    qint64 kind = 0;
    QString product;
    QString unit;
    bool operator<(const LineKey& o) const { return std::tie(company, kind, product, unit) < std::tie(o.company, o.kind, o.product, o.unit); }
};

constexpr int kFigureCount = 5;

struct AddedLine {
    LineKey key;
    qint64 month = 0;
    std::array<qint64, kFigureCount> figures{};
};

// The counted lines from ?1 to ?2 under their documents' listings (at most kFewRows + 1), and
// whether each holds the kinds of value of the totals' key columns.
QString fewAddedSql(const Documents& d)
{
    const QString side = QString::number(d.side);
    const QStringList figures = lineFigures(QStringLiteral("l"));
    return QStringLiteral("SELECT c.company_id, c.kind, l.product_id, l.unit_id, c.month_start, %1, typeof(c.company_id) = 'text' AND "
                          "typeof(c.kind) = 'integer' AND typeof(l.product_id) = 'text' AND typeof(l.unit_id) = 'text' AND typeof(c.month_start) = 'integer' "
                          "FROM %2 l CROSS JOIN document_line_bills c WHERE l.rowid BETWEEN ?1 AND ?2 AND %3 AND c.side = %4 AND c.bill_id = l.%5 "
                          "ORDER BY l.rowid LIMIT %6")
        .arg(figures.join(QStringLiteral(", ")), d.lines, countsSql(QStringLiteral("l")), side, d.key)
        .arg(derived_store::kFewRows + 1);
}

struct FewStatements {
    QString read;
    QString keys;
    QString probe;
    QString createMonth;
    QString rows;
    QString move;
};

FewStatements fewStatements(const Documents& d)
{
    const QString side = QString::number(d.side);
    const QString key = QStringLiteral("side = %1 AND company_id = ?1 AND kind = ?2 AND product_id = ?3 AND unit_id = ?4").arg(side);
    QStringList moved;
    for (int i = 0; i < kFigures.size(); ++i)
        moved << QStringLiteral("cum_%1 = cum_%1 + ?%2").arg(kFigures[i]).arg(i + 6);
    return {fewAddedSql(d),
            // Without DISTINCT: the key's primary key leaves out the repeats.
            QStringLiteral("INSERT OR IGNORE INTO document_line_keys (company_id, side, kind, product_id, unit_id) SELECT c.company_id, %1, c.kind, "
                           "l.product_id, l.unit_id FROM %2 l CROSS JOIN document_line_bills c WHERE l.rowid BETWEEN ?1 AND ?2 AND %3 AND c.side = %1 "
                           "AND c.bill_id = l.%4")
                .arg(side, d.lines, countsSql(QStringLiteral("l")), d.key),
            // Whether the month's row is there, and whether rows of later months are.
            QStringLiteral("SELECT EXISTS (SELECT 1 FROM document_line_totals WHERE %1 AND month_start = ?5), "
                           "EXISTS (SELECT 1 FROM document_line_totals WHERE %1 AND month_start > ?5)")
                .arg(key),
            QStringLiteral("INSERT INTO document_line_totals (%1) VALUES (%2, ?1, ?2, ?3, ?4, ?5, %3)")
                .arg(kAllColumns, side,
                     carriedSql(d.side, QStringLiteral("?1"), QStringLiteral("?2"), QStringLiteral("?3"), QStringLiteral("?4"), QStringLiteral("?5"))),
            QStringLiteral("SELECT month_start FROM document_line_totals WHERE %1 AND month_start BETWEEN ?5 AND ?6").arg(key),
            // One row by its whole key (a statement that may change several keeps a statement journal).
            QStringLiteral("UPDATE document_line_totals SET %1 WHERE %2 AND month_start = ?5").arg(moved.join(QStringLiteral(", ")), key)};
}

std::vector<db::SqlValue> keyArgs(const LineKey& k)
{
    return {db::toSql(k.company), db::SqlValue(k.kind), db::toSql(k.product), db::toSql(k.unit)};
}

// Moves the lines from `first` to `last` into the totals when they are few and of the kinds of
// value read here; false (nothing written) otherwise.
bool fewLinesAdded(AppDatabase& database, const FewStatements& sql, qint64 first, qint64 last)
{
    const std::vector<db::SqlValue> range{db::SqlValue(first), db::SqlValue(last)};
    std::vector<AddedLine> added;
    // At most one more than the few rows are read.
    added.reserve(std::size_t(std::min<quint64>(last < first ? 0 : quint64(last) - quint64(first), derived_store::kFewRows) + 1));
    bool plain = true;
    database.customSelectEach(sql.read, range, [&](const db::RowView& r) {
        AddedLine a;
        std::optional<QString> company, product, unit;
        plain = plain && r.integer(10) == 1 && derived_store::readKeyText(r, 0, company) && derived_store::readKeyText(r, 2, product)
                && derived_store::readKeyText(r, 3, unit) && company && product && unit;
        if (!plain)
            return;
        a.key = {*company, r.integer(1), *product, *unit};
        a.month = r.integer(4);
        for (int i = 0; i < kFigureCount; ++i)
            a.figures[std::size_t(i)] = r.integer(5 + i);
        added.push_back(std::move(a));
    });
    if (!plain || added.size() > std::size_t(derived_store::kFewRows))
        return false;
    if (added.empty())
        return true;
    // Per key, its months ascending; the rows from one month of lines to the next are moved by
    // the lines up to that month (a sum that does not fit is left to the statements over the
    // range, which fail on it as before). The keys in their order, each month's lines added in
    // rowid order: the lines sorted so, without a tree of keys and months.
    std::vector<std::size_t> order(added.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const AddedLine& x = added[a];
        const AddedLine& y = added[b];
        if (x.key < y.key)
            return true;
        if (y.key < x.key)
            return false;
        return x.month < y.month;
    });
    struct Month {
        qint64 month;
        std::array<qint64, kFigureCount> sums;
    };
    struct KeyMonths {
        const LineKey* key;
        std::vector<Month> months; // ascending
        bool onlyItsMonth = false;
    };
    std::vector<KeyMonths> keys;
    for (const std::size_t i : order) {
        const AddedLine& a = added[i];
        if (keys.empty() || keys.back().key->operator<(a.key))
            keys.push_back({&a.key, {}});
        auto& months = keys.back().months;
        if (months.empty() || months.back().month != a.month)
            months.push_back({a.month, {}});
        auto& sums = months.back().sums;
        for (std::size_t f = 0; f < sums.size(); ++f)
            if (__builtin_add_overflow(sums[f], a.figures[f], &sums[f]))
                return false;
    }
    struct Move {
        const KeyMonths* key;
        qint64 from;
        qint64 to;
        std::array<qint64, kFigureCount> figures;
    };
    std::vector<Move> moves;
    for (const KeyMonths& k : keys) {
        std::array<qint64, kFigureCount> running{};
        for (std::size_t m = 0; m < k.months.size(); ++m) {
            for (std::size_t f = 0; f < running.size(); ++f)
                if (__builtin_add_overflow(running[f], k.months[m].sums[f], &running[f]))
                    return false;
            moves.push_back({&k, k.months[m].month, m + 1 == k.months.size() ? std::numeric_limits<qint64>::max() : k.months[m + 1].month - 1,
                             running});
        }
    }
    database.customStatement(sql.keys, range);
    // The month rows made where missing; a key of one month and no later row moves that row only.
    for (KeyMonths& k : keys)
        for (const Month& month : k.months) {
            std::vector<db::SqlValue> args = keyArgs(*k.key);
            args.push_back(db::SqlValue(month.month));
            bool there = false;
            bool later = true;
            database.customSelectEach(sql.probe, args, [&](const db::RowView& r) {
                there = r.integer(0) != 0;
                later = r.integer(1) != 0;
            });
            if (!there)
                database.customStatement(sql.createMonth, args);
            k.onlyItsMonth = k.months.size() == 1 && !later;
        }
    for (const Move& m : moves) {
        std::vector<qint64> rows;
        std::vector<db::SqlValue> args = keyArgs(*m.key->key);
        if (m.key->onlyItsMonth)
            rows.push_back(m.from);
        else {
            args.push_back(db::SqlValue(m.from));
            args.push_back(db::SqlValue(m.to));
            database.customSelectEach(sql.rows, args, [&](const db::RowView& r) { rows.push_back(r.integer(0)); });
            args.resize(4);
        }
        args.push_back(db::SqlValue());
        for (qint64 f : m.figures)
            args.push_back(db::SqlValue(f));
        for (const qint64 month : rows) {
            args[4] = db::SqlValue(month);
            database.customStatement(sql.move, args);
        }
    }
    return true;
}

} // namespace

void linesAdded(AppDatabase& database, Side side, qint64 firstRowid, qint64 lastRowid)
{
    static const FewStatements sales = fewStatements(kSales);
    static const FewStatements purchases = fewStatements(kPurchases);
    const std::vector<db::SqlValue> range{db::SqlValue(firstRowid), db::SqlValue(lastRowid)};
    derived_store::followUp(database, [&] {
        const bool sale = side == Side::sale;
        if (fewLinesAdded(database, sale ? sales : purchases, firstRowid, lastRowid))
            return;
        for (const QString& sql : linesAddedStatements(side))
            database.customStatement(sql, range);
    });
}

void ensure(AppDatabase& database)
{
    if (derived_store::check(database, store()) != derived_store::Check::incomplete)
        return;
    // Something is missing or of another layout: the totals are made again from the documents,
    // with the months of the movement totals when those are there.
    const std::optional<int> movementMonths = stock_totals::bucketOffset(database);
    const int offset = movementMonths.value_or(QDateTime::currentDateTime().offsetFromUtc());
    derived_store::remake(database, store(), offset, tablesSql(), [&] {
        for (const Documents* d : {&kSales, &kPurchases}) {
            for (const QString& sql : triggerSql(*d, offset))
                database.customStatement(sql);
            for (const QString& sql : rebuildSql(*d, offset))
                database.customStatement(sql);
        }
    });
}

} // namespace line_totals
