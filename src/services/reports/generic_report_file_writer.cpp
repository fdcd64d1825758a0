#include "services/reports/generic_report_file_writer.h"
#include "utils/file_names.h"

#include "db/repositories/state_repository.h"
#include "generated/app_localizations.h"
#include "service_locator.h"
#include "services/pdf/pdf_repository.h"
#include "utils/amounts/amount_text.h"
#include "utils/logger/logger.h"
#include "utils/utills.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace reports {

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
const QString kDateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm");

bool isNumeric(ColumnKind kind)
{
    return kind == ColumnKind::amount || kind == ColumnKind::quantity || kind == ColumnKind::number || kind == ColumnKind::percent;
}

bool holdsNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool holdsDate(const QVariant& value)
{
    return value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
}

QString dateText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(kDateFormat);
    const QDateTime dt = value.toDateTime();
    if (!dt.isValid())
        return QString();
    return dt.time() == QTime(0, 0) ? dt.toString(kDateFormat) : dt.toString(kDateTimeFormat);
}

QString trimmedNumber(double value, int decimals)
{
    return amounts::fmtQty(amounts::roundTo(value, decimals));
}

// A number in a text or date column: reals to at most 2 decimals, whole numbers as they are.
QString looseNumber(const QVariant& value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float ? trimmedNumber(value.toDouble(), 2)
                                                                                     : value.toString();
}

// The kind a summary figure is written as, from the value it holds.
ColumnKind summaryKind(const QVariant& value)
{
    if (holdsDate(value))
        return ColumnKind::date;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return ColumnKind::amount;
    default:
        return holdsNumber(value) ? ColumnKind::number : ColumnKind::text;
    }
}

QString periodLine(const ReportDocument& document)
{
    const auto day = [](const QDateTime& dt) { return dt.date().toString(kDateFormat); };
    if (document.from && document.to) {
        if (document.from->date() == document.to->date())
            return locFormat("reportFileDate", {day(*document.from)});
        return locFormat("reportFilePeriod", {day(*document.from), day(*document.to)});
    }
    if (document.from)
        return locFormat("reportFileFrom", {day(*document.from)});
    if (document.to)
        return locFormat("reportFileUpTo", {day(*document.to)});
    return QString();
}

QString titleOf(const ReportDocument& document)
{
    return document.title.isEmpty() ? QStringLiteral("report") : document.title;
}

// The lines above the tables: the company block, then the title, the period and the subtitles.
struct Heading {
    QString company;
    QStringList companyLines; // address, GSTIN, state (those that are known)
    QString title;
    QString period;
    QStringList subtitles;
};

Heading headingOf(const CompanyModel& company, const ReportDocument& document, const QString& state)
{
    Heading h;
    h.company = company.businessName;
    if (company.location && !company.location->trimmed().isEmpty())
        h.companyLines << company.location->trimmed();
    if (company.gstin && !company.gstin->trimmed().isEmpty())
        h.companyLines << locFormat("reportFileGstin", {company.gstin->trimmed()});
    if (!state.isEmpty())
        h.companyLines << locFormat("reportFileState", {state});
    h.title = document.title;
    h.period = periodLine(document);
    h.subtitles = document.subtitleLines;
    return h;
}

// --- PDF ------------------------------------------------------------------------------------

pdfkit::Align alignOf(ColumnKind kind)
{
    if (isNumeric(kind))
        return pdfkit::Align::Right;
    return kind == ColumnKind::date ? pdfkit::Align::Center : pdfkit::Align::Left;
}

double weightOf(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::text: return 2.0;
    case ColumnKind::date: return 1.3;
    case ColumnKind::amount: return 1.3;
    default: return 1.0;
    }
}

pdfkit::BlockPtr cellBlock(const QString& text, const pdfkit::TextStyle& style, pdfkit::Align align)
{
    auto inner = pdfkit::box(pdfkit::text(text, style, align));
    inner->padding(3, 2, 3, 2);
    return inner;
}

