/*
 * Builds the export's SQL and reads it in pages that start after a given key, not at an offset.
 * DocumentPages composes its statements once for the sale or purchase side; its methods then only
 * bind values and pass the rows to the caller's function. A walk takes a page of heads, then hands
 * their ids as one JSON array to the line, charge and payment reads, and the last head's date and
 * id start the next page. Paid expenses are paged the same way but return a vector.
 */
#include "repositories/tally_export_reads.h"

#include "db/app_database.h"
#include "db/document_line_sums.h"
#include "repositories/bounced_cheque_sql.h"

namespace tally_export_reads {

QHash<QString, TaxRateType> taxRateTypes(AppDatabase& database)
{
    QHash<QString, TaxRateType> types;
    // A deleted rate gets no entry, so a group that still names it will not find it here.
    for (const auto& r : database.customSelect(QStringLiteral("SELECT id, type FROM tax_rates WHERE deleted_at IS NULL")))
        types.insert(r.readText(QStringLiteral("id")), codeOf<TaxRateType>(r.readInt(QStringLiteral("type"))));
    return types;
}

void eachTaxGroup(AppDatabase& database, const std::function<void(const QString& id, const QString& rates)>& onGroup)
{
    for (const auto& g : database.customSelect(QStringLiteral("SELECT id, tax_rates FROM tax_groups WHERE deleted_at IS NULL")))
        onGroup(g.readText(QStringLiteral("id")), g.readText(QStringLiteral("tax_rates")));
}

DocumentPages::DocumentPages(AppDatabase& database, DocumentSide side)
    : m_db(database)
{
    const bool sales = side == DocumentSide::sale;
    const QString table = sales ? QStringLiteral("sales") : QStringLiteral("purchases");
    const QString partyColumn = sales ? QStringLiteral("customer_id") : QStringLiteral("vendor_id");
    const QString documentColumn = sales ? QStringLiteral("sale_id") : QStringLiteral("purchase_id");
    // Callers read these columns by position, so a new one must not shift those before kFirstSum.
    // TOTAL gives 0 where SUM would give null, so a bill without bounced cheques keeps its full
    // advance; an advance of 500 with a bounced cheque of 200 reads 300. The LEFT JOINs keep a
    // document that has no party, prefix or sums row.
    const QString head = QStringLiteral(
        "SELECT d.id, d.order_no, d.order_date, d.reference_no, d.description, d.total_amount_with_tax, d.total_amount, d.total_tax, "
        // What was paid with the bill, less its own cheques that bounced: they brought nothing.
        "d.advance_amount - (SELECT TOTAL(tp.amount) FROM transactions bt JOIN transaction_payments tp ON tp.transaction_id = bt.id "
        "WHERE bt.%5 = d.id AND bt.deleted_at IS NULL AND tp.deleted_at IS NULL AND tp.payment_type = %7 "
        "AND +tp.payment_transaction_id IS NULL AND %6), "
        "p.id AS party_id, p.name AS party_name, p.business_name, pf.prefix, %3 FROM %1 d "
        "LEFT JOIN parties p ON p.id = d.%2 LEFT JOIN prefix_settings pf ON pf.id = d.prefix_id "
        "LEFT JOIN %4 ls ON ls.document_id = d.id "
        "WHERE d.deleted_at IS NULL AND d.company_id = ? AND d.type = ? ")
                             .arg(table, partyColumn, QStringLiteral("ls.") + document_line_sums::columnNames().join(QStringLiteral(", ls.")),
                                  document_line_sums::kTable, documentColumn, bounced_cheque_sql::line(QStringLiteral("tp.id")),
                                  QString::number(code(PaymentLineType::cheque)));
    // Undated documents first (they sort first), then by date; within a date by id.
    m_undated = head + QStringLiteral("AND d.order_date IS NULL AND d.id > ? ORDER BY d.id LIMIT ?");
    // Dates repeat, so the id breaks ties: after date 100 and id b, the row (100, a) is passed
    // over, while (100, c) and (101, a) come. Without the first date test, an older row with a
    // higher id would come back through the OR.
    m_dated = head + QStringLiteral("AND d.order_date >= ? AND (d.order_date > ? OR d.id > ?) ORDER BY d.order_date, d.id LIMIT ?");

    // A line names its unit only when the unit is one of its item's (the item's own unit, or
    // either side of its live conversion).
    const QString lineTable = sales ? QStringLiteral("sale_items") : QStringLiteral("purchase_items");
    // An item without a conversion accepts only its own unit; one with a conversion accepts that
    // conversion's two units, and its own unit_id is not consulted. With a box and piece
    // conversion, a line in pieces gets the short name and a line in kilograms gets null. The line
    // of a deleted item still comes, with null name, HSN code and unit. Passing the ids as one
    // JSON value keeps the statement the same for any page size.
    m_lines = QStringLiteral(
        "SELECT l.%2, it.id IS NOT NULL, it.name, it.hsn_code, l.quantity, "
        "CASE WHEN l.unit_id <> '' AND u.id IS NOT NULL AND it.id IS NOT NULL AND (CASE WHEN it.unit_conversation_id IS NULL "
        "THEN it.unit_id = l.unit_id ELSE uc.id IS NOT NULL AND (uc.primary_unit_id = l.unit_id OR uc.secondary_unit_id = l.unit_id) END) "
        "THEN u.short_name END, "
        "l.price_per_unit, l.discount_percentage, l.tax_percentage, l.taxable_amount, l.total_tax, l.total_amount, l.tax_group_id FROM %1 l "
        "LEFT JOIN items it ON it.id = l.product_id AND it.deleted_at IS NULL LEFT JOIN units u ON u.id = l.unit_id "
        "LEFT JOIN unit_conversations uc ON uc.id = it.unit_conversation_id AND uc.deleted_at IS NULL "
        "WHERE l.deleted_at IS NULL AND l.%2 IN (SELECT value FROM json_each(?)) ORDER BY l.%2, l.rowid").arg(lineTable, documentColumn);
    m_charges = QStringLiteral(
        "SELECT c.%1, c.name, c.amount FROM additional_charges c WHERE c.deleted_at IS NULL AND c.%1 IN (SELECT value FROM json_each(?)) "
        "ORDER BY c.%1, c.rowid").arg(documentColumn);
    // No transaction type is tested: a document gives one row for each live transaction linked to
    // it.
    m_payments = QStringLiteral(
        "SELECT t.%1, t.transaction_date FROM transactions t WHERE t.deleted_at IS NULL AND t.%1 IN (SELECT value FROM json_each(?)) "
        "ORDER BY t.%1, t.rowid").arg(documentColumn);
}

void DocumentPages::undatedHeads(const QString& companyId, DocumentType type, const QString& afterId, qint64 limit, const RowFn& onRow)
{
    m_db.customSelectEach(m_undated, {db::toSql(companyId), db::toSql(code(type)), db::toSql(afterId), db::toSql(limit)}, onRow);
}

void DocumentPages::datedHeads(const QString& companyId, DocumentType type, qint64 fromDate, const QString& afterId, qint64 limit,
                               const RowFn& onRow)
{
    // The date is bound twice, for the range and for the tie test, in the order of the
    // placeholders.
    m_db.customSelectEach(m_dated, {db::toSql(companyId), db::toSql(code(type)), db::toSql(fromDate), db::toSql(fromDate),
                                    db::toSql(afterId), db::toSql(limit)},
                          onRow);
}

void DocumentPages::lines(const QString& ids, const RowFn& onRow)
{
    m_db.customSelectEach(m_lines, {db::SqlValue(ids)}, onRow);
}

void DocumentPages::charges(const QString& ids, const RowFn& onRow)
{
    m_db.customSelectEach(m_charges, {db::SqlValue(ids)}, onRow);
}

void DocumentPages::payments(const QString& ids, const RowFn& onRow)
{
    m_db.customSelectEach(m_payments, {db::SqlValue(ids)}, onRow);
}

namespace {

// The common start of both expense reads. It ends inside the WHERE clause with a trailing space,
// so that each can append its own AND. An expense without a category stays in, with a null
// category name.
QString paidExpenses()
{
    return QStringLiteral("SELECT e.id, e.expense_no, e.expense_date, e.title, e.total_amount, c.name AS category_name FROM expenses e "
                          "LEFT JOIN expense_categories c ON c.id = e.expense_category_id "
                          "WHERE e.deleted_at IS NULL AND e.company_id = ? AND e.status = %1 ")
        .arg(code(ExpenseStatus::paid));
}

} // namespace

std::vector<db::ResultRow> undatedPaidExpenses(AppDatabase& database, const QString& companyId, const QString& afterId, qint64 limit)
{
    static const QString sql = paidExpenses() + QStringLiteral("AND e.expense_date IS NULL AND e.id > ? ORDER BY e.id LIMIT ?");
    return database.customSelect(sql, {db::toSql(companyId), db::toSql(afterId), db::toSql(limit)});
}

std::vector<db::ResultRow> datedPaidExpenses(AppDatabase& database, const QString& companyId, qint64 fromDate, const QString& afterId,
                                             qint64 limit)
{
    static const QString sql =
        paidExpenses() + QStringLiteral("AND e.expense_date >= ? AND (e.expense_date > ? OR e.id > ?) ORDER BY e.expense_date, e.id LIMIT ?");
    return database.customSelect(sql, {db::toSql(companyId), db::toSql(fromDate), db::toSql(fromDate), db::toSql(afterId), db::toSql(limit)});
}

} // namespace tally_export_reads
