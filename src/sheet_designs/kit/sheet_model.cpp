/*
 * Holds a worksheet in memory as rows of cells that refer to shared styles by number, and writes
 * it with libxlsxwriter, either whole through toXlsx or in parts through SheetStream. Setters
 * reach their cell through at(), which grows the grid, and style changes go through intern(), so
 * equal styles share one number. Both ways of writing use writeCells, which turns rows and columns
 * counted from 1 into the library's count from 0. A stream takes its parts from top to bottom and
 * gathers column widths on the way; fitColumns comes after the last part and before close(), which
 * applies the widths and finishes the file.
 */
#include "sheet_designs/kit/sheet_model.h"
#include "sheet_designs/kit/sheet_xlsx.h"

#include "generated/app_localizations.h"

#include "utils/utills.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace sheets {

namespace {

void checkPlace(int row, int column)
{
    // 16384 is the number of columns an .xlsx worksheet can have. Rows have no upper bound here;
    // toXlsx and SheetStream::write compare them with kMaxRows before writing.
    if (row < 1 || column < 1 || column > 16384)
        throw std::runtime_error("a cell outside the worksheet (" + std::to_string(row) + ", " + std::to_string(column) + ")");
}

// The decimals a number format shows: the zeros after its first '.'.
int decimalsOf(const QString& format)
{
    // Only the first section of a format counts: in "#,##0.00;-#,##0.00" the loop finds two zeros
    // and stops at the semicolon. A format without a point has no decimals.
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (dot >= 0)
        while (dot + 1 + decimals < format.size() && format[dot + 1 + decimals] == QLatin1Char('0'))
            ++decimals;
    return decimals;
}

// The text a number shows under the formats the designs use (for the column fit).
QString shownNumber(double value, const QString& format)
{
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3.
    if (format.isEmpty())
        return QString::number(value, 'g', 15);
    const bool grouped = format.contains(QLatin1String("#,##"));
    const int decimals = decimalsOf(format);
    // The format groups by thousands, so 123456.78 is measured as 123,456.78 and not with the
    // Indian grouping of amountText.
    QString text = grouped ? QLocale(QLocale::English, QLocale::UnitedStates).toString(value, 'f', decimals)
                           : QString::number(value, 'f', decimals);
    if (format.contains(QStringLiteral("₹")))
        text.prepend(QStringLiteral("₹"));
    if (format.contains(QLatin1String("\"%\"")))
        text.append(QLatin1Char('%'));
    return text;
}

// The length of shownNumber(value, format), counted on the digits written into a buffer instead
// of made as a text. Both write the exact value rounded to the format's decimals; where the two
// round an exact tie apart the length is the same (a carry into a new digit comes from a 9, which
// both round up). Qt writes no sign for a negative zero.
qsizetype shownNumberLength(double value, const QString& format)
{
    const int decimals = format.isEmpty() ? 0 : decimalsOf(format);
    if (format.isEmpty() || decimals > 64 || !std::isfinite(value))
        return shownNumber(value, format).size();
    // The longest result fits: a sign, 309 whole digits, the point and 64 decimals make 375
    // characters.
    char digits[400];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc())
        return shownNumber(value, format).size();
    const bool sign = digits[0] == '-';
    qsizetype length = written.ptr - digits;
    if (sign && value == 0)
        --length;
    if (format.contains(QLatin1String("#,##"))) {
        // Counts the digits before the point, then one comma for each full group of three behind
        // the leading digits. 1234567.5 with two decimals is written with 10 characters, 7 of them
        // whole digits, so 2 commas make 12 and a rupee sign 13.
        const qsizetype whole = length - (sign && value != 0 ? 1 : 0) - (decimals > 0 ? decimals + 1 : 0);
        length += whole > 0 ? (whole - 1) / 3 : 0;
    }
    if (format.contains(QStringLiteral("₹")))
        ++length;
    if (format.contains(QLatin1String("\"%\"")))
        ++length;
    return length;
}

QString safeSheetName(const QString& name)
{
    // Worksheet names may not hold these characters nor be longer than 31. "Sales/Purchase [2025]"
    // becomes "SalesPurchase 2025", and a name with nothing left becomes "Sheet1".
    QString out;
    for (const QChar c : name)
        if (!QStringLiteral("[]:*?/\\").contains(c))
            out += c;
    out = out.trimmed().left(31);
    return out.isEmpty() ? QStringLiteral("Sheet1") : out;
}

} // namespace

