/*
 * Turns the item rows into one profit and loss page. A single pass over the rows both builds the
 * table cells and adds up the five totals, so table and summary come from the same figures. The
 * sign of the summed profit then picks the label and colour of the last summary line. Without rows
 * the page keeps its header and period box and shows a notice in place of the table.
 */
#include "pdf_designs/report/product_pl_report_pdf_design.h"

#include "generated/app_localizations.h"

#include <cmath>

namespace report_pdf {

using pdfkit::Align;
using pdfkit::BlockPtr;

namespace {

// Used for the profit cell of a row only; the net line of the summary takes its colours from
// green() and red().
QColor profitGreen() { return QColor::fromRgb(0x2E, 0x7D, 0x32); }
QColor lossRed() { return QColor::fromRgb(0xC6, 0x28, 0x28); }

// The order here is the order of the texts in productPLReportPage, which also reaches the profit
// column by its index 9.
std::vector<ColumnSpec> columns()
{
    const Align L = Align::Left, C = Align::Center, R = Align::Right;
    return {{loc("rpd2ColSrNoDot"), 0.4, L, C},          {loc("rpdfColItemName"), 2.0, L, L},
            {loc("rpdfColQty"), 0.7, R, R},              {loc("rpd2ColPurchaseCost"), 1.0, R, R},
            {loc("rpdfColDiscount"), 0.8, R, R},   {loc("rpd2ColTotalTaxTwo"), 0.8, R, R},
            {loc("rpd2ColTotalCost"), 1.0, R, R},  {loc("rpd2ColSaleAmount"), 1.0, R, R},
            {loc("rpd2ColSaleQty"), 0.7, R, R},          {loc("rpd2ColNetProfitLoss"), 1.0, R, R}};
}

} // namespace

QString plQuantityText(double value)
{
    // A zero remainder means a whole number, negative ones included: -3 gives "-3", while 12.5
    // goes on to fixed2. The inner test swaps a negative zero for a plain one, which would
    // otherwise print as "-0".
    if (std::fmod(value, 1.0) == 0.0)
        return QString::number(value == 0.0 ? 0.0 : value, 'f', 0);
    return fixed2(value);
}

std::vector<BlockPtr> productPLReportPage(const PageHeading& given, const Period& period, const std::vector<ProductPLReportRow>& rows)
{
    PageHeading heading = given;
    // The caller's heading is const, so the gap is set on a copy; theme below refers to that copy,
    // which lives until the page is returned.
    heading.badgeGap = 16;
    const ReportTheme& theme = heading.theme;
    if (rows.empty())
        return standardPage(headerBlock(heading), periodBox(period.from, period.to, theme), emptyBox(loc("rpd2NoData")), pdfkit::empty());
    const auto cols = columns();
    TableLook look;
    look.cells.headerSize = 8;
    look.cells.bodySize = 7;
    look.keepWords = true;
    std::vector<CellRow> cells;
    cells.reserve(rows.size());
    double cost = 0, discount = 0, tax = 0, sale = 0, profit = 0;
    int serial = 0;
    for (const ProductPLReportRow& r : rows) {
        CellRow row = textRow(cols,
                              {QString::number(++serial), r.itemName, plQuantityText(r.currentStock), amountText(r.purchaseCost),
                               amountText(r.discount), amountText(r.totalTax), amountText(r.purchaseCost), amountText(r.saleAmount),
                               plQuantityText(r.saleQuantity), QString()},
                              look.cells);
        // textRow takes no colour per cell, so the profit column gets an empty text first and is
        // replaced here. A profit of exactly 0 counts as a gain and is green.
        row[9] = cell(amountText(r.netProfit), look.cells.bodySize, false, Align::Right, look.cells,
                      r.netProfit >= 0 ? profitGreen() : lossRed());
        cells.push_back(std::move(row));
        cost += r.purchaseCost;
        discount += r.discount;
        tax += r.totalTax;
        sale += r.saleAmount;
        profit += r.netProfit;
    }
    // The label says profit or loss, so the amount is shown without its sign: rows of 150 and -200
    // sum to -50, which prints as a net loss of 50 in red.
    const bool gain = profit >= 0;
    auto summary = summaryBox({{loc("rpd2TotalPurchaseCost"), amountText(cost), {}},
                               {loc("rpdfTotalDiscount"), amountText(discount), {}},
                               {loc("rpd2TotalTaxes"), amountText(tax), {}},
                               {loc("rpd2TotalSaleValue"), amountText(sale), {}},
                               {loc(gain ? "rpd2NetProfit" : "rpd2NetLoss"), amountText(std::abs(profit)), gain ? green() : red()}},
                              SummaryLook{}, theme);
    return standardPage(headerBlock(heading), periodBox(period.from, period.to, theme), table(cols, std::move(cells), look, theme), summary);
}

} // namespace report_pdf
