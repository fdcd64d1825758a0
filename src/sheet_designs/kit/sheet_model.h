#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct lxw_worksheet;

// A worksheet held in memory while a design fills it: typed cells, one style per cell (kept once
// per distinct style), merges, column widths and row heights. Designs restyle ranges after
// writing them, which the file writer cannot do once a cell is written; the serialiser writes
// the finished sheet in one pass. Rows and columns count from 1.
namespace sheets {

enum class HAlign : std::uint8_t { none, left, centre, right };

struct Style {
    QString font;       // empty: the workbook's default font
    double size = 0;    // 0: the default size (11)
    bool bold = false;
    bool italic = false;
    QString fontColour; // "#RRGGBB", empty: automatic
    HAlign align = HAlign::none;
    bool vCentre = false;
    bool wrap = false;
    int indent = 0;
    QString fill;         // "#RRGGBB", empty: none
    bool border = false;  // thin on all four edges
    QString borderColour; // "#RRGGBB", empty: automatic
    QString numberFormat; // empty: General
    bool operator==(const Style&) const = default;
};

struct Cell {
    enum class Kind : std::uint8_t { empty, text, number, date };
    Kind kind = Kind::empty;
    std::uint32_t style = 0; // index into Sheet::styles(); 0 is the default style
    double number = 0;       // numbers; dates as the spreadsheet's day serial
    QString text;
};

struct Merge {
    int firstRow, firstColumn, lastRow, lastColumn;
};

// The rows one worksheet holds.
constexpr int kMaxRows = 1048576;
// The longest text one cell holds.
constexpr int kMaxCellText = 32767;

class Sheet {
public:
    Sheet();

    QString name; // cut to 31 characters and cleared of []:*?/\ when written

    // A text cell; a text longer than a cell holds is cut and ends with "… and N more" (N the
    // characters left out).
    void setText(int row, int column, const QString& text);
    // A text cell holding `items` joined by `separator`. A list longer than a cell holds keeps the
    // items that fit, each whole, and ends with "… and N more" (N the items left out).
    void setList(int row, int column, const QStringList& items, const QString& separator);
    // A number cell; a value that is not finite becomes the text "NaN".
    void setNumber(int row, int column, double value);
    // A date cell showing `pattern` (spreadsheet pattern, "dd/mm/yyyy").
    void setDate(int row, int column, const QDate& date, const QString& pattern = QStringLiteral("dd/mm/yyyy"));

    // Changes the style of one cell or of every cell of a range (cells without a value are
    // created empty, so a border or fill shows on them).
    void style(int row, int column, const std::function<void(Style&)>& change);
    void styleRange(int firstRow, int firstColumn, int lastRow, int lastColumn, const std::function<void(Style&)>& change);

    void merge(int firstRow, int firstColumn, int lastRow, int lastColumn);
    // Widths in the writer's character units; pixels are turned into those units.
    void setColumnWidth(int column, double characters);
    void setColumnWidthPixels(int column, int pixels);
    // Fits the column to its longest line between the rows (our own estimate; at most 255).
    void fitColumn(int column, int firstRow, int lastRow);
    void setRowHeight(int row, double points);

    // The used range: 0 when the sheet is empty.
    int lastRow() const { return int(m_rows.size()); }
    int lastColumn() const { return m_lastColumn; }

    // Reading back (tests, the CSV twin of a sheet, the serialiser).
    const Cell* cell(int row, int column) const;
    const Style& styleOf(const Cell& cell) const { return m_styles[cell.style]; }
    const std::vector<Style>& styles() const { return m_styles; }
    const std::vector<std::vector<Cell>>& rows() const { return m_rows; }
    const std::vector<Merge>& merges() const { return m_merges; }
    const std::vector<double>& columnWidths() const { return m_widths; } // index column-1; <0: unset
    const std::vector<double>& rowHeights() const { return m_heights; }  // index row-1; <0: unset

    // The width a cell's shown text needs, in character units.
    double textWidth(const Cell& cell) const;

private:
    Cell& at(int row, int column);
    std::uint32_t intern(const Style& style);

    std::vector<std::vector<Cell>> m_rows;
    std::vector<Style> m_styles;
    std::vector<Merge> m_merges;
    std::vector<double> m_widths;
    std::vector<double> m_heights;
    int m_lastColumn = 0;
};

// The workbook file of one sheet. It is written into a private folder under the program's
// temporary folder (the writer's own temporary files too), read back and removed on every path.
// Throws std::runtime_error with the cause (a sheet over kMaxRows rows, a write failure).
QByteArray toXlsx(const Sheet& sheet);

class WorkbookFile;
class FormatCache;

// One worksheet written to its file a part at a time, in constant memory: each part is a sheet
// of a few rows (numbered from 1) placed at a row of the whole; parts come in row order. The file
// holds the same cells, styles, merges and widths as toXlsx() of the whole sheet gives (strings
// are written in their cells instead of a shared table). Throws std::runtime_error with the cause.
class SheetStream {
public:
    explicit SheetStream(const QString& name);
    ~SheetStream();
    SheetStream(const SheetStream&) = delete;
    SheetStream& operator=(const SheetStream&) = delete;

    // Writes the rows of `part` as the rows from `firstRow` on (after every row written before).
    // Merges of a part lie within its rows; its column widths and row heights are taken as well.
    void write(const Sheet& part, int firstRow);
    // Fits columns 1 to `columns` to their widest text over every row written (as Sheet::fitColumn).
    void fitColumns(int columns);
    // The rows written so far.
    int lastRow() const { return m_lastRow; }
    // Writes the file and answers its path (inside a private folder that goes with the object).
    QString close();

private:
    std::unique_ptr<WorkbookFile> m_book;
    std::unique_ptr<FormatCache> m_cache;
    ::lxw_worksheet* m_sheet = nullptr;
    std::vector<double> m_widest;   // by column - 1: the widest text written
    std::vector<double> m_widths;   // by column - 1: widths set by the parts (<0: unset)
    int m_lastRow = 0;
};

// The error text of a report too long for one worksheet.
QString tooManyRowsText(qint64 rows);

} // namespace sheets
