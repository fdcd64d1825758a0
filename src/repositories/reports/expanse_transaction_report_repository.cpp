/*
 * Builds one statement over the expenses with their category, vendor and number prefix, and hands
 * it with a row-reading lambda to report_sql::companyRowsOfPeriod, which adds the period's ends
 * and the order, binds the values and collects the rows. The joins are left joins, so an expense
 * without a category, vendor or prefix still gets its row. The lambda settles which number and
 * name to show and how much counts as paid.
 */
#include "repositories/reports/expanse_transaction_report_repository.h"

#include "repositories/reports/report_sql.h"

ExpanseTransactionReportRepository::ExpanseTransactionReportRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

std::vector<ExpanseTransactionReportRow> ExpanseTransactionReportRepository::getExpanseTransactionReport(
    const QString& companyId, const reports::ReportPeriod& period)
{
    const QString select = QStringLiteral(
        "SELECT e.expense_date, e.reference_no, COALESCE(ps.prefix, '') || e.expense_no AS number, pa.name AS party_name, "
        "e.title, c.name AS category_name, e.total_amount, e.payment_mode, e.status "
        "FROM expenses e "
        "LEFT JOIN expense_categories c ON c.id = e.expense_category_id "
        "LEFT JOIN parties pa ON pa.id = e.vendor_id "
        "LEFT JOIN prefix_settings ps ON ps.id = e.prefix_id "
        "WHERE e.deleted_at IS NULL AND e.company_id = ?");
    const auto read = [](const db::ResultRow& r) {
        ExpanseTransactionReportRow row;
        row.date = r.readDateTime(QStringLiteral("expense_date"));
        const QString reference = r.readText(QStringLiteral("reference_no"));
        row.refNo = reference.isEmpty() ? r.readText(QStringLiteral("number")) : reference;
        // Without a matching party the joined name is null and the expense's title stands in for
        // it.
        row.partyName = r.isNull(QStringLiteral("party_name")) ? r.readText(QStringLiteral("title"))
                                                                : r.readText(QStringLiteral("party_name"));
        row.categoryName = r.readText(QStringLiteral("category_name"));
        row.totalAmount = r.readReal(QStringLiteral("total_amount"));
        row.paymentType = report_sql::expensePaymentModeText(r.readInt(QStringLiteral("payment_mode")));
        // Payment is all or nothing: an expense of 500 with status 3 shows 500 paid and a balance
        // of 0, with another status 0 paid and a balance of 500.
        row.paidAmount = r.readInt(QStringLiteral("status")) == 3 ? row.totalAmount : 0.0;
        row.balanceAmount = row.totalAmount - row.paidAmount;
        return row;
    };
    return report_sql::companyRowsOfPeriod<ExpanseTransactionReportRow>(
        *m_db, select, companyId, QStringLiteral("e.expense_date"), period,
        QStringLiteral(" ORDER BY e.expense_date DESC, e.expense_no DESC, e.id DESC"), read);
}
