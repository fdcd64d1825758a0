/*
 * Builds a report as a single worksheet and returns the finished workbook as bytes. The row count
 * is checked first, then an XlsxBook opens a workbook in a temporary folder and XlsxFormats
 * registers the cell styles with it. One row counter moves down the sheet while writeText and
 * writeCell fill in the heading, the tables and the summary. finish() has to come last, because
 * libxlsxwriter puts the file together only when the workbook is closed. Failures at any step are
 * thrown as std::runtime_error.
 */
#include "services/reports/generic_report_file_writer.h"

#include "generated/app_localizations.h"
#include "services/reports/report_file_parts.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

// The XLSX form of a report: one worksheet, numbers and dates in their own cell types.
namespace reports {

using namespace file_parts;

namespace {

// Splits a date or date-time into the parts libxlsxwriter takes. A plain QDate becomes midnight of
// that day, so 5 April 2024 gives 2024, 4, 5 and 0:00:00.
lxw_datetime toLxw(const QVariant& value)
{
    lxw_datetime out{};
    QDateTime dt = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime();
    out.year = dt.date().year();
    out.month = dt.date().month();
    out.day = dt.date().day();
    out.hour = dt.time().hour();
    out.min = dt.time().minute();
    out.sec = dt.time().second();
    return out;
}

// Owns the workbook and the temporary folder its file lives in. The library writes to a path, not
// to memory, so the bytes have to be read back from disk before the folder goes.
class XlsxBook {
public:
    XlsxBook()
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder for the workbook");
        m_path = m_dir.filePath(QStringLiteral("report.xlsx")).toLocal8Bit();
        m_book = workbook_new(m_path.constData());
        if (!m_book)
            throw std::runtime_error("the workbook could not be created");
    }
    // Reached with an open workbook only when rendering threw before finish(). Closing here frees
    // the library's memory, and it runs before m_dir is destroyed, so the folder is still there
    // for the close.
    ~XlsxBook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    // A copy would hold the same workbook pointer, and both destructors would close it.
    XlsxBook(const XlsxBook&) = delete;
    XlsxBook& operator=(const XlsxBook&) = delete;

    lxw_workbook* book() const { return m_book; }
    QByteArray finish()
    {
        const lxw_error result = workbook_close(m_book);
        // workbook_close frees the workbook even when it reports an error. The pointer is
        // therefore cleared before the result is checked, or the throw below would make the
        // destructor close it a second time.
        m_book = nullptr;
        if (result != LXW_NO_ERROR)
            throw std::runtime_error(std::string("the workbook could not be written: ") + lxw_strerror(result));
        QFile f(QString::fromLocal8Bit(m_path));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("the workbook could not be read back");
        return f.readAll();
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
    lxw_workbook* m_book = nullptr;
};

// Excel refuses these seven characters in a sheet name and allows at most 31 characters. They are
// dropped, not replaced: "Sales/Returns" becomes "SalesReturns". A title with nothing left falls
// back to "Report".
QString sheetName(const QString& title)
{
    QString name;
    for (const QChar c : title) {
        if (!QStringLiteral("[]:*?/\\").contains(c))
            name += c;
    }
    name = name.trimmed().left(31);
    return name.isEmpty() ? QStringLiteral("Report") : name;
}

// The rows a worksheet can hold.
constexpr std::size_t kMaxSheetRows = 1048576;

// Indian grouping (12,34,567.89) by number format conditions.
const char* kIndianAmountFormat = "[>=10000000]##\\,##\\,##\\,##0.00;[>=100000]##\\,##\\,##0.00;##,##0.00";

// The cell styles of one workbook. The workbook owns the formats, so these pointers hold only
// until it is closed and must not be freed here.
struct XlsxFormats {
    lxw_format* bold = nullptr;
    lxw_format* title = nullptr;
    lxw_format* header = nullptr;
    lxw_format* amount = nullptr;
    lxw_format* amountBold = nullptr;
    lxw_format* number = nullptr;
    lxw_format* numberBold = nullptr;
    lxw_format* date = nullptr;
    lxw_format* dateBold = nullptr;
    lxw_format* dateTime = nullptr;

