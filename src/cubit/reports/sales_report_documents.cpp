/*
 * Turns typed report rows into documents of titled columns, cells and a totals line. Sales and
 * purchase reports share two templates, one per item line and one per bill, which receive the
 * member holding the document number as a pointer; the sale return and the expense reports define
 * their own columns. Columns, cells and totals are matched by position alone, so the three lists
 * of a table must be changed together. Each document also carries the typed rows as its source.
 * Titles and headings are looked up while building, so a document keeps the language in effect at
 * that time.
 */
#include "cubit/reports/sales_report_documents.h"

#include "cubit/reports/report_support.h"
#include "repositories/reports/report_sql.h"
#include "generated/app_localizations.h"
#include "models/reports_model/party_shown_name.h"

#include <QVariant>

namespace sales_report_documents {

using reports::ColumnKind;
using reports::ReportColumn;
using reports::ReportDocument;
using reports::ReportTable;

namespace {

// The key is resolved here, so the column stores finished text and does not change with a later
// language switch.
ReportColumn col(const char* key, ColumnKind kind)
{
    return {loc(key), kind};
}

// Swaps the arguments: partyShownName takes the business name first.
QString shownParty(const QString& name, const std::optional<QString>& business)
{
    return partyShownName(business, name);
}

// Both ends of the period are passed on as they are, so an open end stays open in the document
// head.
ReportDocument base(ReportType type, const char* titleKey, const char* stem, bool landscape, const reports::ReportPeriod& period)
{
    return reports::documentHead(type, loc(titleKey), QString::fromLatin1(stem), landscape, period.from, period.to);
}

// `d` with one table over `rows`: the columns, the cells of each row as `cells` gives them and the
// totals line; the rows go with it for the designs of the files.
template <typename Row, typename Cells>
ReportDocument withTable(ReportDocument d, std::vector<ReportColumn> columns, const std::vector<Row>& rows, Cells cells,
                         std::vector<QVariant> totals)
{
    // `cells` must return one value per column, in column order, and `totals` must have the same
    // length, with an empty QVariant where a column has no total. Empty `rows` still give a table
    // with its headings and totals line.
    ReportTable table;
    table.columns = std::move(columns);
    table.rows.reserve(rows.size());
    for (const Row& r : rows)
        table.rows.push_back(cells(r));
    table.totals = std::move(totals);
    d.tables.push_back(std::move(table));
    // A copy, so the document does not depend on the caller's vector after this returns.
    d.source = rows;
    return d;
}

// The item-wise table of either side; `number` reads a row's document number.
template <typename Row>
ReportDocument itemWise(ReportType type, const char* titleKey, const char* stem, const char* numberKey, QString Row::*number,
                        const std::vector<Row>& rows, const LineReportTotals& t, const reports::ReportPeriod& period,
                        std::optional<qint64> paymentMode)
{
    // Landscape, to make room for 17 columns.
    ReportDocument d = base(type, titleKey, stem, true, period);
    // The line appears only when the report was filtered. Payment mode 1 (cash) adds one subtitle
    // line with that mode's text; no mode adds nothing, so the document does not mention payment
    // modes above the table.
    if (paymentMode)
        d.subtitleLines << locFormat("rsSubtitlePaymentMode", {report_sql::paymentLineTypeText(paymentMode)});
    return withTable(
        std::move(d),
        {col("rsColSrNo", ColumnKind::number),      col(numberKey, ColumnKind::text),
         col("rsColDate", ColumnKind::date),        col("rsColParty", ColumnKind::text),
         col("rsColItem", ColumnKind::text),        col("rsColDescription", ColumnKind::text),
         col("rsColQuantity", ColumnKind::quantity), col("rsColRate", ColumnKind::amount),
         col("rsColDiscount", ColumnKind::amount),  col("rsColTaxable", ColumnKind::amount),
         col("rsColGstPercent", ColumnKind::percent), col("rsColCgst", ColumnKind::amount),
         col("rsColSgst", ColumnKind::amount),      col("rsColIgst", ColumnKind::amount),
         col("rsColCess", ColumnKind::amount),      col("rsColTotal", ColumnKind::amount),
         col("rsColPaymentMode", ColumnKind::text)},
        rows,
        [number](const Row& r) -> std::vector<QVariant> {
            // The document number is the one cell reached through the member pointer; the other
            // members must have the same names in the sales and the purchase row types. The serial
            // number is converted to qint64 so that the variant holds one type whatever integer
            // the row uses. Rate, GST percent and payment mode have no sum, so their places in the
            // totals below stay empty.
            return {QVariant::fromValue(qint64(r.srNo)), r.*number, r.date, shownParty(r.partyName, r.businessName), r.itemName,
                    r.description, r.quantity, r.rate, r.discount, r.taxableAmount, r.gstPercent, r.cgst, r.sgst, r.igst,
                    r.cess, r.totalAmount, r.paymentMode};
        },
        {loc("rsTotal"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), t.quantity, QVariant(), t.discount,
         t.taxableAmount, QVariant(), t.cgst, t.sgst, t.igst, t.cess, t.totalAmount, QVariant()});
}

// One line per bill instead of per item, in 19 columns. Unlike the item-wise table it takes no
// payment mode and relies on the row's own displayName() for the party. The totals come from the
// caller and are not summed from `rows`.
template <typename Row>
ReportDocument billWise(ReportType type, const char* titleKey, const char* stem, const char* numberKey, QString Row::*number,
                        const std::vector<Row>& rows, const BillReportTotals& t, const reports::ReportPeriod& period)
{
    ReportDocument d = base(type, titleKey, stem, true, period);
    return withTable(
        std::move(d),
        {col("rsColSrNo", ColumnKind::number),        col(numberKey, ColumnKind::text),
         col("rsColDate", ColumnKind::date),          col("rsColParty", ColumnKind::text),
         col("rsColQuantity", ColumnKind::quantity),  col("rsColSubtotal", ColumnKind::amount),
         col("rsColCgst", ColumnKind::amount),        col("rsColSgst", ColumnKind::amount),
         col("rsColIgst", ColumnKind::amount),        col("rsColCess", ColumnKind::amount),
         col("rsColCharges", ColumnKind::amount),     col("rsColChargesCgst", ColumnKind::amount),
         col("rsColChargesSgst", ColumnKind::amount), col("rsColChargesIgst", ColumnKind::amount),
         col("rsColDiscount", ColumnKind::amount),    col("rsColTaxableValue", ColumnKind::amount),
         col("rsColTotalTax", ColumnKind::amount),    col("rsColRoundOff", ColumnKind::amount),
         col("rsColBillTotal", ColumnKind::amount)},
        rows,
        [number](const Row& r) -> std::vector<QVariant> {
            // Tax on the goods and tax on the additional charges are separate cells: cgst, sgst
            // and igst come before the charges, and the charges' own three follow them. Swapping
            // the groups would still compile, since all are plain values, but would put amounts
            // under the wrong headings.
            return {QVariant::fromValue(qint64(r.srNo)), r.*number, r.date, r.displayName(), r.quantity, r.subtotal, r.cgst,
                    r.sgst, r.igst, r.cess, r.additionalCharges, r.chargesCgst, r.chargesSgst, r.chargesIgst, r.discount,
                    r.taxableValue, r.totalTax, r.roundOff, r.grandTotal};
        },
        {loc("rsTotal"), QVariant(),    QVariant(),  QVariant(),    t.quantity,     t.subtotal,   t.cgst,
         t.sgst,         t.igst,        t.cess,      t.additionalCharges, t.chargesCgst, t.chargesSgst, t.chargesIgst,
         t.discount,     t.taxableValue, t.totalTax, t.roundOff,     t.grandTotal});
}

} // namespace

// Its address is stored in SaleReportSide::makeDocument, so a change of signature also affects the
// paged holder. The totals line shows the totals passed in and is not recomputed from `rows`.
ReportDocument saleReport(const std::vector<SaleReportRow>& rows, const SaleReportTotals& totals, const reports::ReportPeriod& period,
                          std::optional<qint64> paymentMode)
{
    return itemWise(ReportType::salesReport, "rsTitleSales", "sale_report_", "rsColInvoiceNo", &SaleReportRow::invoiceNo, rows,
                    totals, period, paymentMode);
}

// Differs from the sales document only in type, title, file stem and the bill number used as
// document number; a column changed in itemWise changes both.
ReportDocument purchaseReport(const std::vector<PurchaseReportRow>& rows, const PurchaseReportTotals& totals,
                              const reports::ReportPeriod& period, std::optional<qint64> paymentMode)
{
    return itemWise(ReportType::purchaseReport, "rsTitlePurchase", "purchase_report_", "rsColBillNo", &PurchaseReportRow::billNo,
                    rows, totals, period, paymentMode);
}

ReportDocument invoiceReport(const std::vector<InvoiceReportRow>& rows, const InvoiceReportTotals& totals,
                             const reports::ReportPeriod& period)
{
    // The invoice number's heading and member pointer are passed side by side and must name the
    // same thing, as nothing else links them.
    return billWise(ReportType::invoiceReport, "rsTitleInvoice", "invoice_report_", "rsColInvoiceNo", &InvoiceReportRow::invoiceNo,
                    rows, totals, period);
}

ReportDocument purchaseBillReport(const std::vector<PurchaseBillReportRow>& rows, const PurchaseBillReportTotals& totals,
                                  const reports::ReportPeriod& period)
{
    return billWise(ReportType::purchaseBillReport, "rsTitlePurchaseBill", "purchase_bill_report_", "rsColBillNo",
                    &PurchaseBillReportRow::billNo, rows, totals, period);
}

ReportDocument saleReturnReport(const std::vector<SaleReturnReportRow>& rows, const reports::ReportPeriod& period)
{
    // Computed from the rows with the same function the cubit uses for its loaded state, so the
    // document and the state show equal totals for equal rows.
    const SaleReturnReportTotals t = saleReturnTotalsOf(rows);
    return withTable(
        base(ReportType::salesReturn, "rsTitleSaleReturn", "sale_return_report_", false, period),
        {col("rsColSrNo", ColumnKind::number),   col("rsColDate", ColumnKind::date),
         col("rsColParty", ColumnKind::text),    col("rsColReturnNo", ColumnKind::text),
         col("rsColOriginalNo", ColumnKind::text), col("rsColOriginalDate", ColumnKind::date),
         col("rsColItem", ColumnKind::text),     col("rsColDescription", ColumnKind::text),
         col("rsColQuantity", ColumnKind::quantity), col("rsColAmount", ColumnKind::amount),
         col("rsColGstPercent", ColumnKind::percent), col("rsColRoundOff", ColumnKind::amount),
         col("rsColRefund", ColumnKind::amount)},
        rows,
        [](const SaleReturnReportRow& r) -> std::vector<QVariant> {
            // The original invoice date is optional. An absent one becomes an empty cell, which
            // keeps the later cells under their headings; dereferencing the empty optional would
            // be undefined behaviour.
            return {QVariant::fromValue(qint64(r.srNo)), r.returnDate, r.displayName(), r.returnNo, r.originalInvoiceNo,
                    r.originalInvoiceDate ? QVariant(*r.originalInvoiceDate) : QVariant(), r.itemName, r.description,
                    r.quantity, r.amount, r.gstPercent, r.roundOff, r.totalRefund};
        },
        {loc("rsTotal"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
         QVariant(),     QVariant(), t.quantity, t.amount,   QVariant(), t.roundOff, t.totalRefund});
}

ReportDocument expanseCategoryReport(const std::vector<ExpanseCategoryReportRow>& rows, const reports::ReportPeriod& period,
                                     const QString& categoryType, const std::optional<QString>& categoryName)
{
    ReportDocument d = base(ReportType::expenseCategoryReport, "rsTitleExpenseCategory", "expense_category_report_", false, period);
    // The comparison is exact and case-sensitive, and whatever matches neither word falls through
    // to the text for all categories: "Direct" gives the direct text, while "direct" gives the one
    // for all.
    const QString typeText = categoryType == QLatin1String("Direct")     ? loc("rsCategoryDirect")
                             : categoryType == QLatin1String("Indirect") ? loc("rsCategoryIndirect")
                                                                         : loc("rsCategoryAll");
    d.subtitleLines << locFormat("rsSubtitleCategoryType", {typeText});
    // Added after the type line, so a report narrowed to one category shows both lines, type
    // first.
    if (categoryName)
        d.subtitleLines << locFormat("rsSubtitleCategory", {*categoryName});
    // Filled by hand rather than through withTable, because the total is summed in the same pass
    // as the rows.
    ReportTable table;
    table.columns = {col("rsColCategory", ColumnKind::text), col("rsColAmount", ColumnKind::amount)};
    double total = 0.0;
    for (const auto& r : rows) {
        table.rows.push_back({r.categoryName, r.totalAmount});
        total += r.totalAmount;
    }
    // The sum goes through report_sql::paise once, after the loop, while row cells keep the
    // amounts as read. Adding doubles leaves residue, as 0.1 + 0.2 gives 0.30000000000000004, so
    // the raw sum is not shown directly.
    table.totals = {loc("rsTotal"), report_sql::paise(total)};
    d.tables.push_back(std::move(table));
    d.source = rows;
    return d;
}

ReportDocument expanseTransactionReport(const std::vector<ExpanseTransactionReportRow>& rows, const reports::ReportPeriod& period)
{
    ReportDocument d =
        base(ReportType::expenseTransactionReport, "rsTitleExpenseTransaction", "expense_transaction_report_", false, period);
    ReportTable table;
    table.columns = {col("rsColDate", ColumnKind::date),         col("rsColRefNo", ColumnKind::text),
                     col("rsColParty", ColumnKind::text),        col("rsColCategory", ColumnKind::text),
                     col("rsColTotal", ColumnKind::amount),      col("rsColPaymentType", ColumnKind::text),
                     col("rsColPaid", ColumnKind::amount),       col("rsColBalance", ColumnKind::amount)};
    // Three independent sums. The balance adds up each row's own balanceAmount and is not derived
    // as total minus paid. Rows of 100/60/40 and 50/50/0 give 150, 110 and 40.
    double total = 0.0, paid = 0.0, balance = 0.0;
    for (const auto& r : rows) {
        table.rows.push_back({r.date, r.refNo, r.partyName, r.categoryName, r.totalAmount, r.paymentType, r.paidAmount, r.balanceAmount});
        total += r.totalAmount;
        paid += r.paidAmount;
        balance += r.balanceAmount;
    }
    // Eight values for eight columns: the label, three blanks up to the category, the total, a
    // blank under the payment type, then paid and balance. With no rows the three sums start from
    // 0.0 and the line is still written.
    table.totals = {loc("rsTotal"), QVariant(), QVariant(), QVariant(), report_sql::paise(total), QVariant(),
                    report_sql::paise(paid), report_sql::paise(balance)};
    d.tables.push_back(std::move(table));
    // The rows are copied in their typed form beside the finished table, as withTable does for the
    // other reports.
    d.source = rows;
    return d;
}

} // namespace sales_report_documents
