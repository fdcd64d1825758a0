/*
 * Lays out five stock reports, as CSV text and as a worksheet, into a `CsvText` or `Sheet` the
 * caller hands in. Four of them rest on column lists that pair a title, kind and alignment with a
 * getter, so headings, cells and sums are read from one list. The profit report has no such list
 * and places its ten fields by hand through `moneyOf`. A worksheet grows from the top down:
 * company lines, heading row, items, then a total or message on the next row the items leave, with
 * fonts and widths set after the cells are in. Several places name columns by number, so a change
 * to a list must be followed through to them.
 */
#include "sheet_designs/report/stock_sheet_designs.h"

#include "sheet_designs/report/sheet_table.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace report_sheets {

namespace {

// The getter is left empty, so the `position` flag has to be set: the number comes from the item's
// place in the list, not from the row.
template <typename Row>
SheetColumn<Row> positionColumn(const char* title)
{
    auto c = figureColumn<Row>(title, Figure::count, HAlign::centre, {});
    c.position = true;
    return c;
}

// The order is relied on by `stockSummarySheet`, which drops the first column, renames the other
// five by index and totals the last two. The list is built on the first call and shared by
// reference, so a caller that wants changes takes a copy.
const std::vector<SheetColumn<StockSummaryReport>>& summaryColumns()
{
    using R = StockSummaryReport;
    static const std::vector<SheetColumn<R>> columns = {
        positionColumn<R>("Sl No."),
        textColumn<R>("Item name", HAlign::left, [](const R& r) { return r.itemName; }),
        figureColumn<R>("Sale price", Figure::amount, HAlign::right, [](const R& r) { return r.salePrice; }),
        figureColumn<R>("Purchase price", Figure::amount, HAlign::right, [](const R& r) { return r.purchasePrice; }),
        figureColumn<R>("Stock quantity", Figure::exactQuantity, HAlign::right, [](const R& r) { return r.currentStock; }, true),
        figureColumn<R>("Stock value", Figure::amount, HAlign::right, [](const R& r) { return r.stockValue; }, true),
    };
    return columns;
}

// Makes a quantity column from a pointer to a field. The pointer is captured by value, so the
// column stays usable after this call returns. A caller passes false for `summed` where a sum is
// not wanted, as Min Stock does.
template <typename Row>
SheetColumn<Row> quantity(const char* title, double Row::*field, bool summed = true)
{
    return figureColumn<Row>(title, Figure::quantity, HAlign::right, [field](const Row& r) { return r.*field; }, summed);
}

// Twelve columns, against six on the worksheet. Item Code is read from `serialNo`, and an item
// without a category shows "-". The two prices carry no summed flag, while Stock Value does.
const std::vector<SheetColumn<ItemStockSummary>>& detailCsvColumns()
{
    using R = ItemStockSummary;
    static const std::vector<SheetColumn<R>> columns = {
        positionColumn<R>("Sr No"),
        textColumn<R>("Item Code", HAlign::left, [](const R& r) { return r.serialNo; }),
        textColumn<R>("Item Name", HAlign::left, [](const R& r) { return r.itemName; }),
        textColumn<R>("Category", HAlign::left, [](const R& r) { return r.categoryName.value_or(QStringLiteral("-")); }),
        quantity<R>("Beginning Qty", &R::beginningQuantity),
        quantity<R>("Qty In", &R::quantityIn),
        quantity<R>("Qty Out", &R::quantityOut),
        quantity<R>("Closing Qty", &R::closingQuantity),
        figureColumn<R>("Purchase Price", Figure::amount, HAlign::right, [](const R& r) { return r.purchasePrice; }),
        figureColumn<R>("Sale Price", Figure::amount, HAlign::right, [](const R& r) { return r.salePrice; }),
        figureColumn<R>("Stock Value", Figure::amount, HAlign::right, [](const R& r) { return r.stockValue; }, true),
        quantity<R>("Min Stock", &R::minStock, false),
    };
    return columns;
}

// Six columns, which the six widths in `stockDetailSheet` must match in number and order.
const std::vector<SheetColumn<ItemStockSummary>>& detailSheetColumns()
{
    using R = ItemStockSummary;
    static const std::vector<SheetColumn<R>> columns = {
        positionColumn<R>("SL No."),
        textColumn<R>("Item Name", HAlign::left, [](const R& r) { return r.itemName; }),
        quantity<R>("Opening Quantity", &R::beginningQuantity),
        quantity<R>("Quantity In", &R::quantityIn),
        quantity<R>("Quantity Out", &R::quantityOut),
        quantity<R>("Closing Quantity", &R::closingQuantity),
    };
    return columns;
}

// `lowStockCsv` and `lowStockSheet` both pick sums 3, 4 and 5 (Current Stock, Min Stock Level,
// Shortage) by index, so a column put in before them means changing both. The number shown is the
// row's own `srNo`, not its place in the list. `HAlign::none` makes the worksheet skip its
// alignment step for that column.
const std::vector<SheetColumn<LowStockReportRow>>& lowStockColumns()
{
    using R = LowStockReportRow;
    // The lambda is called on the spot, so the list is built once, on the first call, and stays
    // const.
    static const std::vector<SheetColumn<R>> columns = [] {
        auto lastRate = figureColumn<R>("Last Purchase Rate", Figure::amount, HAlign::right, [](const R& r) { return r.lastPurchaseRate; });
        return std::vector<SheetColumn<R>>{
            figureColumn<R>("Sr No", Figure::count, HAlign::centre, [](const R& r) { return double(r.srNo); }),
            textColumn<R>("Item Name", HAlign::none, [](const R& r) { return r.itemName; }),
            textColumn<R>("Category", HAlign::none, [](const R& r) { return r.category; }),
            figureColumn<R>("Current Stock", Figure::quantity, HAlign::centre, [](const R& r) { return r.currentStock; }, true),
            figureColumn<R>("Min Stock Level", Figure::quantity, HAlign::centre, [](const R& r) { return r.minStockLevel; }, true),
            figureColumn<R>("Shortage", Figure::quantity, HAlign::centre, [](const R& r) { return r.shortage; }, true),
            textColumn<R>("Unit", HAlign::centre, [](const R& r) { return r.unit; }),
            lastRate,
            dateColumn<R>("Last Purchase Date", [](const R& r) { return r.lastPurchaseDate; }, [](const R&) { return QStringLiteral("N/A"); }),
        };
    }();
    return columns;
}

// Takes a function where `quantity` takes a field pointer, because the closing balance is a method
// call. `Row` must be named by the caller, since the compiler can't deduce it from a lambda.
template <typename Row>
SheetColumn<Row> todaysQuantity(const char* title, std::function<double(const Row&)> value)
{
    return figureColumn<Row>(title, Figure::quantity, HAlign::right, std::move(value), true);
}

// Built anew for each call because the two forms differ: the CSV has nine columns, the worksheet
// seven, without Item Code and Unit. The first three worksheet columns are text or numbering and
// the four quantities follow, which `todaysStockSheet` relies on when it aligns its total row.
std::vector<SheetColumn<TodaysStockReportRow>> todaysColumns(bool worksheet)
{
    using R = TodaysStockReportRow;
    std::vector<SheetColumn<R>> c;
    c.push_back(figureColumn<R>(worksheet ? "SL No." : "Sr No", Figure::count, HAlign::centre, [](const R& r) { return double(r.srNo); }));
    if (!worksheet)
        c.push_back(textColumn<R>("Item Code", HAlign::left, [](const R& r) { return r.itemCode; }));
    if (worksheet)
        c.push_back(textColumn<R>("Item Name", HAlign::left, [](const R& r) {
            // The worksheet has no Unit column, so the unit joins the name: Rice with unit kg
            // reads "Rice (kg)". An empty unit leaves the bare name, without empty brackets.
            return r.unit.isEmpty() ? r.itemName : r.itemName + QStringLiteral(" (") + r.unit + QLatin1Char(')');
        }));
    else
        c.push_back(textColumn<R>("Item Name", HAlign::left, [](const R& r) { return r.itemName; }));
    c.push_back(textColumn<R>("Category", HAlign::left, [](const R& r) { return r.category; }));
    if (!worksheet)
        c.push_back(textColumn<R>("Unit", HAlign::left, [](const R& r) { return r.unit; }));
    c.push_back(todaysQuantity<R>("Opening Balance", [](const R& r) { return r.openingBalance; }));
    c.push_back(todaysQuantity<R>("Purchase Qty", [](const R& r) { return r.purchaseQuantity; }));
    c.push_back(todaysQuantity<R>("Sale Qty", [](const R& r) { return r.saleQuantity; }));
    c.push_back(todaysQuantity<R>("Closing Balance", [](const R& r) { return r.closingBalance(); }));
    return c;
}

// Reads `from` alone; the context's `to` plays no part in a one-day report.
QString dayLine(const sheets::SheetContext& context)
{
    return QStringLiteral("Date: ") + sheets::dateText(context.from);
}

// 12 as 12, 12.5 as 12.50.
QString wholeOrTwo(double value)
{
    // Infinity reads "NaN" here as well. Without this test fmod would give NaN for it, and the
    // text would come out as "inf".
    if (!std::isfinite(value))
        return QStringLiteral("NaN");
    // The test looks at the value before rounding, so 12.001 is not whole and reads 12.00, while
    // 12 reads 12. Negative whole numbers pass too: -3 reads -3.
    return std::fmod(value, 1.0) == 0.0 ? QString::number(qint64(value)) : QString::number(value, 'f', 2);
}

// Headings for both forms of the profit report. Their order must agree with the fields
// `productPLCsv` lists and with the column numbers in `productPLSheet`.
const QStringList kProfitTitles = {QStringLiteral("Sr No"),      QStringLiteral("Item Name"),   QStringLiteral("Qty"),
                                   QStringLiteral("Purchase Cost"), QStringLiteral("Discount"), QStringLiteral("Total Tax"),
                                   QStringLiteral("Total Cost"), QStringLiteral("Sale Amount"), QStringLiteral("Sale Qty"),
                                   QStringLiteral("Net Profit/Loss")};

// The money columns (4 to 8, 10) of a row; Total Cost repeats the purchase cost.
std::array<double, 6> moneyOf(const ProductPLReportRow& r)
{
    // Indexes 0 to 4 belong to columns 4 to 8 and index 5 to column 10. Column 9, between them, is
    // the sale quantity, which the callers write themselves.
    return {r.purchaseCost, r.discount, r.totalTax, r.purchaseCost, r.saleAmount, r.netProfit};
}

// Zero counts as no loss and is green. A NaN fails the comparison and turns red.
void colourBySign(Style& s, double value)
{
    s.fontColour = value >= 0 ? QStringLiteral("#1B5E20") : QStringLiteral("#B71C1C");
}

// A missing text becomes an empty one, so a label in front of it still stands.
QString known(const std::optional<QString>& text)
{
    return text ? *text : QString();
}

} // namespace