QString tooManyRowsText(qint64 rows)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return locFormat("rshTooManyRows", {english.toString(rows), english.toString(qint64(kMaxRows))});
}

Sheet::Sheet()
{
    // The plain style has to be number 0: both writers turn that number into no format at all.
    m_styles.push_back(Style{});
}

// Creates the cell when it is missing, lengthening only the row it is in, so rows may differ in
// length. A later call that lengthens the same row can move its cells, so the reference must not
// be kept across one.
Cell& Sheet::at(int row, int column)
{
    checkPlace(row, column);
    if (row > int(m_rows.size()))
        m_rows.resize(std::size_t(row));
    std::vector<Cell>& cells = m_rows[std::size_t(row - 1)];
    if (column > int(cells.size()))
        cells.resize(std::size_t(column));
    m_lastColumn = std::max(m_lastColumn, column);
    return cells[std::size_t(column - 1)];
}

// Looks up without growing the grid. Null means the cell was never created, which differs from a
// created cell of kind empty.
const Cell* Sheet::cell(int row, int column) const
{
    if (row < 1 || row > int(m_rows.size()))
        return nullptr;
    const std::vector<Cell>& cells = m_rows[std::size_t(row - 1)];
    if (column < 1 || column > int(cells.size()))
        return nullptr;
    return &cells[std::size_t(column - 1)];
}

// New styles are only appended, so numbers already stored in cells keep their meaning. The search
// is linear and relies on a sheet having few distinct styles.
std::uint32_t Sheet::intern(const Style& style)
{
    for (std::size_t i = 0; i < m_styles.size(); ++i)
        if (m_styles[i] == style)
            return std::uint32_t(i);
    m_styles.push_back(style);
    return std::uint32_t(m_styles.size() - 1);
}

void Sheet::setText(int row, int column, const QString& text)
{
    Cell& c = at(row, column);
    // The style is left alone, so a cell can be styled before or after it gets its value.
    c.kind = Cell::Kind::text;
    c.number = 0;
    if (text.size() <= kMaxCellText) {
        c.text = text;
        return;
    }
    // The end tells how much is left out; its own length depends on that count.
    int keep = kMaxCellText - 40;
    QString tail = QStringLiteral("… and %1 more").arg(text.size() - keep);
    // The first tail only serves to find its length. If the limit were 100, a text of 250 would
    // start with 60 kept and the 14-character tail "… and 190 more"; then 86 are kept and the tail
    // says 164, together exactly 100. The second count is never larger than the first, so the tail
    // cannot grow past the limit.
    keep = kMaxCellText - int(tail.size());
    tail = QStringLiteral("… and %1 more").arg(text.size() - keep);
    c.text = text.left(keep) + tail;
}

void Sheet::setList(int row, int column, const QStringList& items, const QString& separator)
{
    // Unlike setText, a list that is too long is cut between items, and the tail counts items
    // instead of characters.
    const QString whole = items.join(separator);
    if (whole.size() <= kMaxCellText) {
        setText(row, column, whole);
        return;
    }
    const auto tail = [](qsizetype left) { return QStringLiteral("… and %1 more").arg(left); };
    // The most items whose text, the separator after the last and the tail naming the rest fit.
    qsizetype kept = 0;
    qsizetype length = 0; // the kept items with a separator after each
    while (kept < items.size()) {
        const qsizetype next = length + items[kept].size() + separator.size();
        // The tail is measured with the count that would remain after taking this item. The last
        // item can never be taken here, since the whole list was already too long, so the tail
        // names at least one.
        if (next + tail(items.size() - kept - 1).size() > kMaxCellText)
            break;
        length = next;
        ++kept;
    }
    QString text;
    text.reserve(length + 32);
    for (qsizetype i = 0; i < kept; ++i)
        text += items[i] + separator;
    text += tail(items.size() - kept);
    Cell& c = at(row, column);
    c.kind = Cell::Kind::text;
    c.number = 0;
    c.text = text.size() <= kMaxCellText ? text : tail(items.size());
}

void Sheet::setNumber(int row, int column, double value)
{
    // A worksheet number cell cannot hold infinity or NaN, so such a value becomes a text.
    if (!std::isfinite(value)) {
        setText(row, column, QStringLiteral("NaN"));
        return;
    }
    Cell& c = at(row, column);
    c.kind = Cell::Kind::number;
    c.number = value;
    c.text.clear();
}