pdfkit::BlockPtr tableBlock(const ReportTable& table, double fontSize)
{
    const pdfkit::TextStyle plain{fontSize, false};
    const pdfkit::TextStyle bold{fontSize, true};
    const QColor shade(0xEE, 0xEE, 0xEE);
    std::vector<pdfkit::TableBlock::Column> columns;
    for (const ReportColumn& c : table.columns)
        columns.push_back({weightOf(c.kind), -1});
    std::vector<pdfkit::TableBlock::Row> rows;
    pdfkit::TableBlock::Row header;
    header.header = true;
    header.fill = shade;
    for (const ReportColumn& c : table.columns)
        header.cells.push_back({cellBlock(c.title, bold, pdfkit::Align::Center), pdfkit::Align::Center});
    rows.push_back(std::move(header));
    for (const auto& values : table.rows) {
        pdfkit::TableBlock::Row row;
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const ReportColumn& c = table.columns[i];
            const QString text = i < values.size() ? GenericReportFileWriter::displayText(c.kind, values[i]) : QString();
            row.cells.push_back({cellBlock(text, plain, alignOf(c.kind)), alignOf(c.kind)});
        }
        rows.push_back(std::move(row));
    }
    if (table.rows.empty() && !table.columns.empty()) {
        pdfkit::TableBlock::Row row;
        row.cells.push_back({cellBlock(loc("reportFileNoRows"), plain, pdfkit::Align::Left), pdfkit::Align::Left});
        for (std::size_t i = 1; i < table.columns.size(); ++i)
            row.cells.push_back({cellBlock(QString(), plain, pdfkit::Align::Left), pdfkit::Align::Left});
        rows.push_back(std::move(row));
    }
    if (!table.totals.empty()) {
        pdfkit::TableBlock::Row row;
        row.fill = shade;
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const ReportColumn& c = table.columns[i];
            const QString text = i < table.totals.size() ? GenericReportFileWriter::displayText(c.kind, table.totals[i]) : QString();
            row.cells.push_back({cellBlock(text, bold, alignOf(c.kind)), alignOf(c.kind)});
        }
        rows.push_back(std::move(row));
    }
    auto block = std::make_shared<pdfkit::TableBlock>(std::move(columns), std::move(rows), 0.5, QColor(0x99, 0x99, 0x99));
    return block;
}

// --- XLSX -----------------------------------------------------------------------------------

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
    ~XlsxBook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    XlsxBook(const XlsxBook&) = delete;
    XlsxBook& operator=(const XlsxBook&) = delete;

    lxw_workbook* book() const { return m_book; }
    QByteArray finish()
    {
        const lxw_error result = workbook_close(m_book);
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

void check(lxw_error result)
{
    if (result != LXW_NO_ERROR)
        throw std::runtime_error(std::string("the worksheet could not be written: ") + lxw_strerror(result));
}

void writeText(lxw_worksheet* sheet, int row, int col, const QString& text, lxw_format* format)
{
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
    if (isNumeric(kind) && holdsNumber(value)) {
        const double v = value.toDouble();
        lxw_format* format = kind == ColumnKind::amount ? (emphasised ? f.amountBold : f.amount) : (emphasised ? f.numberBold : f.number);
        check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(col), std::isfinite(v) ? v : 0.0, format));
        return;
    }
    if (holdsDate(value)) {
        const QDateTime dt = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime();
        if (!dt.isValid())
            return;
        lxw_datetime when = toLxw(value);
        lxw_format* format = dt.time() == QTime(0, 0) ? (emphasised ? f.dateBold : f.date) : f.dateTime;
        check(worksheet_write_datetime(sheet, lxw_row_t(row), lxw_col_t(col), &when, format));
        return;
    }
    writeText(sheet, row, col, value.toString(), emphasised ? f.bold : nullptr);
}

// --- CSV ------------------------------------------------------------------------------------

class CsvOut {
public:
    void line(const QStringList& fields)
    {
        m_text += fields.join(QLatin1Char(','));
        m_text += QStringLiteral("\r\n");
    }
    void textLine(const QString& text) { line({GenericReportFileWriter::csvField(text, true)}); }
    void blank() { m_text += QStringLiteral("\r\n"); }
    QByteArray bytes() const { return QByteArray("\xEF\xBB\xBF") + m_text.toUtf8(); }

private:
    QString m_text;
};

QString csvCell(ColumnKind kind, const QVariant& value)
{
    const QString text = GenericReportFileWriter::plainText(kind, value);
    const bool written = isNumeric(kind) && holdsNumber(value);
    return GenericReportFileWriter::csvField(text, !written);
}

} // namespace