void stockSummaryCsv(const sheets::SheetContext& context, const std::vector<StockSummaryReport>& rows, sheets::CsvText& out)
{
    // The summary is of today: no period and no generated-on line.
    sheets::csvCompanyLines(out, context, context.company.businessName);
    out.line(QStringLiteral("Stock Summary Report"));
    out.emptyLine();
    csvTable(out, summaryColumns(), rows, 1, QStringLiteral("No stock summary data available."));
}

// Writes its own top, with fixed rows: company name in 1, contact in 2, a blank 3, headings in 4
// and items from 5. The total row stands even when there are no items.
void stockSummarySheet(const sheets::SheetContext& context, const std::vector<StockSummaryReport>& rows, Sheet& sheet)
{
    // The worksheet leaves the place in the list out.
    std::vector<SheetColumn<StockSummaryReport>> columns(summaryColumns().begin() + 1, summaryColumns().end());
    // These titles go on the local copy, so the CSV keeps its own wording. With the position
    // column gone, index 0 is the item name and index 4 the stock value.
    columns[0].title = QStringLiteral("Item Name");
    columns[1].title = QStringLiteral("Sale Price");
    columns[2].title = QStringLiteral("Purchase Price");
    columns[3].title = QStringLiteral("Item Stock quantity");
    columns[4].title = QStringLiteral("Item Stock Value");
    const int n = int(columns.size());
    sheet.name = QStringLiteral("Stock Summary Report");
    const CompanyModel& c = context.company;
    sheet.setText(1, 1, c.businessName);
    sheet.merge(1, 1, 1, n);
    sheet.style(1, 1, [](Style& s) {
        s.size = 16;
        s.bold = true;
        s.align = HAlign::centre;
    });
    // A fixed locale keeps the month name and AM/PM in English whatever the machine's settings.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Column 6 is one past the five-column table, so the stamp sits beside the merged company name
    // instead of under it. A time of 14:30 reads 02:30 PM.
    sheet.setText(1, 6, QStringLiteral("Generated on ") + english.toString(context.now.date(), QStringLiteral("MMM dd,yyyy"))
                            + QStringLiteral(" at ") + english.toString(context.now.time(), QStringLiteral("hh:mm AP")));
    sheet.style(1, 6, [](Style& s) {
        s.size = 10;
        s.align = HAlign::right;
    });
    QString contact = QStringLiteral("Phone no.: ") + known(c.phoneNo);
    // The phone label is written with or without a number; the email label is added when an email
    // is set.
    if (c.email)
        contact += QStringLiteral(" Email: ") + *c.email;
    sheet.setText(2, 1, contact);
    sheet.merge(2, 1, 2, n);
    sheet.style(2, 1, [](Style& s) {
        s.size = 12;
        s.align = HAlign::centre;
    });
    sheet.setText(3, 1, QString());
    xlsxHeaderRowOf(sheet, 4, columns);
    sheet.styleRange(4, 1, 4, n, [](Style& s) {
        s.fill = QStringLiteral("#F0F0F0");
        s.size = 11;
    });
    // Gives the row after the last item: three items fill rows 5 to 7 and `total` is 8. With no
    // items it is 5, and the test below keeps the size from being set on a range that runs
    // backwards from 5 to 4.
    const int total = sheetRows(sheet, 5, columns, rows);
    if (total > 5)
        sheet.styleRange(5, 1, total - 1, n, [](Style& s) { s.size = 10; });
    const std::vector<double> sums = sumsOf(columns, rows);
    sheet.setText(total, 1, QStringLiteral("Total"));
    // The label covers the name and the two prices, which get no total.
    sheet.merge(total, 1, total, 3);
    sheet.style(total, 1, [](Style& s) { s.align = HAlign::centre; });
    // Sheet columns count from 1 and sums from 0, so column 4 takes `sums[3]`, the stock quantity,
    // and column 5 takes `sums[4]`, the stock value. The number format follows the column's kind.
    for (int col : {4, 5}) {
        sheet.setNumber(total, col, sums[std::size_t(col - 1)]);
        const QString format = formatOf(columns[std::size_t(col - 1)].kind, {});
        sheet.style(total, col, [&format](Style& s) {
            s.numberFormat = format;
            s.align = HAlign::right;
        });
    }
    // Sets no alignment, so the centred label and the right-aligned sums keep theirs.
    sheet.styleRange(total, 1, total, n, [](Style& s) {
        s.bold = true;
        s.size = 11;
        s.vCentre = true;
        s.fill = QStringLiteral("#E0E0E0");
        sheets::thinBlackBorder(s);
    });
    // Runs to the sheet's last column, not to `n`, to take in the stamp in column 6.
    sheets::fontPass(sheet, sheet.lastColumn(), QStringLiteral("Arial"));
    // Heights in points: 25 and 30 pixels.
    for (int r = 1; r <= sheet.lastRow(); ++r)
        sheet.setRowHeight(r, 18.75);
    // Must come after the loop, which gives row 4 the common height too.
    sheet.setRowHeight(4, 22.5);
    // Six widths: five for the table and one for the stamp.
    sheets::widthsInPixels(sheet, {200, 100, 120, 140, 140, 150});
}