void Sheet::setDate(int row, int column, const QDate& date, const QString& pattern)
{
    if (!date.isValid()) {
        setText(row, column, QString());
        return;
    }
    Cell& c = at(row, column);
    c.kind = Cell::Kind::date;
    // Worksheets store a date as a count of days; counting from 30 December 1899 gives the usual
    // numbers from March 1900 on, for example 45658 for 1 January 2025.
    c.number = double(QDate(1899, 12, 30).daysTo(date));
    c.text.clear();
    // Without a date pattern the cell would show the bare day count.
    style(row, column, [&pattern](Style& s) { s.numberFormat = pattern; });
}

void Sheet::style(int row, int column, const std::function<void(Style&)>& change)
{
    Cell& c = at(row, column);
    // The change is made on a copy, because other cells may share the stored style.
    Style s = m_styles[c.style];
    change(s);
    c.style = intern(s);
}

void Sheet::styleRange(int firstRow, int firstColumn, int lastRow, int lastColumn, const std::function<void(Style&)>& change)
{
    if (lastRow < firstRow || lastColumn < firstColumn)
        return;
    // Creating the far corner first sizes the list of rows once; the loop then creates every
    // missing cell, so blank cells of the range are styled too.
    at(lastRow, lastColumn);
    // Each distinct style of the range changes once (a range holds few: they are looked through).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> changed;
    for (int r = firstRow; r <= lastRow; ++r)
        for (int col = firstColumn; col <= lastColumn; ++col) {
            Cell& c = at(r, col);
            auto found = std::find_if(changed.begin(), changed.end(), [&c](const auto& e) { return e.first == c.style; });
            if (found == changed.end()) {
                // The change runs once for each distinct old style and not once for each cell, so
                // it must depend on the style alone. A range of 1000 cells in 3 styles calls it 3
                // times.
                Style s = m_styles[c.style];
                change(s);
                changed.emplace_back(c.style, intern(s));
                found = changed.end() - 1;
            }
            c.style = found->second;
        }
}

void Sheet::merge(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    // The library refuses to merge a single cell, so such a range is dropped here, as is a
    // reversed one.
    if (lastRow < firstRow || lastColumn < firstColumn || (firstRow == lastRow && firstColumn == lastColumn))
        return;
    // Both corners are created so that the used range covers the merge and its first cell exists
    // to give the style.
    at(lastRow, lastColumn);
    at(firstRow, firstColumn);
    m_merges.push_back({firstRow, firstColumn, lastRow, lastColumn});
}

void Sheet::setColumnWidth(int column, double characters)
{
    checkPlace(1, column);
    // -1 marks a column whose width was never set; the writers skip it and it keeps the default
    // width.
    if (column > int(m_widths.size()))
        m_widths.resize(std::size_t(column), -1);
    m_widths[std::size_t(column - 1)] = std::clamp(characters, 0.0, 255.0);
}

// 75 pixels give (75 - 5) / 7 = 10 characters. Narrow columns scale evenly instead, and both
// formulas give 1 character at 12 pixels, so there is no jump between them.
void Sheet::setColumnWidthPixels(int column, int pixels)
{
    // The default font's digit is 7 pixels wide with 5 pixels of padding.
    setColumnWidth(column, pixels <= 12 ? pixels / 12.0 : (pixels - 5) / 7.0);
}

double Sheet::textWidth(const Cell& c) const
{
    const Style& s = m_styles[c.style];
    switch (c.kind) {
    case Cell::Kind::empty: return 0;
    case Cell::Kind::text: return shownWidth(c.text, s);
    case Cell::Kind::number: return lineWidth(shownNumberLength(c.number, s.numberFormat), s);
    // A date is measured by its pattern, as "dd/mm/yyyy" is as long as the date it shows; without
    // a pattern ten characters are assumed.
    case Cell::Kind::date: return s.numberFormat.isEmpty() ? lineWidth(10, s) : shownWidth(s.numberFormat, s);
    }
    return 0;
}

