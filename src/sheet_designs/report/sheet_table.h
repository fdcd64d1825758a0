#pragma once

#include "sheet_designs/kit/sheet_blocks.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

// One table column of a report spreadsheet, declared once for both formats: its title, what it
// shows and how a worksheet holds it. CSV cells are the texts of the figures; worksheet cells are
// numbers and dates formatted to show the same.
namespace report_sheets {

using sheets::HAlign;
using sheets::Sheet;
using sheets::Style;

// `exactQuantity`: a quantity whose CSV text is its shortest exact form (5 as 5.0).
enum class Figure { text, count, date, quantity, exactQuantity, amount, percent };

inline QString exactText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("NaN");
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

template <typename Row>
struct SheetColumn {
    QString title;
    Figure kind = Figure::text;
    sheets::HAlign align = sheets::HAlign::left;
    bool wrap = false;
    bool summed = false;
    bool position = false;                                    // the row's place in the list, from 1
    std::function<QString(const Row&)> text;                  // text columns; a date column's text when it has no date
    std::function<double(const Row&)> number;                 // figure columns
    std::function<std::optional<QDateTime>(const Row&)> date; // date columns
    QString numberFormat;                                     // the worksheet's format when not the kind's own
};

inline QString formatOf(Figure kind, const QString& own)
{
    if (!own.isEmpty())
        return own;
    switch (kind) {
    case Figure::count: return sheets::kCountFormat;
    case Figure::quantity:
    case Figure::exactQuantity: return sheets::kQuantityFormat;
    case Figure::amount: return sheets::kAmountFormat;
    case Figure::percent: return sheets::kRateFormat;
    case Figure::date: return sheets::kDateFormat;
    case Figure::text: break;
    }
    return QString();
}

template <typename Row>
QStringList titlesOf(const std::vector<SheetColumn<Row>>& columns)
{
    QStringList t;
    for (const auto& c : columns)
        t << c.title;
    return t;
}

template <typename Row>
double numberOf(const SheetColumn<Row>& c, const Row& r, std::size_t index)
{
    return c.position ? double(index + 1) : c.number(r);
}

template <typename Row>
sheets::CsvCell csvCellOf(const SheetColumn<Row>& c, const Row& r, std::size_t index)
{
    if (c.position)
        return sheets::figure(QString::number(index + 1));
    switch (c.kind) {
    case Figure::text: return sheets::CsvCell(c.text(r));
    case Figure::count: return sheets::figure(QString::number(qint64(c.number(r))));
    case Figure::date: {
        const std::optional<QDateTime> d = c.date(r);
        if (d && d->isValid())
            return sheets::figure(sheets::dateText(*d));
        return sheets::CsvCell(c.text ? c.text(r) : QString());
    }
    case Figure::quantity: return sheets::figure(sheets::plainText(c.number(r)));
    case Figure::exactQuantity: return sheets::figure(exactText(c.number(r)));
    case Figure::amount: return sheets::figure(sheets::amountText(c.number(r)));
    case Figure::percent: return sheets::figure(sheets::percentText(c.number(r)));
    }
    return {};
}

// The text of a column's total in a CSV file.
inline sheets::CsvCell csvTotalOf(Figure kind, double sum)
{
    if (kind == Figure::exactQuantity)
        return sheets::figure(exactText(sum));
    return kind == Figure::quantity ? sheets::figure(sheets::plainText(sum)) : sheets::figure(sheets::amountText(sum));
}

// The column sums of the summed columns (0 elsewhere).
template <typename Row>
std::vector<double> sumsOf(const std::vector<SheetColumn<Row>>& columns, const std::vector<Row>& rows)
{
    std::vector<double> sums(columns.size(), 0.0);
    for (const Row& r : rows)
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].summed)
                sums[i] += columns[i].number(r);
    // Sums of amounts end in whole paise, of quantities in thousandths (no 0.30000000000000004).
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (std::isfinite(sums[i]))
            sums[i] = columns[i].kind == Figure::quantity || columns[i].kind == Figure::exactQuantity ? std::round(sums[i] * 1000) / 1000
                                                                                                       : std::round(sums[i] * 100) / 100;
    return sums;
}