void stockDetailCsv(const sheets::SheetContext& context, const std::vector<ItemStockSummary>& rows, sheets::CsvText& out)
{
    standardCsv(context, QStringLiteral("Stock Detail Report"), detailCsvColumns(), rows, 2,
                QStringLiteral("No stock data available for the selected period."), out);
}

void stockDetailSheet(const sheets::SheetContext& context, const std::vector<ItemStockSummary>& rows, Sheet& sheet)
{
    const auto& columns = detailSheetColumns();
    const int n = int(columns.size());
    // Writes the top and the items and returns the row below them, which takes either the message
    // or the total.
    const int next = standardSheetTop(context, QStringLiteral("Stock Detail Report"), columns, rows, sheet);
    if (rows.empty())
        emptyMessageRow(sheet, next, n, QStringLiteral("No stock data available for the selected period."));
    else
        plainTotalRow(sheet, next, columns, rows, 2);
    // Comes after the message or total so that this row gets the font as well.
    sheets::fontPass(sheet, n, QStringLiteral("Arial"), 10, 1);
    sheets::widthsInCharacters(sheet, {8, 25, 18, 15, 15, 18});
}

// Writes its table line by line instead of through `csvTable`. An empty list gives the headings
// and a total line, with no message.
void lowStockCsv(const sheets::SheetContext& context, const std::vector<LowStockReportRow>& rows, sheets::CsvText& out)
{
    const auto& columns = lowStockColumns();
    sheets::csvHeader(out, context, QStringLiteral("Low Stock Report"), sheets::durationLine(context.from, context.to));
    // The heading row also gives `cells` its size, so the loop below can assign by index and reuse
    // it. Nothing is left over from the item before, as the inner loop overwrites the whole row.
    std::vector<sheets::CsvCell> cells;
    for (const auto& c : columns)
        cells.push_back(sheets::figure(c.title));
    out.row(cells);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            cells[i] = csvCellOf(columns[i], rows[k], k);
        out.row(cells);
    }
    // The Total line stands also without rows, after an empty line.
    const std::vector<double> sums = sumsOf(columns, rows);
    out.emptyLine();
    // Nine fields to match the nine columns; the empty ones keep the three sums under their
    // headings.
    out.row({sheets::figure(QStringLiteral("Total")), QString(), QString(), sheets::figure(sheets::plainText(sums[3])),
             sheets::figure(sheets::plainText(sums[4])), sheets::figure(sheets::plainText(sums[5])), QString(), QString(), QString()});
}