void Sheet::fitColumn(int column, int firstRow, int lastRow)
{
    double widest = 0;
    std::vector<bool> merged;
    // Rows outside the used range are left out, so a caller may pass a larger range.
    for (int r = std::max(1, firstRow); r <= std::min(lastRow, this->lastRow()); ++r) {
        const Cell* c = cell(r, column);
        if (!c)
            continue;
        // A text merged over several columns does not widen one of them.
        const bool inWideMerge = std::any_of(m_merges.begin(), m_merges.end(), [r, column](const Merge& m) {
            return m.firstRow <= r && r <= m.lastRow && m.firstColumn <= column && column <= m.lastColumn && m.firstColumn != m.lastColumn;
        });
        if (!inWideMerge)
            widest = std::max(widest, textWidth(*c));
    }
    // A column without measured text still gets a width, the one fittedWidth gives for 0.
    setColumnWidth(column, fittedWidth(widest));
}

void Sheet::setRowHeight(int row, double points)
{
    checkPlace(row, 1);
    if (row > int(m_heights.size()))
        m_heights.resize(std::size_t(row), -1);
    // Rows up to this one that were never set hold -1, which the writers skip.
    m_heights[std::size_t(row - 1)] = points;
}

namespace {

// `text` as UTF-8 into `out`, ended by a NUL (the bytes QString::toUtf8 gives); false, and `out`
// unspecified, for a text with a surrogate out of its pair, which toUtf8 writes its own way.
bool utf8Into(QStringView text, std::string& out)
{
    out.clear();
    // Three bytes for each UTF-16 unit is the most needed: a surrogate pair takes two units but
    // only four bytes.
    out.reserve(std::size_t(text.size()) * 3 + 1);
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
        char32_t u = *p++;
        if (u < 0x80) {
            out.push_back(char(u));
            continue;
        }
        if (u < 0x800) {
            out.push_back(char(0xC0 | (u >> 6)));
            out.push_back(char(0x80 | (u & 0x3F)));
            continue;
        }
        if (QChar::isSurrogate(u)) {
            // The order of the tests matters: the end is checked before the next unit is read.
            if (!QChar::isHighSurrogate(u) || p == end || !QChar::isLowSurrogate(*p))
                return false;
            u = QChar::surrogateToUcs4(char16_t(u), *p++);
            out.push_back(char(0xF0 | (u >> 18)));
            out.push_back(char(0x80 | ((u >> 12) & 0x3F)));
        } else {
            out.push_back(char(0xE0 | (u >> 12)));
        }
        // The three-byte and four-byte forms share their last two bytes. The rupee sign, U+20B9,
        // gets E2 above and then 82 and B9 here.
        out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(char(0x80 | (u & 0x3F)));
    }
    return true;
}

// Writes one cell in its type; a text is always a string cell (a text starting with "=" stays
// text, never a formula). `scratch` holds a text's bytes on their way (kept between cells).
void writeCellTo(lxw_worksheet* ws, lxw_format* f, int r, int c, const Cell& cell, std::string& scratch)
{
    const lxw_row_t row = lxw_row_t(r - 1);
    const lxw_col_t col = lxw_col_t(c - 1);
    switch (cell.kind) {
    case Cell::Kind::empty:
        // An empty cell matters only for its format, such as a fill or a border; without one
        // nothing is written.
        if (f)
            check(worksheet_write_blank(ws, row, col, f));
        break;
    case Cell::Kind::text: {
        if (utf8Into(cell.text, scratch)) {
            check(worksheet_write_string(ws, row, col, scratch.c_str(), f));
            break;
        }
        const QByteArray utf8 = cell.text.toUtf8();
        check(worksheet_write_string(ws, row, col, utf8.constData(), f));
        break;
    }
    case Cell::Kind::number:
    // A date goes out as its day count, and the number format in `f` makes it appear as a date.
    case Cell::Kind::date: check(worksheet_write_number(ws, row, col, cell.number, f)); break;
    }
}