GenericReportFileWriter::GenericReportFileWriter(std::function<qint64()> clock)
    : m_clock(std::move(clock))
{
}

qint64 GenericReportFileWriter::now() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

QString GenericReportFileWriter::extension(ReportFileFormat format)
{
    switch (format) {
    case ReportFileFormat::pdf: return QStringLiteral("pdf");
    case ReportFileFormat::xlsx: return QStringLiteral("xlsx");
    case ReportFileFormat::csv: return QStringLiteral("csv");
    }
    return QStringLiteral("pdf");
}

QString GenericReportFileWriter::formatName(ReportFileFormat format)
{
    return extension(format).toUpper();
}

QString GenericReportFileWriter::fileName(const ReportDocument& document, ReportFileFormat format, qint64 epochMs)
{
    const QString stem = document.stem.isEmpty() ? QStringLiteral("report_") : document.stem;
    return FileNames::fitted(PdfRepository::safeFileComponent(stem), QString::number(epochMs) + QLatin1Char('.') + extension(format));
}

QString GenericReportFileWriter::displayText(ColumnKind kind, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (holdsDate(value))
        return dateText(value);
    if (!holdsNumber(value))
        return value.toString();
    const double v = value.toDouble();
    switch (kind) {
    case ColumnKind::amount: {
        QString text = Utils::formatAmount(v);
        text.remove(QStringLiteral("₹"));
        return text;
    }
    case ColumnKind::quantity: return trimmedNumber(v, 3);
    case ColumnKind::number: return QString::number(qint64(std::llround(v)));
    case ColumnKind::percent: return trimmedNumber(v, 2) + QLatin1Char('%');
    case ColumnKind::date:
    case ColumnKind::text: return looseNumber(value);
    }
    return value.toString();
}

QString GenericReportFileWriter::plainText(ColumnKind kind, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (holdsDate(value))
        return dateText(value);
    if (!holdsNumber(value))
        return value.toString();
    const double v = value.toDouble();
    switch (kind) {
    case ColumnKind::amount: return amounts::fixed2(v);
    case ColumnKind::quantity: return trimmedNumber(v, 3);
    case ColumnKind::number: return QString::number(qint64(std::llround(v)));
    case ColumnKind::percent: return trimmedNumber(v, 2);
    case ColumnKind::date:
    case ColumnKind::text: return looseNumber(value);
    }
    return value.toString();
}

QString GenericReportFileWriter::csvField(const QString& text, bool isText)
{
    QString field = text;
    if (isText && !field.isEmpty()) {
        const QChar first = field.front();
        if (first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r')
            field.prepend(QLatin1Char('\''));
    }
    if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\n'))
        || field.contains(QLatin1Char('\r'))) {
        field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        field = QLatin1Char('"') + field + QLatin1Char('"');
    }
    return field;
}

QString GenericReportFileWriter::stateName(const CompanyModel& company) const
{
    if (!company.stateId || company.stateId->isEmpty() || !getIt().isRegistered<StateRepository>())
        return QString();
    try {
        return getIt().get<StateRepository>()->fetchStateName(*company.stateId);
    } catch (const std::exception& e) {
        loggerDavuveZaz().warning(QStringLiteral("[Report] GenericReportFileWriter state name not read: ") + QString::fromUtf8(e.what()));
        return QString();
    }
}