void lowStockSheet(const sheets::SheetContext& context, const std::vector<LowStockReportRow>& rows, Sheet& sheet)
{
    const auto& columns = lowStockColumns();
    const int n = int(columns.size());
    sheet.name = QStringLiteral("Low Stock Report");
    const int header = sheets::xlsxHeader(
        sheet, context, {.columns = n, .title = sheet.name, .periodLine = sheets::durationLine(context.from, context.to)});
    xlsxHeaderRowOf(sheet, header, columns);
    sheet.styleRange(header, 1, header, n, [](Style& s) {
        s.fill = QStringLiteral("#E8F4FF");
        s.size = 11;
    });
    // After the loop `row` is the first free row. With headings on row 9 and three items in 10 to
    // 12, it ends at 13, which stays blank, and the total goes to 14. Without items the blank row
    // comes straight after the headings.
    int row = header + 1;
    for (std::size_t k = 0; k < rows.size(); ++k, ++row)
        for (std::size_t i = 0; i < columns.size(); ++i)
            sheetCellOf(sheet, row, int(i) + 1, columns[i], rows[k], k);
    // An empty row, then the Total row; every cell from the first row down light grey bordered.
    const int total = row + 1;
    const std::vector<double> sums = sumsOf(columns, rows);
    sheet.setText(total, 1, QStringLiteral("Total"));
    // One-based columns against zero-based sums: column 4 takes `sums[3]`.
    for (int c : {4, 5, 6}) {
        sheet.setNumber(total, c, sums[std::size_t(c - 1)]);
        sheet.style(total, c, [](Style& s) { s.numberFormat = sheets::kQuantityFormat; });
    }
    for (int c : {1, 4, 5, 6})
        sheet.style(total, c, [](Style& s) {
            s.bold = true;
            s.size = 11;
        });
    sheet.styleRange(header + 1, 1, total, n, [](Style& s) {
        s.border = true;
        s.borderColour = QStringLiteral("#CCCCCC");
    });
    sheets::fontPass(sheet, n, QStringLiteral("Calibri"));
    for (int i = 0; i < n; ++i) {
        // Alignment is set down the whole column, total row included, so the "Total" label is
        // centred like the numbers above it. Item Name and Category have none and are left as they
        // are.
        const HAlign align = columns[std::size_t(i)].align;
        if (align != HAlign::none)
            sheet.styleRange(header + 1, i + 1, sheet.lastRow(), i + 1, [align](Style& s) { s.align = align; });
    }
    sheets::widthsInCharacters(sheet, {8, 25, 18, 15, 15, 12, 10, 18, 18});
}