// The cells of `sheet` (its rows placed `offset` rows down) into the worksheet: merged ranges
// first (they style every cell of the range with the first cell's style), then every cell outside
// them; the first cell of a range gets its value last. `ordered`: row by row, each row's merges
// and cells together (as a worksheet in constant memory takes them).
void writeCells(lxw_worksheet* ws, const Sheet& sheet, int offset, bool ordered,
                const std::function<lxw_format*(std::uint32_t)>& formatOf)
{
    // Marks by row and column, in the sheet's own numbering without the offset, the cells that
    // belong to a merged range.
    std::vector<std::vector<bool>> covered;
    std::string scratch;
    const auto cover = [&covered](const Merge& m) {
        for (int r = m.firstRow; r <= m.lastRow; ++r) {
            if (r > int(covered.size()))
                covered.resize(std::size_t(r));
            auto& cols = covered[std::size_t(r - 1)];
            if (m.lastColumn > int(cols.size()))
                cols.resize(std::size_t(m.lastColumn), false);
            for (int c = m.firstColumn; c <= m.lastColumn; ++c)
                cols[std::size_t(c - 1)] = true;
        }
    };
    const auto mergeRange = [&](const Merge& m) {
        const Cell* first = sheet.cell(m.firstRow, m.firstColumn);
        // The range is written with an empty text; firstValue later overwrites its first cell with
        // the real value in its own type, which this call could not do for a number.
        check(worksheet_merge_range(ws, lxw_row_t(offset + m.firstRow - 1), lxw_col_t(m.firstColumn - 1), lxw_row_t(offset + m.lastRow - 1),
                                    lxw_col_t(m.lastColumn - 1), "", first ? formatOf(first->style) : nullptr));
    };
    const auto isCovered = [&covered](int r, int c) {
        return r <= int(covered.size()) && c <= int(covered[std::size_t(r - 1)].size()) && covered[std::size_t(r - 1)][std::size_t(c - 1)];
    };
    const auto rowCells = [&](int r) {
        const auto& cells = sheet.rows()[std::size_t(r - 1)];
        for (int c = 1; c <= int(cells.size()); ++c)
            if (!isCovered(r, c))
                writeCellTo(ws, formatOf(cells[std::size_t(c - 1)].style), offset + r, c, cells[std::size_t(c - 1)], scratch);
    };
    const auto firstValue = [&](const Merge& m) {
        // When the first cell is empty, what mergeRange wrote already stands for it.
        if (const Cell* first = sheet.cell(m.firstRow, m.firstColumn); first && first->kind != Cell::Kind::empty)
            writeCellTo(ws, formatOf(first->style), offset + m.firstRow, m.firstColumn, *first, scratch);
    };
    if (!ordered) {
        for (const Merge& m : sheet.merges()) {
            mergeRange(m);
            cover(m);
        }
        for (int r = 1; r <= sheet.lastRow(); ++r)
            rowCells(r);
        for (const Merge& m : sheet.merges())
            firstValue(m);
        return;
    }
    // All ranges are marked before the first row is written, so that rowCells skips the lower rows
    // of a range when it reaches them.
    for (const Merge& m : sheet.merges())
        cover(m);
    for (int r = 1; r <= sheet.lastRow(); ++r) {
        // The height is set together with its row, because in constant memory a row can no longer
        // be changed once a later one has been started.
        if (std::size_t(r) <= sheet.rowHeights().size() && sheet.rowHeights()[std::size_t(r - 1)] >= 0)
            check(worksheet_set_row(ws, lxw_row_t(offset + r - 1), sheet.rowHeights()[std::size_t(r - 1)], nullptr));
        for (const Merge& m : sheet.merges())
            if (m.firstRow == r)
                mergeRange(m);
        rowCells(r);
        for (const Merge& m : sheet.merges())
            if (m.firstRow == r)
                firstValue(m);
    }
}

} // namespace

QByteArray toXlsx(const Sheet& sheet)
{
    // Checked before the workbook is created, so a sheet that is too long costs no writing.
    if (sheet.lastRow() > kMaxRows)
        throw std::runtime_error(tooManyRowsText(sheet.lastRow()).toStdString());
    WorkbookFile book;
    const QByteArray name = safeSheetName(sheet.name).toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(book.book(), name.constData());
    if (!ws)
        throw std::runtime_error("the worksheet could not be added");

    FormatCache cache(book.book());
    // Formats are made on first use and remembered by style number, so the cache is asked once for
    // each style and not for each cell.
    std::vector<lxw_format*> formats(sheet.styles().size(), nullptr);
    const auto formatOf = [&](std::uint32_t id) -> lxw_format* {
        if (id == 0)
            return nullptr;
        if (!formats[id])
            formats[id] = cache.get(sheet.styles()[id]);
        return formats[id];
    };
    writeCells(ws, sheet, 0, false, formatOf);

    for (std::size_t c = 0; c < sheet.columnWidths().size(); ++c)
        if (sheet.columnWidths()[c] >= 0)
            check(worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), sheet.columnWidths()[c], nullptr));
    for (std::size_t r = 0; r < sheet.rowHeights().size(); ++r)
        if (sheet.rowHeights()[r] >= 0)
            check(worksheet_set_row(ws, lxw_row_t(r), sheet.rowHeights()[r], nullptr));
    // Asked for only after the cells are written, when each style they use has been through the
    // cache.
    book.keepCentred(cache.centredWithIndent());
    return book.finish();
}

