/*
 * Writes single expenses, or expense amounts per category, as CSV text or as a worksheet. One
 * column list per row type drives both formats, so titles, order and cell values are set in one
 * place. The CSV functions hand that list to standardCsv. The worksheet functions name the sheet,
 * write the page header and pass the row number it returns to expenseSheet, which lays the table
 * from there. Nothing is kept between calls except the two column lists, which are built once and
 * then shared.
 */
#include "sheet_designs/report/expense_sheet_designs.h"

#include "sheet_designs/report/sheet_table.h"

namespace report_sheets {

namespace {

// Built on the first call and returned by reference, so callers may hold on to it without copying.
// Its order is the column order in both formats. A column added or moved here also needs a
// matching width in expenseTransactionReportSheet and a check of the column numbers that the two
// report functions pass on.
const std::vector<SheetColumn<ExpanseTransactionReportRow>>& transactionColumns()
{
    using R = ExpanseTransactionReportRow;
    static const std::vector<SheetColumn<R>> columns = [] {
        // The getter stays empty because the cell shows the line's place in the list, not a field
        // of the row; the position flag set next marks the column as such.
        auto position = figureColumn<R>("Sr No", Figure::count, HAlign::centre, {});
        position.position = true;
        return std::vector<SheetColumn<R>>{
            position,
            dateColumn<R>("Date", [](const R& r) { return std::optional<QDateTime>(r.date); }),
            textColumn<R>("Ref No.", HAlign::centre, [](const R& r) { return r.refNo; }),
            textColumn<R>("Party Name", HAlign::left, [](const R& r) { return r.partyName; }),
            textColumn<R>("Category", HAlign::left, [](const R& r) { return r.categoryName; }),
            figureColumn<R>("Total Amount", Figure::amount, HAlign::right, [](const R& r) { return r.totalAmount; }, true),
            textColumn<R>("Payment Type", HAlign::centre, [](const R& r) { return r.paymentType; }),
            figureColumn<R>("Paid Amount", Figure::amount, HAlign::right, [](const R& r) { return r.paidAmount; }, true),
            figureColumn<R>("Balance Amount", Figure::amount, HAlign::right, [](const R& r) { return r.balanceAmount; }, true),
        };
    }();
    return columns;
}

// Three columns, shared by the category CSV and worksheet in the same way as the transaction list.
const std::vector<SheetColumn<ExpanseCategoryReportRow>>& categoryColumns()
{
    using R = ExpanseCategoryReportRow;
    static const std::vector<SheetColumn<R>> columns = [] {
        auto position = figureColumn<R>("Sr No", Figure::count, HAlign::centre, {});
        position.position = true;
        return std::vector<SheetColumn<R>>{
            position,
            textColumn<R>("Category", HAlign::left, [](const R& r) { return r.categoryName; }),
            figureColumn<R>("Total Amount", Figure::amount, HAlign::right, [](const R& r) { return r.totalAmount; }, true),
        };
    }();
    return columns;
}

// The table, its Total row (with rows) or its message (without), the standard font pass and the
// widths.
template <typename Row>
void expenseSheet(Sheet& sheet, int header, const std::vector<SheetColumn<Row>>& columns, const std::vector<Row>& rows, int totalColumn,
                  const QString& emptyText, const std::vector<double>& widths)
{
    const int n = int(columns.size());
    xlsxHeaderRowOf(sheet, header, columns);
    // One row per line: with the header in row 8 and three lines, they fill rows 9 to 11 and next
    // is 12. The Total row or the message goes there, so exactly one of the two follows the header
    // or the last line.
    const int next = sheetRows(sheet, header + 1, columns, rows);
    if (rows.empty())
        emptyMessageRow(sheet, next, n, emptyText);
    else
        plainTotalRow(sheet, next, columns, rows, totalColumn);
    // Runs after the table is complete, so that the Total or message row is already there when the
    // font is set.
    sheets::fontPass(sheet, n, QStringLiteral("Arial"), 10, 1);
    sheets::widthsInCharacters(sheet, widths);
}

} // namespace

void expenseTransactionReportCsv(const sheets::SheetContext& context, const std::vector<ExpanseTransactionReportRow>& rows,
                                 sheets::CsvText& out)
{
    // The 4 is the Category column counted from 0; the worksheet passes 5, the same column counted
    // from 1. Moving Category means changing both.
    standardCsv(context, QStringLiteral("Expense Transaction Report"), transactionColumns(), rows, 4,
                QStringLiteral("No expense transaction data available for the selected period."), out);
}

void expenseTransactionReportSheet(const sheets::SheetContext& context, const std::vector<ExpanseTransactionReportRow>& rows, Sheet& sheet)
{
    const auto& columns = transactionColumns();
    // The name has to be set before the header is written, because the title is read from it.
    sheet.name = QStringLiteral("Expense Transaction Report");
    const int header = sheets::xlsxHeader(sheet, context,
                                          {.columns = int(columns.size()),
                                           .title = sheet.name,
                                           .periodLine = sheets::durationLine(context.from, context.to)});
    // The nine widths follow the order of transactionColumns, from Sr No to Balance Amount.
    expenseSheet(sheet, header, columns, rows, 5, QStringLiteral("No expense transaction data available for the selected period."),
                 {8, 15, 15, 20, 20, 15, 15, 15, 15});
}

void expenseCategoryReportCsv(const sheets::SheetContext& context, const std::vector<ExpanseCategoryReportRow>& rows, sheets::CsvText& out)
{
    // The category file names its state line.
    sheets::SheetContext own = context;
    // The context is const and belongs to the caller, so the label goes into a copy. "Kerala"
    // becomes "State: Kerala", while an empty name stays empty rather than turning into a label
    // with nothing behind it.
    if (!own.stateName.isEmpty())
        own.stateName = QStringLiteral("State: ") + own.stateName;
    standardCsv(own, QStringLiteral("Expense Category Report"), categoryColumns(), rows, 1,
                QStringLiteral("No expense category data available for the selected period."), out);
}

void expenseCategoryReportSheet(const sheets::SheetContext& context, const std::vector<ExpanseCategoryReportRow>& rows, Sheet& sheet)
{
    const auto& columns = categoryColumns();
    sheet.name = QStringLiteral("Expense Category Report");
    QStringList lines;
    // The location is optional, so it is tested for presence before it is read; a missing or empty
    // one adds no line.
    if (context.company.location && !context.company.location->isEmpty())
        lines << *context.company.location;
    if (!context.stateName.isEmpty())
        lines << QStringLiteral("State : ") + context.stateName;
    const int header = sheets::xlsxHeader(sheet, context,
                                          {.columns = int(columns.size()),
                                           .title = sheet.name,
                                           .periodLine = sheets::durationLine(context.from, context.to),
                                           .companyLines = lines,
                                           .periodGap = 2});
    // Here 2 is Category counted from 1, matching the 1 in the CSV function, and the three widths
    // follow categoryColumns.
    expenseSheet(sheet, header, columns, rows, 2, QStringLiteral("No expense category data available for the selected period."), {10, 30, 20});
}

} // namespace report_sheets
