/*
 * Turns expense rows into the blocks of two report pages. In either function an empty list returns
 * early, with a message box where the table would stand and an empty block in place of the
 * summary. Otherwise one pass over the rows fills the table cells and adds up the totals, and the
 * totals then go into the summary box. The totals come from the rows passed in, so table and
 * summary cover the same entries.
 */
#include "pdf_designs/report/expense_report_pdf_designs.h"

#include "generated/app_localizations.h"
#include "pdf_designs/report/report_figure_blocks.h"

namespace report_pdf {

using pdfkit::Align;
using pdfkit::BlockPtr;

namespace {

// Cells whose text keeps left-aligned lines, at the top of their row.
TableLook expenseLook()
{
    TableLook look;
    look.cells.placedText = true;
    look.cells.vAlign = pdfkit::VAlign::Top;
    look.keepWords = true;
    return look;
}

// A balance above zero is owed: red; anything else dark.
QColor balanceColor(double balance)
{
    // The test is strict, so a balance of 0 and an overpaid, negative one both come out dark.
    return balance > 0 ? red() : darkText();
}

} // namespace

std::vector<BlockPtr> expenseCategoryReportPage(const PageHeading& heading, const Period& period,
                                                const std::vector<ExpanseCategoryReportRow>& rows)
{
    const ReportTheme& theme = heading.theme;
    if (rows.empty())
        return standardPage(headerBlock(heading), periodBox(period.from, period.to, theme), emptyBox(loc("rpd2NoExpenseCategoryData")),
                            pdfkit::empty());
    const Align L = Align::Left, C = Align::Center, R = Align::Right;
    const std::vector<ColumnSpec> cols = {
        {loc("rpdfColSrNo"), 0.8, L, C}, {loc("rpd2ColCategory"), 3.0, L, L}, {loc("rpdfColTotalAmount"), 2.0, R, R}};
    const TableLook look = expenseLook();
    std::vector<CellRow> cells;
    cells.reserve(rows.size());
    double total = 0;
    int serial = 0;
    for (const ExpanseCategoryReportRow& r : rows) {
        // The texts are matched to cols by position, so a new column needs its text at the same
        // place here. The serial is raised before use, so the first row prints 1.
        cells.push_back(textRow(cols, {QString::number(++serial), r.categoryName, amountText(r.totalAmount)}, look.cells));
        // The sum runs over the raw amounts, not over the printed texts.
        total += r.totalAmount;
    }
    SpreadSummary summary;
    summary.rows = {{{loc("rpd2TotalCategories"), QString::number(rows.size()), {}}, {loc("rpdfTotalAmount"), amountText(total), {}}}};
    return standardPage(headerBlock(heading), periodBox(period.from, period.to, theme), table(cols, std::move(cells), look, theme),
                        spreadSummaryBox(summary, theme));
}

std::vector<BlockPtr> expenseTransactionReportPage(const PageHeading& heading, const Period& period,
                                                   const std::vector<ExpanseTransactionReportRow>& rows)
{
    const ReportTheme& theme = heading.theme;
    if (rows.empty())
        return standardPage(headerBlock(heading), periodBox(period.from, period.to, theme), emptyBox(loc("rpd2NoExpenseTransactionData")),
                            pdfkit::empty());
    const Align L = Align::Left, C = Align::Center, R = Align::Right;
    const std::vector<ColumnSpec> cols = {{loc("rpdfColSrNo"), 0.8, L, C},          {loc("rpdfColDate"), 1.5, C, C},
                                          {loc("rpd2ColRefNo"), 1.5, C, C},         {loc("rpdfColPartyName"), 2.0, L, L},
                                          {loc("rpd2ColCategory"), 1.5, L, L},      {loc("rpdfColTotalAmount"), 1.5, R, R},
                                          {loc("rpd2ColPaymentType"), 1.5, C, C},   {loc("rpd2ColPaidAmount"), 1.5, R, R},
                                          {loc("rpd2ColBalanceAmount"), 1.5, R, R}};
    const TableLook look = expenseLook();
    std::vector<CellRow> cells;
    cells.reserve(rows.size());
    double total = 0, paid = 0, balance = 0;
    int serial = 0;
    for (const ExpanseTransactionReportRow& r : rows) {
        // The ninth text is left empty because the balance cell is put in below with a colour of
        // its own.
        CellRow row = textRow(cols,
                              {QString::number(++serial), dateText(r.date), r.refNo, r.partyName, r.categoryName, amountText(r.totalAmount),
                               r.paymentType, amountText(r.paidAmount), QString()},
                              look.cells);
        // Index 8 is the balance column of cols: moving or inserting a column before it means
        // changing this number too. The right alignment is given by hand, as this cell is not
        // built from its column spec.
        row[8] = cell(amountText(r.balanceAmount), look.cells.bodySize, false, Align::Right, look.cells, balanceColor(r.balanceAmount));
        cells.push_back(std::move(row));
        total += r.totalAmount;
        paid += r.paidAmount;
        balance += r.balanceAmount;
    }
    // The colour of the total balance is judged on the sum, not on the rows. Balances of 100 and
    // -150 add up to -50, which prints dark although the first row is red.
    SpreadSummary summary;
    summary.rows = {{{loc("rpd2TotalTransactions"), QString::number(rows.size()), {}},
                     {loc("rpdfTotalAmount"), amountText(total), {}},
                     {loc("rpd2TotalPaid"), amountText(paid), {}},
                     {loc("rpd2TotalBalance"), amountText(balance), balanceColor(balance)}}};
    return standardPage(headerBlock(heading), periodBox(period.from, period.to, theme), table(cols, std::move(cells), look, theme),
                        spreadSummaryBox(summary, theme));
}

} // namespace report_pdf
