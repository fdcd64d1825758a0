/*
 * Reads the lines of a company's sale returns with one SELECT and turns each result row into a
 * report row through a lambda. A return's charges and round-off have no line of their own, so they
 * are added to the refund of its last live line. Apart from rounding, the refunds of a return's
 * rows then add up to its stored total.
 */
#include "repositories/reports/sale_return_report_repository.h"

#include "repositories/reports/report_sql.h"

SaleReturnReportRepository::SaleReturnReportRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

std::vector<SaleReturnReportRow> SaleReturnReportRepository::getSalesReturnReport(const QString& companyId,
                                                                                  const reports::ReportPeriod& period)
{
    // The inner join on live lines means a return without any gives no row, while the left joins
    // keep a line whose item, party, original bill or prefix is not found. The original bill is
    // joined without a deleted_at test, so a removed bill still shows its number and date. NULLIF
    // lets an empty line description fall back to the item's.
    const QString select = QStringLiteral(
        "SELECT s.order_date, pa.name AS party_name, pa.business_name, "
        "COALESCE(ps.prefix, '') || COALESCE(s.order_no, '') AS return_no, "
        "CASE WHEN o.id IS NULL THEN '' ELSE COALESCE(op.prefix, '') || COALESCE(o.order_no, '') END AS original_no, "
        "o.order_date AS original_date, i.name AS item_name, "
        "COALESCE(NULLIF(l.description, ''), i.description, '') AS description, "
        "l.quantity, l.taxable_amount, l.tax_percentage, l.total_amount, "
        // The return's last line carries what its lines leave of its stored total: its charges
        // with their tax, and its round-off.
        "CASE WHEN l.rowid = (SELECT MAX(x.rowid) FROM sale_items x WHERE x.sale_id = s.id AND x.deleted_at IS NULL) THEN 1 ELSE 0 END "
        "AS last_line, s.total_amount AS stored_total, "
        "(SELECT TOTAL(x.total_amount) FROM sale_items x WHERE x.sale_id = s.id AND x.deleted_at IS NULL) AS lines_total, "
        "(SELECT TOTAL(c.amount + CASE WHEN c.is_taxable THEN c.tax_amount ELSE 0 END) FROM additional_charges c "
        "WHERE c.sale_id = s.id AND c.deleted_at IS NULL) AS charges_total "
        "FROM sales s "
        "JOIN sale_items l ON l.sale_id = s.id AND l.deleted_at IS NULL "
        "LEFT JOIN items i ON i.id = l.product_id "
        "LEFT JOIN parties pa ON pa.id = s.customer_id "
        "LEFT JOIN sales o ON o.id = s.sale_bill_id "
        "LEFT JOIN prefix_settings ps ON ps.id = s.prefix_id "
        "LEFT JOIN prefix_settings op ON op.id = o.prefix_id "
        "WHERE s.deleted_at IS NULL AND s.company_id = ? AND s.type = 3");
    // The reader captures this by reference, so the count runs on from row to row and follows the
    // ORDER BY.
    std::int64_t serial = 0;
    const auto read = [&serial](const db::ResultRow& r) {
        SaleReturnReportRow row;
        row.srNo = ++serial;
        row.returnDate = r.readDateTime(QStringLiteral("order_date"));
        row.partyName = r.readText(QStringLiteral("party_name"));
        if (!r.isNull(QStringLiteral("business_name")))
            row.businessName = r.readText(QStringLiteral("business_name"));
        row.returnNo = r.readText(QStringLiteral("return_no"));
        row.originalInvoiceNo = r.readText(QStringLiteral("original_no"));
        // Without an original bill the date keeps its default, and the CASE in the query gives an
        // empty number.
        if (!r.isNull(QStringLiteral("original_date")))
            row.originalInvoiceDate = r.readDateTime(QStringLiteral("original_date"));
        row.itemName = r.readText(QStringLiteral("item_name"));
        row.description = r.readText(QStringLiteral("description"));
        row.quantity = r.readReal(QStringLiteral("quantity"));
        row.amount = r.readReal(QStringLiteral("taxable_amount"));
        row.gstPercent = r.readReal(QStringLiteral("tax_percentage"));
        row.totalRefund = r.readReal(QStringLiteral("total_amount"));
        // For example, lines of 100 and 50, charges of 10 and a stored total of 160.50 give 160
        // before rounding off and a round-off of 0.50. The last row's refund becomes 50 + 10 +
        // 0.50 = 60.50, and with the first row's 100 that makes 160.50.
        if (r.readInt(QStringLiteral("last_line")) == 1) {
            const double charges = report_sql::paise(r.readReal(QStringLiteral("charges_total")));
            const double before = report_sql::paise(report_sql::paise(r.readReal(QStringLiteral("lines_total"))) + charges);
            // Taken as a difference, so it also absorbs any other gap between the stored total and
            // the lines with their charges.
            row.roundOff = report_sql::paise(r.readReal(QStringLiteral("stored_total")) - before);
            row.totalRefund = report_sql::paise(row.totalRefund + charges + row.roundOff);
        }
        return row;
    };
    // The sale id separates returns that share a date and number, and the line's rowid puts the
    // line carrying the charges at the end of its return.
    return report_sql::companyRowsOfPeriod<SaleReturnReportRow>(*m_db, select, companyId, QStringLiteral("s.order_date"), period,
                                                                QStringLiteral(" ORDER BY s.order_date, s.order_no, s.id, l.rowid"), read);
}
