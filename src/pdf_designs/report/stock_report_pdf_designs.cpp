#include "pdf_designs/report/stock_report_pdf_designs.h"

#include "generated/app_localizations.h"
#include "utils/decimal_text.h"


namespace report_pdf {

using pdfkit::Align;
using pdfkit::BlockPtr;

namespace {

QString fixed1(double value)
{
    return QString::number(value, 'f', 1);
}

// The item's name over its description (grey, at most ten lines); the name alone without one.
BlockPtr itemCell(const QString& name, const QString& description)
{
    std::vector<BlockPtr> lines{pdfkit::text(name, textStyle(10, false, darkText()))};
    if (!description.isEmpty()) {
        lines.push_back(pdfkit::space(2));
        lines.push_back(pdfkit::text(description, textStyle(8, false, greyText()), Align::Left, 10));
    }
    auto b = pdfkit::box(pdfkit::column(std::move(lines)));
    b->padding(8, 6, 8, 6).childVAlign(pdfkit::VAlign::Center);
    b->name = QStringLiteral("itemCell");
    return b;
}

// A centred figure: the grey label over the bold value.
BlockPtr centredItem(const SummaryItem& item)
{
    auto one = pdfkit::column({pdfkit::text(item.label, textStyle(10, false, greyText()), Align::Center), pdfkit::space(4, 0),
                               pdfkit::text(item.value, textStyle(12, true, item.valueColor.isValid() ? item.valueColor : darkText()),
                                            Align::Center)},
                              0, Align::Center);
    one->name = QStringLiteral("summaryItem");
    return one;
}

// The figures in one row with the free space spread evenly before, between and after them.
BlockPtr evenRow(const std::vector<SummaryItem>& items)
{
    std::vector<pdfkit::RowBlock::Item> out{{pdfkit::space(0), 1, -1}};
    for (const SummaryItem& item : items) {
        out.push_back({centredItem(item), 0, -1});
        out.push_back({pdfkit::space(0), 1, -1});
    }
    auto row = std::make_shared<pdfkit::RowBlock>(std::move(out), 0, pdfkit::VAlign::Center);
    row->name = QStringLiteral("summaryItems");
    return row;
}

// The standard summary frame around "Total Summary" and one evenly spread row of figures.
BlockPtr spreadSummary(const std::vector<SummaryItem>& items, const ReportTheme& theme)
{
    SummaryLook look;
    look.padding = 12;
    return summaryFrame(pdfkit::column({pdfkit::text(loc("rpdfTotalSummary"), textStyle(14, true, darkText())), pdfkit::space(8), evenRow(items)}),
                        look, theme);
}

QColor signColour(double value)
{
    return value < 0 ? red() : green();
}

// --- low stock -------------------------------------------------------------------------------

constexpr size_t kLowStockGroup = 25;

std::vector<ColumnSpec> lowStockColumns()
{
    const Align L = Align::Left, C = Align::Center, R = Align::Right;
    return {{loc("rpdfColSrNo"), 0.6, L, C},           {loc("rpdfColItemName"), 2.0, L, L},     {loc("rpspColCategory"), 1.5, L, L},
            {loc("rpspColCurrentStock"), 1.2, L, C},   {loc("rpspColMinStock"), 1.2, L, C},     {loc("rpspColShortage"), 1.0, L, C},
            {loc("rpspColUnit"), 0.8, L, C},           {loc("rpspColLastPurchaseRate"), 1.3, L, R},
            {loc("rpspColLastPurchaseDate"), 1.3, L, C}};
}

BlockPtr lowStockSummary(const std::vector<LowStockReportRow>& rows, const ReportTheme& theme)
{
    double current = 0, minimum = 0, shortage = 0;
    for (const LowStockReportRow& r : rows) {
        current += r.currentStock;
        minimum += r.minStockLevel;
        shortage += r.shortage;
    }
    auto item = [](const QString& label, const QString& value, QColor colour) {
        auto one = pdfkit::column({pdfkit::text(label, textStyle(10, false, greyText())), pdfkit::space(4, 0),
                                   pdfkit::text(value, textStyle(12, true, colour))});
        one->name = QStringLiteral("summaryItem");
        return one;
    };
    auto figures = std::make_shared<pdfkit::RowBlock>(
        std::vector<pdfkit::RowBlock::Item>{{item(loc("rpspTotalCurrentStock"), fixed2(current), darkText()), 0, -1},
                                            {pdfkit::space(0), 1, -1},
                                            {item(loc("rpspTotalMinStock"), fixed2(minimum), darkText()), 0, -1},
                                            {pdfkit::space(0), 1, -1},
                                            {item(loc("rpspTotalShortage"), fixed2(shortage), red()), 0, -1}},
        0, pdfkit::VAlign::Center);
    figures->name = QStringLiteral("summaryItems");
    auto divider = pdfkit::box(pdfkit::rule(1, lineColor()));
    divider->padding(0, 7.5, 0, 7.5);
    auto count = std::make_shared<pdfkit::RowBlock>(
        std::vector<pdfkit::RowBlock::Item>{{pdfkit::text(loc("rpspTotalItemsBelowStock"), textStyle(14, true, theme.primary)), 1, -1},
                                            {pdfkit::named(pdfkit::text(QString::number(rows.size()), textStyle(16, true, theme.primary), Align::Right),
                                                           QStringLiteral("itemCount")),
                                             0, -1}},
        0, pdfkit::VAlign::Center);
    auto b = pdfkit::box(pdfkit::column({pdfkit::text(loc("rpdfSummary"), textStyle(12, true, darkText())), pdfkit::space(4), figures, divider, count}));
    b->padding(6).fill(theme.light).border(pdfkit::Borders::all(1, lineColor())).radius(4);
    b->name = QStringLiteral("summary");
    return b;
}

// The stock tables' look: 11 pt titles and 10 pt rows in cells padded by 8 pt.
TableLook stockLook()
{
    TableLook look;
    look.cells.headerSize = 11;
    look.cells.bodySize = 10;
    look.cells.padX = look.cells.padY = 8;
    return look;
}

} // namespace

QString shortestQuantity(double value)
{
    return shortestDecimalText(value);
}

std::vector<BlockPtr> stockSummaryReportPage(const PageHeading& heading, const Period&, const std::vector<StockSummaryReport>& rows)
{
    const Align C = Align::Center;
    std::vector<ColumnSpec> columns = {{loc("rpspColSlNo"), 1, C, C},          {loc("rpspColItemNameLower"), 3, C, Align::Left},
                                       {loc("rpspColSalePrice"), 2, C, C},     {loc("rpspColPurchasePrice"), 2, C, C},
                                       {loc("rpspColStockQuantity"), 2, C, C}, {loc("rpspColStockValue"), 2, C, C}};
    columns[0].fixed = 40;
    const TableLook look = stockLook();
    std::vector<CellRow> cells;
    cells.reserve(rows.size());
    double quantity = 0, value = 0;
    int n = 0;
    for (const StockSummaryReport& r : rows) {
        CellRow row = textRow(columns,
                              {QString::number(++n), QString(), amountText(r.salePrice), amountText(r.purchasePrice),
                               shortestQuantity(r.currentStock), amountText(r.stockValue)},
                              look.cells);
        row[1] = itemCell(r.itemName, r.description);
        cells.push_back(std::move(row));
        quantity += r.currentStock;
        value += r.stockValue;
    }
    auto stock = table(columns, std::move(cells), look, heading.theme);
    // The total line: a table of its own, one row in the header's style.
    std::vector<ColumnSpec> totals = columns;
    const QStringList totalTexts = {QString(), loc("rpdfTotal"), QString(), QString(), shortestQuantity(quantity), amountText(value)};
    for (size_t i = 0; i < totals.size(); ++i) {
        totals[i].header = totalTexts[qsizetype(i)];
        totals[i].headerAlign = C;
    }
    auto totalLine = table(totals, {}, look, heading.theme);
    totalLine->name = QStringLiteral("totalLine");
    return {headerBlock(heading), pdfkit::space(15), stock, pdfkit::space(15), totalLine};
}

std::vector<BlockPtr> stockDetailReportPage(const PageHeading& heading, const Period& period, const std::vector<ItemStockSummary>& rows)
{
    const ReportTheme& theme = heading.theme;
    if (rows.empty())
        return standardPage(headerBlock(heading), periodBox(period.from, period.to, theme), emptyBox(loc("rpspNoStockData")), pdfkit::empty());
    const Align L = Align::Left, C = Align::Center;
    const std::vector<ColumnSpec> columns = {{loc("rpdfColItemName"), 2.5, L, L},
                                             {loc("rpspColOpeningQuantity"), 1.5, C, C},
                                             {loc("rpspColQuantityIn"), 1.5, C, C},
                                             {loc("rpspColQuantityOut"), 1.5, C, C},
                                             {loc("rpspColClosingQuantity"), 1.5, C, C}};
    const TableLook look = stockLook();
    std::vector<CellRow> cells;
    cells.reserve(rows.size());
    double opening = 0, in = 0, out = 0, closing = 0;
    for (const ItemStockSummary& r : rows) {
        CellRow row = textRow(columns, {QString(), fixed1(r.beginningQuantity), fixed1(r.quantityIn), fixed1(r.quantityOut), QString()},
                              look.cells);
        row[0] = itemCell(r.itemName, r.description);
        row[4] = cell(fixed1(r.closingQuantity), look.cells.bodySize, false, C, look.cells, signColour(r.closingQuantity));
        cells.push_back(std::move(row));
        opening += r.beginningQuantity;
        in += r.quantityIn;
        out += r.quantityOut;
        closing += r.closingQuantity;
    }
    auto summary = spreadSummary({{loc("rpspTotalItems"), QString::number(rows.size()), {}},
                                  {loc("rpspColOpeningQuantity"), fixed1(opening), {}},
                                  {loc("rpspColQuantityIn"), fixed1(in), green()},
                                  {loc("rpspColQuantityOut"), fixed1(out), red()},
                                  {loc("rpspColClosingQuantity"), fixed1(closing), signColour(closing)}},
                                 theme);
    return standardPage(headerBlock(heading), periodBox(period.from, period.to, theme), table(columns, std::move(cells), look, theme),
                        summary);
}

std::vector<BlockPtr> lowStockReportPage(const PageHeading& heading, const Period& period, const std::vector<LowStockReportRow>& rows)
{
    const ReportTheme& theme = heading.theme;
    PageHeading badge = heading;
    badge.badgePaddingY = 10;
    // The period box of this report: full light fill, a 1-point frame, smaller texts.
    auto information = pdfkit::box(pdfkit::column(
        {pdfkit::text(loc("rpdfReportInformation"), textStyle(12, true, darkText())), pdfkit::space(6),
         pdfkit::text(locFormat("rpdfDuration", {period.from ? dateText(*period.from) : QString(), period.to ? dateText(*period.to) : QString()}),
                      textStyle(10, false, darkText()))}));
    information->padding(10).fill(theme.light).border(pdfkit::Borders::all(1, lineColor())).radius(4);
    information->name = QStringLiteral("reportInformation");

    std::vector<BlockPtr> out{headerBlock(badge), pdfkit::space(15), information, pdfkit::space(15)};
    if (rows.empty()) {
        auto empty = pdfkit::box(pdfkit::text(loc("rpspNoLowStock"), textStyle(12, false, greyText()), Align::Center));
        empty->padding(20).border(pdfkit::Borders::all(1, lineColor())).radius(4);
        empty->name = QStringLiteral("emptyData");
        out.push_back(empty);
    } else {
        const auto columns = lowStockColumns();
        TableLook look;
        for (size_t start = 0; start < rows.size(); start += kLowStockGroup) {
            if (start > 0)
                out.push_back(pdfkit::space(20));
            std::vector<CellRow> cells;
            for (size_t i = start; i < std::min(rows.size(), start + kLowStockGroup); ++i) {
                const LowStockReportRow& r = rows[i];
                CellRow row = textRow(columns,
                                      {QString::number(r.srNo), r.itemName, r.category, QString(), fixed2(r.minStockLevel), QString(), r.unit,
                                       amountText(r.lastPurchaseRate),
                                       r.lastPurchaseDate ? dateText(*r.lastPurchaseDate) : QStringLiteral("N/A")},
                                      look.cells);
                row[3] = cell(fixed2(r.currentStock), look.cells.bodySize, false, Align::Center, look.cells,
                              r.currentStock <= 0 ? red() : darkText());
                row[5] = cell(fixed2(r.shortage), look.cells.bodySize, false, Align::Center, look.cells, red());
                cells.push_back(std::move(row));
            }
            auto group = table(columns, std::move(cells), look, theme);
            group->name = QStringLiteral("lowStockGroup");
            out.push_back(group);
        }
    }
    out.push_back(pdfkit::space(15));
    out.push_back(lowStockSummary(rows, theme));
    return out;
}

std::vector<BlockPtr> todaysStockReportPage(const PageHeading& heading, const Period& period, const std::vector<TodaysStockReportRow>& rows)
{
    const ReportTheme& theme = heading.theme;
    auto information = informationBox(locFormat("rpdfDateLine", {period.from ? dateText(*period.from) : QString()}), theme);
    if (rows.empty())
        return standardPage(headerBlock(heading), information, emptyBox(loc("rpspNoTodaysStock")), pdfkit::empty());
    const Align L = Align::Left, C = Align::Center;
    const std::vector<ColumnSpec> columns = {{loc("rpdfColSrNo"), 0.6, C, C},          {loc("rpdfColItemName"), 2.5, L, L},
                                             {loc("rpspColOpeningBalance"), 1.5, C, C}, {loc("rpspColPurchaseQty"), 1.3, C, C},
                                             {loc("rpspColSaleQty"), 1.3, C, C},        {loc("rpspColClosingBalance"), 1.5, C, C}};
    const TableLook look = stockLook();
    std::vector<CellRow> cells;
    double opening = 0, purchased = 0, sold = 0, closing = 0;
    for (const TodaysStockReportRow& r : rows) {
        CellRow row = textRow(columns, {QString::number(r.srNo), QString(), fixed2(r.openingBalance)}, look.cells);
        QStringList detail;
        if (!r.category.isEmpty() && r.category != QStringLiteral("-"))
            detail << r.category;
        if (!r.unit.isEmpty())
            detail << r.unit;
        row[1] = itemCell(r.itemName, detail.join(QStringLiteral(" | ")));
        row[3] = cell(fixed2(r.purchaseQuantity), 10, false, C, look.cells, green());
        row[4] = cell(fixed2(r.saleQuantity), 10, false, C, look.cells, red());
        row[5] = cell(fixed2(r.closingBalance()), 10, false, C, look.cells, r.closingBalance() < 0 ? red() : darkText());
        cells.push_back(std::move(row));
        opening += r.openingBalance;
        purchased += r.purchaseQuantity;
        sold += r.saleQuantity;
        closing += r.closingBalance();
    }
    auto summary = spreadSummary({{loc("rpspTotalItems"), QString::number(rows.size()), {}},
                                  {loc("rpspColOpeningBalance"), fixed2(opening), {}},
                                  {loc("rpspColPurchaseQty"), fixed2(purchased), green()},
                                  {loc("rpspColSaleQty"), fixed2(sold), red()},
                                  {loc("rpspColClosingBalance"), fixed2(closing), closing < 0 ? red() : darkText()}},
                                 theme);
    return standardPage(headerBlock(heading), information, table(columns, std::move(cells), look, theme), summary);
}

std::vector<BlockPtr> itemDetailReportPage(const PageHeading& heading, const Period& period, const ItemDetailPdfInput& input)
{
    std::vector<BlockPtr> out{
        headerBlock(heading), pdfkit::space(10),
        pdfkit::named(pdfkit::text(loc("rpspItemNameLabel") + input.itemName, textStyle(11, true, darkText())), QStringLiteral("itemLine")),
        pdfkit::space(10),
        pdfkit::named(pdfkit::text(locFormat("rpdfDuration", {period.from ? dateText(*period.from) : QString(),
                                                                period.to ? dateText(*period.to) : QString()}),
                                   textStyle(11, true, darkText())),
                      QStringLiteral("periodLine")),
        pdfkit::space(10)};
    if (input.rows.empty()) {
        out.push_back(emptyMessage(pdfkit::text(loc("rpspNoItemTransactions"), textStyle(12, false, greyText()), Align::Center)));
        return out;
    }
    const Align C = Align::Center;
    const std::vector<ColumnSpec> columns = {{loc("rpdfColDate"), 1.5, C, C},
                                             {loc("rpspColSaleQuantity"), 1.2, C, C},
                                             {loc("rpspColPurchaseQuantity"), 1.2, C, C},
                                             {loc("rpspColAdjustmentQuantity"), 1.2, C, C},
                                             {loc("rpspColClosingQuantityLower"), 1.2, C, C}};
    const TableLook look = runningTableLook(10, 9);
    std::vector<CellRow> cells;
    cells.reserve(input.rows.size());
    for (const ItemDailyTransactionReport& r : input.rows)
        cells.push_back(textRow(columns,
                                {dateText(QDateTime(r.date, QTime(0, 0))), shortestQuantity(r.saleQuantity), shortestQuantity(r.purchaseQuantity),
                                 shortestQuantity(r.adjustmentQuantity), shortestQuantity(r.closingQuantity)},
                                look.cells));
    out.push_back(table(columns, std::move(cells), look, heading.theme));
    return out;
}

} // namespace report_pdf