void todaysStockCsv(const sheets::SheetContext& context, const std::vector<TodaysStockReportRow>& rows, sheets::CsvText& out)
{
    // The day line goes where the period reports pass their duration line.
    sheets::csvHeader(out, context, QStringLiteral("Todays Stock Report"), dayLine(context));
    csvTable(out, todaysColumns(false), rows, 2, QStringLiteral("No item was purchased or sold on this date."));
}

void todaysStockSheet(const sheets::SheetContext& context, const std::vector<TodaysStockReportRow>& rows, Sheet& sheet)
{
    const auto columns = todaysColumns(true);
    const int n = int(columns.size());
    sheet.name = QStringLiteral("Todays Stock Report");
    // The day stands in A6, where the other reports have nothing; the stamp stays in A8.
    const int header = sheets::xlsxHeader(sheet, context, {.columns = n, .title = sheet.name});
    // No period line was passed to the header call above, and the day is written after it, into a
    // row of its own.
    sheet.setText(6, 1, dayLine(context));
    sheet.style(6, 1, [](Style& s) {
        s.size = 11;
        s.bold = true;
    });
    xlsxHeaderRowOf(sheet, header, columns);
    // `next` is the row below the items, or the first row under the headings if there are none;
    // the message or the total goes there.
    const int next = sheetRows(sheet, header + 1, columns, rows);
    if (rows.empty()) {
        emptyMessageRow(sheet, next, n, QStringLiteral("No item was purchased or sold on this date."));
    } else {
        plainTotalRow(sheet, next, columns, rows, 2);
        sheet.styleRange(next, 1, next, n, [](Style& s) { s.bold = true; });
        // Columns 1 to 3 are the number, name and category. The quantities from column 4 on keep
        // the alignment they have.
        sheet.styleRange(next, 1, next, 3, [](Style& s) { s.align = HAlign::left; });
    }
    sheets::fontPass(sheet, n, QStringLiteral("Arial"), 10, 1);
    sheets::widthsInCharacters(sheet, {8, 28, 18, 18, 15, 15, 18});
}

