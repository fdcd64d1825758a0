#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

// The one CSV writer of the report files: UTF-8, every line ending in a line feed alone, cells
// joined by ",". Every cell is escaped: a cell holding a comma, a double quote, a line feed or a
// carriage return is quoted with its quotes doubled. A text cell from the data that a
// spreadsheet would read as a formula (starting with = + - @, a tab or a carriage return) gets a
// leading "'" (a lone "-" stays as it is); figures the program formats (-₹250.00, -2.00) are written as they are.
namespace sheets {

struct CsvCell {
    QString text;
    bool figure = false; // formatted by the program: never guarded
    CsvCell() = default;
    CsvCell(QString t, bool isFigure = false) // NOLINT: a plain text converts
        : text(std::move(t))
        , figure(isFigure)
    {
    }
    CsvCell(const char* t) // NOLINT
        : text(QString::fromUtf8(t))
    {
    }
};

// A figure cell.
inline CsvCell figure(QString text)
{
    return CsvCell(std::move(text), true);
}

class CsvText {
public:
    // `quoteEvery`: every cell is written in quotes, the empty ones too (files whose readers
    // expect that); the escaping inside stays the same.
    explicit CsvText(bool quoteEvery = false)
        : m_quoteEvery(quoteEvery)
    {
    }

    // A line of one cell (company lines, titles, the period line).
    void line(const QString& text);
    void emptyLine();
    void row(const std::vector<CsvCell>& cells);
    void row(std::initializer_list<CsvCell> cells) { row(std::vector<CsvCell>(cells)); }
    // The row of a table's column titles, each written as a figure.
    void titles(const QStringList& titles);

    const QString& text() const { return m_text; }
    // The text written since the last take(), handed over and cleared (a file written a part at
    // a time: the parts' bytes joined are the whole file's).
    QString take() { return std::exchange(m_text, QString()); }
    // The encoded file, with the byte order mark in front when asked.
    QByteArray bytes(bool byteOrderMark) const;

    static QString escape(const CsvCell& cell, bool quoteEvery = false);

private:
    QString m_text;
    bool m_quoteEvery = false;
};

} // namespace sheets