pdfkit::PagedDocument GenericReportFileWriter::layoutPdf(const CompanyModel& company, const ReportDocument& document) const
{
    const Heading h = headingOf(company, document, stateName(company));
    std::vector<pdfkit::BlockPtr> blocks;
    blocks.push_back(pdfkit::named(pdfkit::text(h.company, pdfkit::TextStyle{14, true}), QStringLiteral("company")));
    for (const QString& line : h.companyLines)
        blocks.push_back(pdfkit::text(line, pdfkit::TextStyle{9, false}));
    blocks.push_back(pdfkit::space(8));
    blocks.push_back(pdfkit::rule(0.5, QColor(0x99, 0x99, 0x99)));
    blocks.push_back(pdfkit::space(6));
    blocks.push_back(pdfkit::named(pdfkit::text(h.title, pdfkit::TextStyle{12, true}, pdfkit::Align::Center), QStringLiteral("title")));
    if (!h.period.isEmpty())
        blocks.push_back(pdfkit::named(pdfkit::text(h.period, pdfkit::TextStyle{9, false}, pdfkit::Align::Center), QStringLiteral("period")));
    for (const QString& line : h.subtitles)
        blocks.push_back(pdfkit::text(line, pdfkit::TextStyle{9, false}, pdfkit::Align::Center));
    for (const ReportTable& table : document.tables) {
        blocks.push_back(pdfkit::space(10));
        if (!table.caption.isEmpty())
            blocks.push_back(pdfkit::text(table.caption, pdfkit::TextStyle{10, true}));
        if (!table.caption.isEmpty())
            blocks.push_back(pdfkit::space(3));
        const double fontSize = table.columns.size() > 10 ? 6.5 : 8;
        blocks.push_back(pdfkit::named(tableBlock(table, fontSize), QStringLiteral("table")));
    }
    if (!document.summary.empty()) {
        blocks.push_back(pdfkit::space(10));
        std::vector<pdfkit::TableBlock::Row> rows;
        for (const auto& [label, value] : document.summary) {
            pdfkit::TableBlock::Row row;
            row.cells.push_back({cellBlock(label, pdfkit::TextStyle{9, true}, pdfkit::Align::Left), pdfkit::Align::Left});
            const ColumnKind kind = summaryKind(value);
            row.cells.push_back({cellBlock(displayText(kind, value), pdfkit::TextStyle{9, false}, alignOf(kind)), alignOf(kind)});
            rows.push_back(std::move(row));
        }
        auto summary = std::make_shared<pdfkit::TableBlock>(std::vector<pdfkit::TableBlock::Column>{{2, -1}, {1, -1}}, std::move(rows), 0.5,
                                                            QColor(0x99, 0x99, 0x99));
        summary->rowLinesOnly();
        blocks.push_back(pdfkit::named(summary, QStringLiteral("summary")));
    }
    pdfkit::PageSetup setup;
    if (document.landscape)
        setup.size = QSizeF(setup.size.height(), setup.size.width());
    return pdfkit::flow(std::move(blocks), setup);
}

QByteArray GenericReportFileWriter::renderPdf(const CompanyModel& company, const ReportDocument& document) const
{
    pdfkit::ensureFonts();
    return pdfkit::renderPdf(layoutPdf(company, document), titleOf(document));
}

QByteArray GenericReportFileWriter::renderXlsx(const CompanyModel& company, const ReportDocument& document) const
{
    const Heading h = headingOf(company, document, stateName(company));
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
    int row = 0;
    writeText(sheet, row++, 0, h.company, f.title);
    for (const QString& line : h.companyLines)
        writeText(sheet, row++, 0, line, nullptr);
    ++row;
    writeText(sheet, row++, 0, h.title, f.title);
    if (document.from || document.to) {
        writeText(sheet, row, 0, loc("reportFilePeriodLabel"), f.bold);
        if (document.from)
            writeCell(sheet, f, row, 1, ColumnKind::date, QVariant(document.from->date()), false);
        if (document.to)
            writeCell(sheet, f, row, 2, ColumnKind::date, QVariant(document.to->date()), false);
        ++row;
    }
    for (const QString& line : h.subtitles)
        writeText(sheet, row++, 0, line, nullptr);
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
            for (std::size_t c = 0; c < table.columns.size() && c < values.size(); ++c)
                writeCell(sheet, f, row, int(c), table.columns[c].kind, values[c], false);
            ++row;
        }
        if (!table.totals.empty()) {
            for (std::size_t c = 0; c < table.columns.size() && c < table.totals.size(); ++c)
                writeCell(sheet, f, row, int(c), table.columns[c].kind, table.totals[c], true);
            ++row;
        }
    }
    if (!document.summary.empty()) {
        ++row;
        for (const auto& [label, value] : document.summary) {
            writeText(sheet, row, 0, label, f.bold);
            writeCell(sheet, f, row, 1, summaryKind(value), value, false);
            ++row;
        }
    }
    worksheet_set_column(sheet, 0, 0, 28, nullptr);
    worksheet_set_column(sheet, 1, lxw_col_t(widest), 16, nullptr);
    return book.finish();
}

