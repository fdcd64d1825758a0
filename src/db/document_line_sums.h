#pragma once

#include <QString>
#include <QStringList>

class AppDatabase;

// Per sale and purchase document, the sums of its live lines (count, quantity, taxable amount,
// discount, total, and the GST parts of the stored splits in whole paise, with the tax of the
// lines whose split cannot be read kept apart for the place-of-supply fallback) and of its live
// additional charges (amount, tax, the CGST half of the tax), kept in every write's transaction,
// whoever writes (the document logic, the sync pull): by triggers on `additional_charges` and on
// the updates and deletions of `sale_items` and `purchase_items`, and for the lines' inserts by
// `linesAdded`, once for the rows of consecutive inserts. The sales, invoice and purchase reports read their
// totals per document from here instead of reading every line's split again.
//
// The sums are local only: they are not a table of the sync payloads or of the pulls.
namespace document_line_sums {

inline const QString kTable = QStringLiteral("document_line_sums");

// The table's figure columns (after document_id), in their order.
QStringList columnNames();

// One row of the table, or rows added up (whole paise, quantities in thousandths).
struct Sums {
    qint64 lines = 0;
    qint64 quantityMilli = 0;
    qint64 taxableP = 0;
    qint64 discountP = 0;
    qint64 totalP = 0;
    qint64 igstP = 0;
    qint64 cgstP = 0;
    qint64 sgstP = 0;
    qint64 cessP = 0;
    qint64 fallbackTaxP = 0;
    qint64 fallbackCgstP = 0;
    qint64 chargesP = 0;
    qint64 chargeTaxP = 0;
    qint64 chargeCgstP = 0;
    void add(const Sums& o);
};
// The member of Sums that column `i` of columnNames() holds.
qint64& figure(Sums& s, int i);

// Creates the table and the triggers when any of them is missing, and then fills the table from
// the lines (a dropped table is rebuilt). Cheap when everything is there.
void ensure(AppDatabase& database);
// Fills the table again from the lines.
void rebuild(AppDatabase& database);
// The lines of `table` (sale_items or purchase_items) with rowids from `firstRowid` to
// `lastRowid`, just inserted, added to their documents' sums: the lines' inserts have no trigger,
// the database object calls this for every insert (db::insert_follow_ups).
void linesAdded(AppDatabase& database, const QString& table, qint64 firstRowid, qint64 lastRowid);

// SQL over a joined row of the table under `alias` and an inter-state flag: the document's CGST,
// SGST, IGST and cess in whole paise, the fallback applied to the lines whose split cannot be read.
QString cgstPaise(const QString& alias, const QString& interStateSql);
QString sgstPaise(const QString& alias, const QString& interStateSql);
QString igstPaise(const QString& alias, const QString& interStateSql);
QString cessPaise(const QString& alias);
// The same for the tax of the document's taxable additional charges (`charges_p` holds their
// amounts): IGST between states, else CGST and SGST halves.
QString chargesCgstPaise(const QString& alias, const QString& interStateSql);
QString chargesSgstPaise(const QString& alias, const QString& interStateSql);
QString chargesIgstPaise(const QString& alias, const QString& interStateSql);

// The same parts of rows added up in Sums, for a supply between states (`interState`) or within one.
struct Parts {
    qint64 cgstP = 0;
    qint64 sgstP = 0;
    qint64 igstP = 0;
    qint64 cessP = 0;
    qint64 chargesCgstP = 0;
    qint64 chargesSgstP = 0;
    qint64 chargesIgstP = 0;
};
Parts partsOf(const Sums& s, bool interState);

} // namespace document_line_sums