void productPLCsv(const sheets::SheetContext& context, const std::vector<ProductPLReportRow>& rows, sheets::CsvText& out)
{
    sheets::csvHeader(out, context, QStringLiteral("Product-wise Profit & Loss Report"), sheets::durationLine(context.from, context.to));
    std::vector<sheets::CsvCell> header;
    for (const QString& t : kProfitTitles)
        header.push_back(sheets::figure(t));
    out.row(header);
    // The braces set the sums to zero; without them the additions would start from undefined
    // values.
    std::array<double, 6> sums{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ProductPLReportRow& r = rows[i];
        const std::array<double, 6> m = moneyOf(r);
        for (std::size_t k = 0; k < m.size(); ++k)
            sums[k] += m[k];
        // Ten fields in the order of `kProfitTitles`. The two quantities go through `wholeOrTwo`,
        // the money through `plainText`.
        out.row({sheets::figure(QString::number(i + 1)), r.itemName, sheets::figure(wholeOrTwo(r.currentStock)),
                 sheets::figure(sheets::plainText(m[0])), sheets::figure(sheets::plainText(m[1])), sheets::figure(sheets::plainText(m[2])),
                 sheets::figure(sheets::plainText(m[3])), sheets::figure(sheets::plainText(m[4])), sheets::figure(wholeOrTwo(r.saleQuantity)),
                 sheets::figure(sheets::plainText(m[5]))});
    }
    // The headings are already out by now, so an empty report shows them, then a blank line and
    // the message. Returning here leaves out the total line.
    if (rows.empty()) {
        out.emptyLine();
        out.line(QStringLiteral("No data available for the selected period."));
        return;
    }
    // Sums are kept unrounded and rounded to two places here, which also clears binary remainders:
    // 0.1 + 0.2 adds up to 0.30000000000000004, times 100 rounds to 30, and gives 0.3.
    const auto total = [&sums](std::size_t k) { return sheets::figure(sheets::plainText(std::round(sums[k] * 100) / 100)); };
    // The two quantity columns stay blank in the total. The last field is index 5, the net profit.
    out.row({QString(), sheets::figure(QStringLiteral("Total")), QString(), total(0), total(1), total(2), total(3), total(4), QString(), total(5)});
}