    explicit XlsxFormats(lxw_workbook* book)
    {
        bold = workbook_add_format(book);
        format_set_bold(bold);
        title = workbook_add_format(book);
        format_set_bold(title);
        format_set_font_size(title, 14);
        header = workbook_add_format(book);
        format_set_bold(header);
        format_set_bg_color(header, 0xEEEEEE);
        format_set_border(header, LXW_BORDER_THIN);
        amount = workbook_add_format(book);
        format_set_num_format(amount, kIndianAmountFormat);
        amountBold = workbook_add_format(book);
        format_set_num_format(amountBold, kIndianAmountFormat);
        format_set_bold(amountBold);
        number = workbook_add_format(book);
        format_set_num_format(number, "General");
        numberBold = workbook_add_format(book);
        format_set_bold(numberBold);
        date = workbook_add_format(book);
        format_set_num_format(date, "dd/mm/yyyy");
        dateBold = workbook_add_format(book);
        format_set_num_format(dateBold, "dd/mm/yyyy");
        format_set_bold(dateBold);
        dateTime = workbook_add_format(book);
        format_set_num_format(dateTime, "dd/mm/yyyy hh:mm");
    }
};

// Turns a library error code into an exception, so a cell that could not be written stops the
// report instead of going missing from it.
void check(lxw_error result)
{
    if (result != LXW_NO_ERROR)
        throw std::runtime_error(std::string("the worksheet could not be written: ") + lxw_strerror(result));
}

void writeText(lxw_worksheet* sheet, int row, int col, const QString& text, lxw_format* format)
{
    // An empty text is skipped only when it has no format. With one it is still written, so a
    // column without a title keeps its header fill and border.
    if (text.isEmpty() && !format)
        return;
    const QByteArray utf8 = text.toUtf8();
    check(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(col), utf8.constData(), format));
}

// One cell in its real type: numbers as numbers, dates as dates, anything else as text.
void writeCell(lxw_worksheet* sheet, const XlsxFormats& f, int row, int col, ColumnKind kind, const QVariant& value, bool emphasised)
{
    if (value.isNull() || !value.isValid())
        return;
    // Both the column kind and the value must be numeric. A text such as "N/A" in an amount column
    // falls through to the text branch at the end.
    if (isNumeric(kind) && holdsNumber(value)) {
        const double v = value.toDouble();
        lxw_format* format = kind == ColumnKind::amount ? (emphasised ? f.amountBold : f.amount) : (emphasised ? f.numberBold : f.number);
        // A worksheet cell cannot hold infinity or NaN as a number, so either is written as 0.
        check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(col), std::isfinite(v) ? v : 0.0, format));
        return;
    }
    if (holdsDate(value)) {
        const QDateTime dt = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime();
        if (!dt.isValid())
            return;
        lxw_datetime when = toLxw(value);
        // The time is shown only when it is not midnight: 5 April 00:00 reads 05/04/2024, 5 April
        // 14:30 reads 05/04/2024 14:30. The format with a time has no bold form, so `emphasised`
        // has no effect there.
        lxw_format* format = dt.time() == QTime(0, 0) ? (emphasised ? f.dateBold : f.date) : f.dateTime;
        check(worksheet_write_datetime(sheet, lxw_row_t(row), lxw_col_t(col), &when, format));
        return;
    }
    writeText(sheet, row, col, value.toString(), emphasised ? f.bold : nullptr);
}

} // namespace

QByteArray GenericReportFileWriter::renderXlsx(const CompanyModel& company, const ReportDocument& document) const
{
    const Heading h = headingOf(company, document, stateName(company));
    // An upper estimate made before anything is created. The 12 leaves room for the heading, the
    // period and the spacing; the 4 per table are its blank row, caption, column titles and
    // totals. With no summary or subtitles, one table of 1,048,560 rows comes to exactly 1,048,576
    // and passes; one row more is refused.
    std::size_t rows = 12 + document.summary.size() + std::size_t(document.subtitleLines.size());
    for (const ReportTable& table : document.tables)
        rows += table.rows.size() + 4;
    if (rows > kMaxSheetRows)
        throw std::runtime_error("the report has " + std::to_string(rows) + " rows; a worksheet holds at most "
                                 + std::to_string(kMaxSheetRows) + " (choose a shorter period or CSV)");
    XlsxBook book;
    const QByteArray name = sheetName(titleOf(document)).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book.book(), name.constData());
    if (!sheet)
        throw std::runtime_error("the worksheet could not be added");
    const XlsxFormats f(book.book());
    // The next free row, counted from 0 as the library does. With two company lines the name is in
    // row 0, the lines in 1 and 2, row 3 stays blank and the title is in row 4.
    int row = 0;
    writeText(sheet, row++, 0, h.company, f.title);
    for (const QString& line : h.companyLines)
        writeText(sheet, row++, 0, line, nullptr);
    ++row;
    writeText(sheet, row++, 0, h.title, f.title);
    if (document.from || document.to) {
        // The period takes one row: label, start, end. The end stays in the third column even when
        // there is no start.
        writeText(sheet, row, 0, loc("reportFilePeriodLabel"), f.bold);
        if (document.from)
            writeCell(sheet, f, row, 1, ColumnKind::date, QVariant(document.from->date()), false);
        if (document.to)
            writeCell(sheet, f, row, 2, ColumnKind::date, QVariant(document.to->date()), false);
        ++row;
    }
    for (const QString& line : h.subtitles)
        writeText(sheet, row++, 0, line, nullptr);
    // The most columns of any table, at least 3 so that the label and the two period dates are
    // covered; it sets how far the column widths reach below.
    std::size_t widest = 3;
    for (const ReportTable& table : document.tables) {
        ++row;
        widest = std::max(widest, table.columns.size());
        if (!table.caption.isEmpty())
            writeText(sheet, row++, 0, table.caption, f.bold);
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            writeText(sheet, row, int(c), table.columns[c].title, f.header);
        ++row;
        for (const auto& values : table.rows) {
            // The loop stops at the shorter of the two, so a row with fewer values leaves its last
            // cells blank and surplus values are left out.
            for (std::size_t c = 0; c < table.columns.size() && c < values.size(); ++c)
                writeCell(sheet, f, row, int(c), table.columns[c].kind, values[c], false);
            ++row;
        }
        if (!table.totals.empty()) {
            // Totals take their kind from the column above them, so an amount total gets the same
            // grouping as its column, in bold.
            for (std::size_t c = 0; c < table.columns.size() && c < table.totals.size(); ++c)
                writeCell(sheet, f, row, int(c), table.columns[c].kind, table.totals[c], true);
            ++row;
        }
    }
    if (!document.summary.empty()) {
        ++row;
        for (const auto& [label, value] : document.summary) {
            writeText(sheet, row, 0, label, f.bold);
            // Summary figures have no column to give them a kind, so it is worked out from each
            // value.
            writeCell(sheet, f, row, 1, summaryKind(value), value, false);
            ++row;
        }
    }
    worksheet_set_column(sheet, 0, 0, 28, nullptr);
    worksheet_set_column(sheet, 1, lxw_col_t(widest), 16, nullptr);
    return book.finish();
}

} // namespace reports