// The cache is built from the workbook, so m_book has to stay declared before m_cache in the
// class: members are initialised in the order of their declaration.
SheetStream::SheetStream(const QString& name)
    : m_book(std::make_unique<WorkbookFile>(QString(), true))
    , m_cache(std::make_unique<FormatCache>(m_book->book()))
{
    const QByteArray utf8 = safeSheetName(name).toUtf8();
    m_sheet = m_book->addWorksheet(utf8.constData());
    if (!m_sheet)
        throw std::runtime_error("the worksheet could not be added");
}

// Defined here because unique_ptr needs the complete WorkbookFile and FormatCache to delete them.
SheetStream::~SheetStream() = default;

void SheetStream::write(const Sheet& part, int firstRow)
{
    // Parts must come in rising order without overlap; gaps are allowed. A part of 500 rows
    // written at row 11 fills rows 11 to 510, so the next one may start at 511 at the earliest.
    if (firstRow <= m_lastRow)
        throw std::logic_error("a worksheet part before rows already written");
    const int offset = firstRow - 1;
    if (offset + part.lastRow() > kMaxRows)
        throw std::runtime_error(tooManyRowsText(offset + part.lastRow()).toStdString());
    // Style numbers mean something only within their own part, so this table is new for each call,
    // while m_cache lasts for the whole workbook.
    std::vector<lxw_format*> formats(part.styles().size(), nullptr);
    const auto formatOf = [&](std::uint32_t id) -> lxw_format* {
        if (id == 0)
            return nullptr;
        if (!formats[id])
            formats[id] = m_cache->get(part.styles()[id]);
        return formats[id];
    };
    writeCells(m_sheet, part, offset, true, formatOf);
    // The widest text of each column, as Sheet::fitColumn measures it over the whole sheet.
    for (int c = 1; c <= part.lastColumn(); ++c) {
        if (c > int(m_widest.size()))
            m_widest.resize(std::size_t(c), 0);
        for (int r = 1; r <= part.lastRow(); ++r) {
            const Cell* cell = part.cell(r, c);
            if (!cell)
                continue;
            const bool inWideMerge = std::any_of(part.merges().begin(), part.merges().end(), [r, c](const Merge& m) {
                return m.firstRow <= r && r <= m.lastRow && m.firstColumn <= c && c <= m.lastColumn && m.firstColumn != m.lastColumn;
            });
            // The plain text width is kept across parts; fittedWidth is applied once, in
            // fitColumns.
            if (!inWideMerge)
                m_widest[std::size_t(c - 1)] = std::max(m_widest[std::size_t(c - 1)], part.textWidth(*cell));
        }
    }
    for (std::size_t c = 0; c < part.columnWidths().size(); ++c)
        if (part.columnWidths()[c] >= 0) {
            if (c >= m_widths.size())
                m_widths.resize(c + 1, -1);
            // A width set by a later part replaces the one from an earlier part.
            m_widths[c] = part.columnWidths()[c];
        }
    m_lastRow = std::max(m_lastRow, offset + part.lastRow());
}

void SheetStream::fitColumns(int columns)
{
    for (int c = 1; c <= columns; ++c) {
        if (c > int(m_widths.size()))
            m_widths.resize(std::size_t(c), -1);
        // Replaces widths the parts have set for these columns. Parts written afterwards are not
        // measured into the result.
        m_widths[std::size_t(c - 1)] = fittedWidth(c <= int(m_widest.size()) ? m_widest[std::size_t(c - 1)] : 0);
    }
}

QString SheetStream::close()
{
    // Widths are held back until here because they may change with each part; they have to reach
    // the worksheet before the workbook is closed, which writes the file.
    for (std::size_t c = 0; c < m_widths.size(); ++c)
        if (m_widths[c] >= 0)
            check(worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), m_widths[c], nullptr));
    m_book->keepCentred(m_cache->centredWithIndent());
    m_book->close();
    return m_book->path();
}

} // namespace sheets