void productPLSheet(const sheets::SheetContext& context, const std::vector<ProductPLReportRow>& rows, Sheet& sheet)
{
    // Must equal the number of titles in `kProfitTitles`, as it bounds the styling and the column
    // fitting.
    constexpr int n = 10;
    sheet.name = QStringLiteral("Product P&L Report");
    const int header = sheets::xlsxHeader(sheet, context,
                                          {.columns = n,
                                           .title = QStringLiteral("Product-wise Profit & Loss Report"),
                                           .periodLine = sheets::durationLine(context.from, context.to),
                                           .emailJoin = QStringLiteral("   Email : ")});
    sheets::xlsxHeaderRow(sheet, header, kProfitTitles);
    // Sheet column for each index of `moneyOf`; it skips 9, the sale quantity.
    const int moneyColumns[] = {4, 5, 6, 7, 8, 10};
    // Shared by item rows and the total row, so both get the same format, and the colour by sign
    // in column 10: a net of -40 is red, 0 is green.
    const auto money = [&sheet](int row, int column, double value) {
        sheet.setNumber(row, column, value);
        sheet.style(row, column, [value, column](Style& s) {
            s.numberFormat = sheets::kPlainAmountFormat;
            s.align = HAlign::right;
            if (column == 10)
                colourBySign(s, value);
        });
    };
    std::array<double, 6> sums{};
    int row = header + 1;
    for (std::size_t i = 0; i < rows.size(); ++i, ++row) {
        const ProductPLReportRow& r = rows[i];
        sheet.setNumber(row, 1, double(i + 1));
        sheet.style(row, 1, [](Style& s) {
            s.numberFormat = sheets::kCountFormat;
            s.align = HAlign::centre;
        });
        sheet.setText(row, 2, r.itemName);
        sheet.style(row, 2, [](Style& s) { s.align = HAlign::left; });
        // The braced list needs both pairs to have one type, so the two fields must share theirs.
        for (const auto& [column, value] : {std::pair{3, r.currentStock}, std::pair{9, r.saleQuantity}}) {
            sheet.setNumber(row, column, value);
            sheet.style(row, column, [](Style& s) {
                s.numberFormat = sheets::kQuantityFormat;
                s.align = HAlign::right;
            });
        }
        const std::array<double, 6> m = moneyOf(r);
        for (std::size_t k = 0; k < m.size(); ++k) {
            sums[k] += m[k];
            money(row, moneyColumns[k], m[k]);
        }
        sheet.styleRange(row, 1, row, n, [](Style& s) { sheets::thinBlackBorder(s); });
    }
    // `row` now stands one past the last item. With an empty list nothing is written below the
    // headings.
    if (!rows.empty()) {
        sheet.setText(row, 1, QStringLiteral("Total"));
        // The colour is chosen from the rounded sum: a net of -0.004 rounds to zero and shows
        // green.
        for (std::size_t k = 0; k < sums.size(); ++k)
            money(row, moneyColumns[k], std::round(sums[k] * 100) / 100);
        sheet.setText(row, 9, QString());
        // Covers the full width, so cells without a total get the fill and border too.
        sheet.styleRange(row, 1, row, n, [](Style& s) {
            s.bold = true;
            s.fill = QStringLiteral("#D3D3D3");
            sheets::thinBlackBorder(s);
        });
    }
    sheets::fitColumns(sheet, n);
}

} // namespace report_sheets
