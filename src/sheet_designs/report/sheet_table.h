#pragma once

#include "services/reports/sheets/sheet_blocks.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// One table column of a report spreadsheet, declared once for both formats: its title, what it
// shows and how a worksheet holds it. CSV cells are the texts of the figures; worksheet cells are
// numbers and dates formatted to show the same.
namespace report_sheets {

enum class Figure { text, count, date, quantity, amount, percent };

template <typename Row>
struct SheetColumn {
    QString title;
    Figure kind = Figure::text;
    sheets::HAlign align = sheets::HAlign::left;
    bool wrap = false;
    bool summed = false;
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
    case Figure::quantity: return sheets::kQuantityFormat;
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
sheets::CsvCell csvCellOf(const SheetColumn<Row>& c, const Row& r)
{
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
    case Figure::amount: return sheets::figure(sheets::amountText(c.number(r)));
    case Figure::percent: return sheets::figure(sheets::percentText(c.number(r)));
    }
    return {};
}

// The text of a column's total in a CSV file.
inline sheets::CsvCell csvTotalOf(Figure kind, double sum)
{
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
    for (const Row& r : rows) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            cells[i] = csvCellOf(columns[i], r);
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
void sheetCellOf(sheets::Sheet& sheet, int row, int column, const SheetColumn<Row>& c, const Row& r)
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
        sheet.setNumber(row, column, c.number(r));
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
    for (const Row& r : rows) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            sheetCellOf(sheet, row, int(i) + 1, columns[i], r);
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

} // namespace report_sheets
