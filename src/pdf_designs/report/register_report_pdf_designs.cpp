/*
 * Builds the pages of the two item-wise and the two bill-wise registers. Each turns its rows into
 * cells, adds up the rows in a separate pass and hands header, period box, table and summary to
 * standardPage. The item-wise pages share lineColumns, lineRow and lineTotals but have their own
 * summary boxes; the bill-wise ones both go through billPage. Column lists and row texts are tied
 * by position alone, so adding or moving a column means changing both. Without rows a page shows a
 * notice box and has no summary.
 */
#include "pdf_designs/report/register_report_pdf_designs.h"

#include "generated/app_localizations.h"

namespace report_pdf {

using pdfkit::Align;
using pdfkit::BlockPtr;

namespace {

// --- item-wise registers ---------------------------------------------------------------------

struct LineTotals {
    // The zero initialisers matter: lineTotals starts adding straight onto a fresh object.
    double quantity = 0, discount = 0, taxable = 0, cgst = 0, sgst = 0, igst = 0, total = 0;
};

// Works for both item-wise row types because they use the same field names. Rate and GST percent
// are left out, as a sum of them would mean nothing. Values are added unrounded and formatted once
// at the end, so quantities of 1.004 and 1.004 show as 1.00 each but total 2.01.
template <typename Row>
LineTotals lineTotals(const std::vector<Row>& rows)
{
    LineTotals t;
    for (const Row& r : rows) {
        t.quantity += r.quantity;
        t.discount += r.discount;
        t.taxable += r.taxableAmount;
        t.cgst += r.cgst;
        t.sgst += r.sgst;
        t.igst += r.igst;
        t.total += r.totalAmount;
    }
    return t;
}

// Fifteen columns, in the order in which lineRow lists its texts. The flag changes only the
// headings of the number and party columns, so sale and purchase tables have the same layout and
// one lineRow serves both.
std::vector<ColumnSpec> lineColumns(bool sale)
{
    const Align L = Align::Left, C = Align::Center, R = Align::Right;
    return {{loc("rpdfColSrNo"), 0.6, L, C},
            {loc(sale ? "rpdfColInvoiceNo" : "rpdfColBillNo"), 1.2, C, C},
            {loc("rpdfColDate"), 1.0, C, C},
            {loc(sale ? "rpdfColCustomerName" : "rpdfColSupplierName"), 1.5, L, L},
            {loc("rpdfColItemName"), 1.5, L, L},
            {loc("rpdfColQuantity"), 0.8, C, C},
            {loc("rpdfColRate"), 1.0, R, R},
            {loc("rpdfColDiscount"), 1.0, R, R},
            {loc("rpdfColTaxableAmount"), 1.2, R, R},
            {loc("rpdfColGstPercent"), 0.7, C, C},
            {loc("rpdfColCgst"), 1.0, R, R},
            {loc("rpdfColSgst"), 1.0, R, R},
            {loc("rpdfColIgst"), 1.0, R, R},
            {loc("rpdfColTotalAmount"), 1.2, R, R},
            {loc("rpdfColPaymentMode"), 1.0, C, C}};
}


// The bill number comes in as a separate argument because the row types name it differently
// (invoiceNo and billNo); the other fields are read by the same name from either type.
template <typename Row>
CellRow lineRow(const std::vector<ColumnSpec>& columns, const Row& r, const QString& number, const CellLook& look)
{
    CellRow row = textRow(columns,
                          {QString::number(r.srNo), number, dateText(r.date), QString(), r.itemName, fixed2(r.quantity),
                           amountText(r.rate), amountText(r.discount), amountText(r.taxableAmount), percentText(r.gstPercent),
                           amountText(r.cgst), amountText(r.sgst), amountText(r.igst), amountText(r.totalAmount), r.paymentMode},
                          look);
    // Index 3 is the party column, left empty in the list above. It is built from two names,
    // business and party, with their own text sizes in the look, which a plain text cell cannot
    // hold.
    row[3] = partyCell(r.businessName, r.partyName, look);
    return row;
}

// A purchase summary figure: bold grey label and bold value side by side.
BlockPtr purchaseItem(const QString& label, const QString& value)
{
    // Label and value take no share of the free width (0) and the gap between them is a fixed 6,
    // so the pair stays together when spreadRow stretches the line around it.
    return std::make_shared<pdfkit::RowBlock>(
        std::vector<pdfkit::RowBlock::Item>{{pdfkit::text(label, textStyle(11, true, greyText())), 0, -1},
                                            {pdfkit::space(0, 6), 0, 6},
                                            {pdfkit::text(value, textStyle(11, true, darkText())), 0, -1}},
        0, pdfkit::VAlign::Center);
}

// Three figures from the left edge to the right edge, equal space between them.
BlockPtr spreadRow(std::vector<BlockPtr> items)
{
    std::vector<pdfkit::RowBlock::Item> out;
    for (size_t i = 0; i < items.size(); ++i) {
        // A stretching space goes before every item but the first, so none is left at the edges:
        // three items with 100 of free width get two gaps of 50. A single item stays at the left.
        if (i > 0)
            out.push_back({pdfkit::space(0), 1, -1});
        out.push_back({std::move(items[i]), 0, -1});
    }
    return std::make_shared<pdfkit::RowBlock>(std::move(out), 0, pdfkit::VAlign::Center);
}

// Lays out the totals in two lines of three figures, then a rule and the grand total. It shows the
// same sums as the sale summary except the count of rows, but in its own frame instead of
// summaryBox.
BlockPtr purchaseSummary(const LineTotals& t, const ReportTheme& theme)
{
    auto divider = pdfkit::box(pdfkit::rule(1, lineColor()));
    divider->padding(0, 7.5, 0, 7.5);
    // The leading space takes all the free width and so pushes the label and the amount to the
    // right edge.
    auto grand = std::make_shared<pdfkit::RowBlock>(
        std::vector<pdfkit::RowBlock::Item>{{pdfkit::space(0), 1, -1},
                                            {pdfkit::text(loc("rpdfGrandTotal"), textStyle(14, true, darkText())), 0, -1},
                                            {pdfkit::named(pdfkit::text(amountText(t.total), textStyle(16, true, theme.primary)),
                                                           QStringLiteral("grandTotal")),
                                             0, -1}},
        0, pdfkit::VAlign::Center);
    SummaryLook look;
    look.fillOpacity = 0.2;
    return summaryFrame(pdfkit::column({pdfkit::text(loc("rpdfSummary"), textStyle(14, true, darkText())), pdfkit::space(10),
                                        spreadRow({purchaseItem(loc("rpdfTotalQuantityColon"), fixed2(t.quantity)),
                                                   purchaseItem(loc("rpdfTotalDiscountColon"), amountText(t.discount)),
                                                   purchaseItem(loc("rpdfTotalTaxableColon"), amountText(t.taxable))}),
                                        pdfkit::space(8),
                                        spreadRow({purchaseItem(loc("rpdfTotalCgstColon"), amountText(t.cgst)),
                                                   purchaseItem(loc("rpdfTotalSgstColon"), amountText(t.sgst)),
                                                   purchaseItem(loc("rpdfTotalIgstColon"), amountText(t.igst))}),
                                        divider, grand}),
                        look, theme);
}

// --- bill-wise registers ---------------------------------------------------------------------

std::vector<ColumnSpec> billColumns(bool sale)
{
    const Align L = Align::Left, C = Align::Center, R = Align::Right;
    // The line break sets the bracket under the tax name, which keeps these narrow columns from
    // needing one long line. The bracket tells the taxes on additional charges from the three
    // columns of the same names before them.
    const QString addl = QLatin1Char('\n') + loc("rpdfAddlBracket");
    return {{loc("rpdfColSrNo"), 0.5, L, C},
            {loc(sale ? "rpdfColInvoiceNo" : "rpdfColBillNo"), 1.2, C, C},
            {loc("rpdfColDate"), 1.0, C, C},
            {loc(sale ? "rpdfColCustomerName" : "rpdfColSupplierName"), 1.5, L, L},
            {loc("rpdfColQty"), 0.7, R, R},
            {loc("rpdfColSubtotal"), 1.0, R, R},
            {loc("rpdfColCgst"), 0.8, R, R},
            {loc("rpdfColSgst"), 0.8, R, R},
            {loc("rpdfColIgst"), 0.8, R, R},
            {loc("rpdfColAddlCharges"), 1.0, R, R},
            {loc("rpdfColCgst") + addl, 0.8, R, R},
            {loc("rpdfColSgst") + addl, 0.8, R, R},
            {loc("rpdfColIgst") + addl, 0.8, R, R},
            {loc("rpdfColDiscount"), 0.8, R, R},
            {loc("rpdfColTaxableValue"), 1.0, R, R},
            {loc("rpdfColTotalTax"), 0.8, R, R},
            {loc("rpdfColRoundOff"), 0.7, R, R},
            {loc(sale ? "rpdfColTotalInvoiceValue" : "rpdfColTotalBillValue"), 1.2, R, R}};
}

// The taxes on the goods and those on the additional charges are kept apart, as the summary lists
// them on separate lines.
struct BillTotals {
    double subtotal = 0, cgst = 0, sgst = 0, igst = 0, charges = 0, chargesCgst = 0, chargesSgst = 0, chargesIgst = 0, discount = 0,
           taxable = 0, tax = 0, roundOff = 0, value = 0;
};

// Tax, taxable value and grand total are each summed from the row's own field; none is worked out
// from the other totals. Round-off is added with its sign, so 0.40 and -0.30 give 0.10. Quantity
// is shown per row but not totalled.
template <typename Row>
BillTotals billTotals(const std::vector<Row>& rows)
{
    BillTotals t;
    for (const Row& r : rows) {
        t.subtotal += r.subtotal;
        t.cgst += r.cgst;
        t.sgst += r.sgst;
        t.igst += r.igst;
        t.charges += r.additionalCharges;
        t.chargesCgst += r.chargesCgst;
        t.chargesSgst += r.chargesSgst;
        t.chargesIgst += r.chargesIgst;
        t.discount += r.discount;
        t.taxable += r.taxableValue;
        t.tax += r.totalTax;
        t.roundOff += r.roundOff;
        t.value += r.grandTotal;
    }
    return t;
}

// The smaller sizes apply to both bill-wise tables. The look has to be complete before the first
// row is built, because textRow and partyCell take their sizes from it.
CellLook billLook()
{
    CellLook look;
    look.headerSize = 8;
    look.bodySize = 7;
    look.partySize = 7;
    look.partySubSize = 6;
    // Eighteen columns with lakh-size figures: narrower padding keeps every heading word whole.
    look.padX = 4;
    return look;
}

// One body for both bill-wise reports. The flag picks the wording and the member pointer picks the
// field with the bill's number; they are independent arguments, so a caller must pass a matching
// pair, such as true with invoiceNo.
template <typename Row>
std::vector<BlockPtr> billPage(const PageHeading& heading, const Period& period, const std::vector<Row>& rows, bool sale,
                               QString Row::*number)
{
    const ReportTheme& theme = heading.theme;
    BlockPtr body;
    // Stays null when there are no rows, the same value the item-wise pages pass to standardPage
    // in that case.
    BlockPtr summary;
    if (rows.empty()) {
        body = emptyBox(loc(sale ? "rpdfNoInvoiceData" : "rpdfNoPurchaseBillData"));
    } else {
        const auto columns = billColumns(sale);
        TableLook look;
        look.cells = billLook();
        look.keepWords = true;
        std::vector<CellRow> cells;
        cells.reserve(rows.size());
        for (const Row& r : rows) {
            // Eighteen texts in the order of billColumns. The fourth is a placeholder for the
            // party cell, and r.*number reads the field chosen by the caller.
            CellRow row = textRow(columns,
                                  {QString::number(r.srNo), r.*number, dateText(r.date), QString(), fixed2(r.quantity),
                                   amountText(r.subtotal), amountText(r.cgst), amountText(r.sgst), amountText(r.igst),
                                   amountText(r.additionalCharges), amountText(r.chargesCgst), amountText(r.chargesSgst),
                                   amountText(r.chargesIgst), amountText(r.discount), amountText(r.taxableValue),
                                   amountText(r.totalTax), amountText(r.roundOff), amountText(r.grandTotal)},
                                  look.cells);
            row[3] = partyCell(r.businessName, r.partyName, look.cells);
            cells.push_back(std::move(row));
        }
        body = table(columns, std::move(cells), look, theme);
        const BillTotals t = billTotals(rows);
        // In the summary the bracket follows on the same line after a space, unlike the table
        // headings, where it goes on a second line.
        const QString addl = QLatin1Char(' ') + loc("rpdfAddlBracket");
        // An empty colour ({}) is an invalid QColor and stands for no colour of its own; only the
        // closing value line sets one. The first figure is the number of rows, which here equals
        // the number of bills.
        summary = summaryBox({{loc(sale ? "rpdfTotalInvoices" : "rpdfTotalBills"), QString::number(rows.size()), {}},
                              {loc("rpdfColSubtotal"), amountText(t.subtotal), {}},
                              {loc("rpdfColCgst"), amountText(t.cgst), {}},
                              {loc("rpdfColSgst"), amountText(t.sgst), {}},
                              {loc("rpdfColIgst"), amountText(t.igst), {}},
                              {loc("rpdfColAddlCharges"), amountText(t.charges), {}},
                              {loc("rpdfColCgst") + addl, amountText(t.chargesCgst), {}},
                              {loc("rpdfColSgst") + addl, amountText(t.chargesSgst), {}},
                              {loc("rpdfColIgst") + addl, amountText(t.chargesIgst), {}},
                              {loc("rpdfColDiscount"), amountText(t.discount), {}},
                              {loc("rpdfTaxableValue"), amountText(t.taxable), {}},
                              {loc("rpdfColTotalTax"), amountText(t.tax), {}},
                              {loc("rpdfRoundOff"), amountText(t.roundOff), {}},
                              {loc(sale ? "rpdfTotalInvoiceValue" : "rpdfTotalBillValue"), amountText(t.value), green()}},
                             SummaryLook{}, theme);
    }
    return standardPage(headerBlock(heading), periodBox(period.from, period.to, theme), body, summary);
}

} // namespace

// Uses the default cell sizes, unlike the purchase page with the same fifteen columns, and closes
// with the summaryBox list rather than the two-line frame of purchaseSummary.
std::vector<BlockPtr> saleReportPage(const PageHeading& heading, const Period& period, const std::vector<SaleReportRow>& rows)
{
    const ReportTheme& theme = heading.theme;
    // Returning here means the code below can rely on at least one row; a table with only headings
    // and a summary of zeros is never built.
    if (rows.empty())
        return standardPage(headerBlock(heading), periodBox(period.from, period.to, theme), emptyBox(loc("rpdfNoSaleData")), nullptr);
    const auto columns = lineColumns(true);
    TableLook look;
    look.keepWords = true;
    std::vector<CellRow> cells;
    cells.reserve(rows.size());
    for (const SaleReportRow& r : rows)
        cells.push_back(lineRow(columns, r, r.invoiceNo, look.cells));
    // A second pass over the rows, independent of the cells, so the totals come from the numbers
    // and not from their formatted texts.
    const LineTotals t = lineTotals(rows);
    auto summary = summaryBox({{loc("rpdfTotalSales"), QString::number(rows.size()), {}},
                               {loc("rpdfTotalQuantity"), fixed2(t.quantity), {}},
                               {loc("rpdfTotalDiscount"), amountText(t.discount), {}},
                               {loc("rpdfTotalTaxableAmount"), amountText(t.taxable), {}},
                               {loc("rpdfTotalCgst"), amountText(t.cgst), {}},
                               {loc("rpdfTotalSgst"), amountText(t.sgst), {}},
                               {loc("rpdfTotalIgst"), amountText(t.igst), {}},
                               {loc("rpdfTotalAmount"), amountText(t.total), green()}},
                              SummaryLook{}, theme);
    return standardPage(headerBlock(heading), periodBox(period.from, period.to, theme), table(columns, std::move(cells), look, theme),
                        summary);
}

// Same steps as saleReportPage, with billNo as the number, smaller cells and purchaseSummary at
// the end.
std::vector<BlockPtr> purchaseReportPage(const PageHeading& heading, const Period& period, const std::vector<PurchaseReportRow>& rows)
{
    const ReportTheme& theme = heading.theme;
    if (rows.empty())
        return standardPage(headerBlock(heading), periodBox(period.from, period.to, theme), emptyBox(loc("rpdfNoPurchaseData")), nullptr);
    const auto columns = lineColumns(false);
    TableLook look;
    look.keepWords = true;
    // These are the values that billLook sets for the bill-wise tables, repeated here by hand, so
    // a change in one place does not reach the other. They must stand before the loop, since
    // lineRow builds the cells with them.
    look.cells.headerSize = 8;
    look.cells.bodySize = 7;
    look.cells.padX = 4;
    look.cells.partySize = 7;
    look.cells.partySubSize = 6;
    std::vector<CellRow> cells;
    cells.reserve(rows.size());
    for (const PurchaseReportRow& r : rows)
        cells.push_back(lineRow(columns, r, r.billNo, look.cells));
    return standardPage(headerBlock(heading), periodBox(period.from, period.to, theme), table(columns, std::move(cells), look, theme),
                        purchaseSummary(lineTotals(rows), theme));
}

// The row type is deduced from the rows and has to be the one that owns the member pointer, so a
// mismatch of the two does not compile.
std::vector<BlockPtr> invoiceReportPage(const PageHeading& heading, const Period& period, const std::vector<InvoiceReportRow>& rows)
{
    return billPage(heading, period, rows, true, &InvoiceReportRow::invoiceNo);
}

// False selects the bill and supplier wording and the purchase notice; layout and totals are those
// of the invoice report.
std::vector<BlockPtr> purchaseBillReportPage(const PageHeading& heading, const Period& period,
                                             const std::vector<PurchaseBillReportRow>& rows)
{
    return billPage(heading, period, rows, false, &PurchaseBillReportRow::billNo);
}

} // namespace report_pdf