// The header row and one line per row; then, when there are rows, the Total row ("Total" in
// column `totalAt`, 0-based) and otherwise an empty line and `emptyText`.
template <typename Row>
void csvTable(sheets::CsvText& out, const std::vector<SheetColumn<Row>>& columns, const std::vector<Row>& rows, std::size_t totalAt,
              const QString& emptyText)
{
    std::vector<sheets::CsvCell> header;
    for (const auto& c : columns)
        header.push_back(sheets::figure(c.title));
    out.row(header);
    std::vector<sheets::CsvCell> cells(columns.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            cells[i] = csvCellOf(columns[i], rows[k], k);
        out.row(cells);
    }
    if (rows.empty()) {
        out.emptyLine();
        out.line(emptyText);
        return;
    }
    const std::vector<double> sums = sumsOf(columns, rows);
    std::vector<sheets::CsvCell> total(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (i == totalAt)
            total[i] = sheets::figure(QStringLiteral("Total"));
        else if (columns[i].summed)
            total[i] = csvTotalOf(columns[i].kind, sums[i]);
    out.row(total);
}

// One worksheet cell of a row in its real type.
template <typename Row>
void sheetCellOf(sheets::Sheet& sheet, int row, int column, const SheetColumn<Row>& c, const Row& r, std::size_t index)
{
    switch (c.kind) {
    case Figure::text: sheet.setText(row, column, c.text(r)); break;
    case Figure::date: {
        const std::optional<QDateTime> d = c.date(r);
        if (d && d->isValid())
            sheet.setDate(row, column, d->date(), formatOf(c.kind, c.numberFormat));
        else
            sheet.setText(row, column, c.text ? c.text(r) : QString());
        break;
    }
    default:
        sheet.setNumber(row, column, numberOf(c, r, index));
        if (sheet.cell(row, column)->kind == sheets::Cell::Kind::number) {
            const QString format = formatOf(c.kind, c.numberFormat);
            sheet.style(row, column, [&format](sheets::Style& s) { s.numberFormat = format; });
        }
        break;
    }
}

// The data rows from `firstRow` on, each cell aligned as its column says and with the thin black
// border. Returns the row after the last.
template <typename Row>
int sheetRows(sheets::Sheet& sheet, int firstRow, const std::vector<SheetColumn<Row>>& columns, const std::vector<Row>& rows)
{
    int row = firstRow;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            sheetCellOf(sheet, row, int(i) + 1, columns[i], rows[k], k);
        ++row;
    }
    for (std::size_t i = 0; i < columns.size() && row > firstRow; ++i) {
        const SheetColumn<Row>& c = columns[i];
        sheet.styleRange(firstRow, int(i) + 1, row - 1, int(i) + 1, [&c](sheets::Style& s) {
            s.align = c.align;
            s.wrap = c.wrap;
            sheets::thinBlackBorder(s);
        });
    }
    return row;
}

// Column declarations.
template <typename Row>
SheetColumn<Row> textColumn(const char* title, HAlign align, std::function<QString(const Row&)> text, bool wrap = false)
{
    SheetColumn<Row> c;
    c.title = QString::fromUtf8(title);
    c.kind = Figure::text;
    c.align = align;
    c.wrap = wrap;
    c.text = std::move(text);
    return c;
}

template <typename Row>
SheetColumn<Row> figureColumn(const char* title, Figure kind, HAlign align, std::function<double(const Row&)> number, bool summed = false)
{
    SheetColumn<Row> c;
    c.title = QString::fromUtf8(title);
    c.kind = kind;
    c.align = align;
    c.number = std::move(number);
    c.summed = summed;
    return c;
}

template <typename Row>
SheetColumn<Row> dateColumn(const char* title, std::function<std::optional<QDateTime>(const Row&)> date,
                            std::function<QString(const Row&)> missing = {})
{
    SheetColumn<Row> c;
    c.title = QString::fromUtf8(title);
    c.kind = Figure::date;
    c.align = HAlign::centre;
    c.date = std::move(date);
    c.text = std::move(missing);
    return c;
}

// The Total row of the item-wise sheets: every cell bordered, "Total" bold on the left, the sums
// bold on the right, no fill.
template <typename Row>
void plainTotalRow(Sheet& sheet, int row, const std::vector<SheetColumn<Row>>& columns, const std::vector<Row>& rows, int totalColumn)
{
    const std::vector<double> sums = sumsOf(columns, rows);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int col = int(i) + 1;
        if (col == totalColumn) {
            sheet.setText(row, col, QStringLiteral("Total"));
            sheet.style(row, col, [](Style& s) {
                s.bold = true;
                s.align = HAlign::left;
            });
        } else if (columns[i].summed) {
            sheet.setNumber(row, col, sums[i]);
            const QString format = formatOf(columns[i].kind, columns[i].numberFormat);
            sheet.style(row, col, [&format](Style& s) {
                s.bold = true;
                s.align = HAlign::right;
                s.numberFormat = format;
            });
        } else {
            sheet.setText(row, col, QString());
        }
    }
    sheet.styleRange(row, 1, row, int(columns.size()), [](Style& s) { sheets::thinBlackBorder(s); });
}


template <typename Row>
void xlsxHeaderRowOf(Sheet& sheet, int row, const std::vector<SheetColumn<Row>>& columns)
{
    sheets::xlsxHeaderRow(sheet, row, titlesOf(columns));
}

// The message row of an empty table: merged over the columns, centred, italic, bordered.
inline void emptyMessageRow(sheets::Sheet& sheet, int row, int columns, const QString& text)
{
    sheet.setText(row, 1, text);
    sheet.merge(row, 1, row, columns);
    sheet.style(row, 1, [](sheets::Style& s) {
        s.align = sheets::HAlign::centre;
        s.italic = true;
        sheets::thinBlackBorder(s);
    });
}

// The standard CSV: the company header with the period line, then the table.
template <typename Row>
void standardCsv(const sheets::SheetContext& context, const QString& title, const std::vector<SheetColumn<Row>>& columns,
                 const std::vector<Row>& rows, std::size_t totalAt, const QString& emptyText, sheets::CsvText& out)
{
    sheets::csvHeader(out, context, title, sheets::durationLine(context.from, context.to));
    csvTable(out, columns, rows, totalAt, emptyText);
}

template <typename Row>
int standardSheetTop(const sheets::SheetContext& context, const QString& title, const std::vector<SheetColumn<Row>>& columns,
                     const std::vector<Row>& rows, Sheet& sheet)
{
    sheet.name = title;
    const int header = sheets::xlsxHeader(
        sheet, context, {.columns = int(columns.size()), .title = title, .periodLine = sheets::durationLine(context.from, context.to)});
    sheets::xlsxHeaderRow(sheet, header, titlesOf(columns));
    return sheetRows(sheet, header + 1, columns, rows);
}

} // namespace report_sheets