QByteArray GenericReportFileWriter::renderCsv(const CompanyModel& company, const ReportDocument& document) const
{
    const Heading h = headingOf(company, document, stateName(company));
    CsvOut out;
    out.textLine(h.company);
    for (const QString& line : h.companyLines)
        out.textLine(line);
    out.blank();
    out.textLine(h.title);
    if (!h.period.isEmpty())
        out.textLine(h.period);
    for (const QString& line : h.subtitles)
        out.textLine(line);
    for (const ReportTable& table : document.tables) {
        out.blank();
        if (!table.caption.isEmpty())
            out.textLine(table.caption);
        QStringList header;
        for (const ReportColumn& c : table.columns)
            header << csvField(c.title, true);
        out.line(header);
        for (const auto& values : table.rows) {
            QStringList fields;
            for (std::size_t c = 0; c < table.columns.size(); ++c)
                fields << (c < values.size() ? csvCell(table.columns[c].kind, values[c]) : QString());
            out.line(fields);
        }
        if (!table.totals.empty()) {
            QStringList fields;
            for (std::size_t c = 0; c < table.columns.size(); ++c)
                fields << (c < table.totals.size() ? csvCell(table.columns[c].kind, table.totals[c]) : QString());
            out.line(fields);
        }
    }
    if (!document.summary.empty()) {
        out.blank();
        for (const auto& [label, value] : document.summary)
            out.line({csvField(label, true), csvCell(summaryKind(value), value)});
    }
    return out.bytes();
}

QString ReportFileWriter::failureText(const ReportDocument&, ReportFileFormat, const QString& cause) const
{
    return cause;
}

QString ReportFileWriter::writeRendered(const ReportDocument& document, ReportFileFormat format, const QByteArray& bytes,
                                       const QString& path) const
{
    const QFileInfo target(path);
    try {
        return QFileInfo(PdfRepository::writeFileIn(target.absolutePath(), target.fileName(), bytes)).absoluteFilePath();
    } catch (const std::exception& e) {
        throw std::runtime_error(failureText(document, format, QString::fromUtf8(e.what())).toStdString());
    }
}

QString GenericReportFileWriter::failureText(const ReportDocument& document, ReportFileFormat format, const QString& cause) const
{
    return QStringLiteral("Failed to generate ") + titleOf(document) + QLatin1Char(' ') + formatName(format) + QStringLiteral(": ") + cause;
}

QByteArray GenericReportFileWriter::render(const CompanyModel& company, const ReportDocument& document, ReportFileFormat format)
{
    try {
        switch (format) {
        case ReportFileFormat::pdf: return renderPdf(company, document);
        case ReportFileFormat::xlsx: return renderXlsx(company, document);
        case ReportFileFormat::csv: return renderCsv(company, document);
        }
        throw std::runtime_error("unknown file format");
    } catch (const std::exception& e) {
        const QString text = failureText(document, format, QString::fromUtf8(e.what()));
        loggerDavuveZaz().error(QStringLiteral("[Report] GenericReportFileWriter render error: ") + text);
        throw std::runtime_error(text.toStdString());
    }
}

QCoro::Task<ReportFileOutcome> GenericReportFileWriter::write(CompanyModel company, ReportDocument document, ReportFileFormat format,
                                                              bool temporary)
{
    QByteArray bytes = render(company, document, format);
    const QString name = fileName(document, format, now());
    std::shared_ptr<PdfRepository> files =
        getIt().isRegistered<PdfRepository>() ? getIt().get<PdfRepository>() : std::make_shared<PdfRepository>();
    PdfOutput output;
    try {
        auto saving = files->saveFile(std::move(bytes), name, extension(format), temporary);
        output = co_await std::move(saving);
    } catch (const std::exception& e) {
        const QString text = failureText(document, format, QString::fromUtf8(e.what()));
        loggerDavuveZaz().error(QStringLiteral("[Report] GenericReportFileWriter write error: ") + text);
        throw std::runtime_error(text.toStdString());
    }
    if (!output.saved())
        co_return ReportFileOutcome{ReportFileOutcome::Status::cancelled, QString()};
    if (temporary)
        co_return ReportFileOutcome{ReportFileOutcome::Status::temporary, output.path};
    co_return ReportFileOutcome{ReportFileOutcome::Status::saved, output.path};
}

} // namespace reports
