/*
 * Turns a report document into the bytes of a PDF, XLSX or CSV file and hands them over for
 * saving. write() drives the whole path: it renders, forms the file name, then awaits the save and
 * reports the outcome. The PDF and CSV renderers walk the same content in the same order (heading,
 * tables, summary) and share one cell formatter, which differs only in shown or plain number
 * style. Errors in rendering or saving are logged and rethrown with a text that names the report
 * and the format.
 */
#include "services/reports/generic_report_file_writer.h"
#include "utils/file_names.h"

#include "repositories/state_repository.h"
#include "generated/app_localizations.h"
#include "services/reports/report_sources.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/report_file_parts.h"
#include "utils/amounts/amount_text.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace reports {

using namespace file_parts;

namespace {

QString trimmedNumber(double value, int decimals)
{
    return amounts::fmtQty(amounts::roundTo(value, decimals));
}

// A number in a text or date column: reals to at most 2 decimals, whole numbers as they are.
QString looseNumber(const QVariant& value)
{
    // Only real types are rounded; an integer keeps all its digits because it never passes through
    // a double here.
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float ? trimmedNumber(value.toDouble(), 2)
                                                                                     : value.toString();
}

// A cell's text: as the PDF shows it (`shown`: amounts grouped, percents with "%") or as the CSV
// holds it (plain numbers); dates, quantities and counts read the same in both.
QString cellText(ColumnKind kind, const QVariant& value, bool shown)
{
    if (value.isNull() || !value.isValid())
        return QString();
    // The value's own type is tested before the column kind, so a date reads as a date even in an
    // amount column, and text in a numeric column is returned unchanged instead of turning into 0.
    if (holdsDate(value))
        return dateText(value);
    if (!holdsNumber(value))
        return value.toString();
    const double v = value.toDouble();
    switch (kind) {
    case ColumnKind::amount: {
        if (!shown)
            return amounts::fixed2(v);
        QString text = Utils::formatAmount(v);
        // The cell carries the grouped figure without the currency sign.
        text.remove(QStringLiteral("₹"));
        return text;
    }
    case ColumnKind::quantity: return trimmedNumber(v, 3);
    // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    case ColumnKind::number: return QString::number(qint64(std::llround(v)));
    // The value already counts in percent, so 18 means 18 % and nothing is multiplied by 100.
    case ColumnKind::percent: return shown ? trimmedNumber(v, 2) + QLatin1Char('%') : trimmedNumber(v, 2);
    case ColumnKind::date:
    case ColumnKind::text: return looseNumber(value);
    }
    return value.toString();
}

// --- PDF ------------------------------------------------------------------------------------

pdfkit::Align alignOf(ColumnKind kind)
{
    if (isNumeric(kind))
        return pdfkit::Align::Right;
    return kind == ColumnKind::date ? pdfkit::Align::Center : pdfkit::Align::Left;
}

// Relative column width: a text column weighs 2.0 against 1.3 for a date or an amount and 1.0 for
// the remaining kinds.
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

// Builds the grid in the order header, data rows, totals. Each row gets exactly one cell per
// column, whatever the number of values supplied.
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
            // A short row is filled up with empty cells and surplus values are ignored: with 4
            // columns, a row of 3 values gets an empty fourth cell and a fifth value would not be
            // printed.
            const QString text = i < values.size() ? GenericReportFileWriter::displayText(c.kind, values[i]) : QString();
            row.cells.push_back({cellBlock(text, plain, alignOf(c.kind)), alignOf(c.kind)});
        }
        rows.push_back(std::move(row));
    }
    // A table without data says so in its first cell. The other cells are added empty to keep the
    // row as wide as the header; a table without columns gets no such row, since there is no cell
    // to hold the text.
    if (table.rows.empty() && !table.columns.empty()) {
        pdfkit::TableBlock::Row row;
        row.cells.push_back({cellBlock(loc("reportFileNoRows"), plain, pdfkit::Align::Left), pdfkit::Align::Left});
        for (std::size_t i = 1; i < table.columns.size(); ++i)
            row.cells.push_back({cellBlock(QString(), plain, pdfkit::Align::Left), pdfkit::Align::Left});
        rows.push_back(std::move(row));
    }
    // Empty totals mean no totals row. Otherwise it is shaded like the header, set in bold, and
    // filled up by the same rule as the data rows.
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

// --- CSV ------------------------------------------------------------------------------------

class CsvOut {
public:
    // Joins the fields as they are, so each must already have gone through csvField; a raw comma
    // would shift the columns after it.
    void line(const QStringList& fields)
    {
        m_text += fields.join(QLatin1Char(','));
        m_text += QStringLiteral("\r\n");
    }
    // The whole text is one field: a comma in an address leads to quoting, not to a second column.
    void textLine(const QString& text) { line({GenericReportFileWriter::csvField(text, true)}); }
    void blank() { m_text += QStringLiteral("\r\n"); }
    // The leading UTF-8 byte order mark lets spreadsheet programs recognise the encoding; without
    // it some show non-ASCII names garbled.
    QByteArray bytes() const { return QByteArray("\xEF\xBB\xBF") + m_text.toUtf8(); }

private:
    QString m_text;
};

QString csvCell(ColumnKind kind, const QVariant& value)
{
    const QString text = GenericReportFileWriter::plainText(kind, value);
    // Only a real number in a numeric column skips the text guard of csvField, so a negative
    // amount stays a number. The integer -250 in a text column is guarded and comes out as '-250.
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
    // An empty clock function falls back to the system time; a supplied one fixes the time used in
    // file names. Both count milliseconds since the epoch.
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

QString GenericReportFileWriter::extension(ReportFileFormat format)
{
    switch (format) {
    case ReportFileFormat::pdf: return QStringLiteral("pdf");
    case ReportFileFormat::xlsx: return QStringLiteral("xlsx");
    case ReportFileFormat::csv: return QStringLiteral("csv");
    }
    // Reached only by a value outside the enumeration.
    return QStringLiteral("pdf");
}

QString GenericReportFileWriter::formatName(ReportFileFormat format)
{
    return extension(format).toUpper();
}

QString GenericReportFileWriter::fileName(const ReportDocument& document, ReportFileFormat format, qint64 epochMs)
{
    // With no stem, time 1700000000000 and CSV, the two parts passed on are "report_" and
    // "1700000000000.csv". Only the stem is cleaned, as the second part holds just digits, a dot
    // and the extension.
    const QString stem = document.stem.isEmpty() ? QStringLiteral("report_") : document.stem;
    return FileNames::fitted(PdfRepository::safeFileComponent(stem), QString::number(epochMs) + QLatin1Char('.') + extension(format));
}

QString GenericReportFileWriter::displayText(ColumnKind kind, const QVariant& value)
{
    return cellText(kind, value, true);
}

QString GenericReportFileWriter::plainText(ColumnKind kind, const QVariant& value)
{
    return cellText(kind, value, false);
}

// Makes one CSV field in two steps. Text that a spreadsheet could take for a formula first gets an
// apostrophe, then a field with a comma, quote or line break is quoted. So =A1,"x" becomes
// "'=A1,""x""". The guard has to come first, because after quoting the first character would be
// the quote mark.
QString GenericReportFileWriter::csvField(const QString& text, bool isText)
{
    QString field = text;
    // The emptiness test protects front(), which must not be called on an empty string.
    if (isText && !field.isEmpty()) {
        const QChar first = field.front();
        if (first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r')
            field.prepend(QLatin1Char('\''));
    }
    if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\n'))
        || field.contains(QLatin1Char('\r'))) {
        // Inner quotes are doubled before the outer pair is added; the other way round would
        // double the outer pair too.
        field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        field = QLatin1Char('"') + field + QLatin1Char('"');
    }
    return field;
}

// The state name is only a part of the heading, so failing to read it is logged and yields an
// empty string instead of stopping the report.
QString GenericReportFileWriter::stateName(const CompanyModel& company) const
{
    try {
        return report_sources::stateName(company);
    } catch (const std::exception& e) {
        loggerDavuveZaz().warning(QStringLiteral("[Report] GenericReportFileWriter state name not read: ") + QString::fromUtf8(e.what()));
        return QString();
    }
}

// Collects the blocks from top to bottom, so the order of the push_back calls is the order on the
// page. Optional parts (period, captions, summary) add nothing when empty, not even their spacing.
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
        // Wide tables get smaller type: 10 columns still print at 8, 11 columns at 6.5.
        const double fontSize = table.columns.size() > 10 ? 6.5 : 8;
        blocks.push_back(pdfkit::named(tableBlock(table, fontSize), QStringLiteral("table")));
    }
    if (!document.summary.empty()) {
        blocks.push_back(pdfkit::space(10));
        std::vector<pdfkit::TableBlock::Row> rows;
        for (const auto& [label, value] : document.summary) {
            pdfkit::TableBlock::Row row;
            row.cells.push_back({cellBlock(label, pdfkit::TextStyle{9, true}, pdfkit::Align::Left), pdfkit::Align::Left});
            // A summary entry has no column to give its kind, so the kind is worked out from the
            // value and then decides both text and alignment.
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
    // Landscape swaps the default page's width and height. This must happen before flow(), which
    // receives the finished setup.
    if (document.landscape)
        setup.size = QSizeF(setup.size.height(), setup.size.width());
    return pdfkit::flow(std::move(blocks), setup);
}

QByteArray GenericReportFileWriter::renderPdf(const CompanyModel& company, const ReportDocument& document) const
{
    // Fonts are made ready before layoutPdf starts building and flowing text.
    pdfkit::ensureFonts();
    return pdfkit::renderPdf(layoutPdf(company, document), titleOf(document));
}

// Writes the PDF's content as plain lines, with blank lines between the sections. Unlike the PDF,
// a table without rows leaves just its header line, with no message.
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
        // The label is guarded as text, while a value of a numeric kind stays a plain number.
        for (const auto& [label, value] : document.summary)
            out.line({csvField(label, true), csvCell(summaryKind(value), value)});
    }
    return out.bytes();
}

// The base class passes the cause on unchanged; GenericReportFileWriter has its own wording.
QString ReportFileWriter::failureText(const ReportDocument&, ReportFileFormat, const QString& cause) const
{
    return cause;
}

bool ReportFileWriter::streams(ReportType, ReportFileFormat) const
{
    return false;
}

QString ReportFileWriter::writeRendered(const ReportDocument& document, ReportFileFormat format, const QByteArray& bytes,
                                       const QString& path) const
{
    // Splits the path into folder and name; a relative path is resolved against the current
    // working directory.
    const QFileInfo target(path);
    try {
        // The result is the path that writeFileIn reports, so callers should go on with it and not
        // with the path they passed in.
        return QFileInfo(PdfRepository::writeFileIn(target.absolutePath(), target.fileName(), bytes)).absoluteFilePath();
    } catch (const std::exception& e) {
        throw std::runtime_error(failureText(document, format, QString::fromUtf8(e.what())).toStdString());
    }
}

QString GenericReportFileWriter::failureText(const ReportDocument& document, ReportFileFormat format, const QString& cause) const
{
    // For a report titled "Sales" as CSV and the cause "disk full" this reads "Failed to generate
    // Sales CSV: disk full".
    return QStringLiteral("Failed to generate ") + titleOf(document) + QLatin1Char(' ') + formatName(format) + QStringLiteral(": ") + cause;
}

// Runs the renderer for the format. Each std::exception from it leaves as a runtime_error that
// already carries the full failure text, so callers must not wrap it again.
QByteArray GenericReportFileWriter::render(const CompanyModel& company, const ReportDocument& document, ReportFileFormat format)
{
    try {
        switch (format) {
        case ReportFileFormat::pdf: return renderPdf(company, document);
        case ReportFileFormat::xlsx: return renderXlsx(company, document);
        case ReportFileFormat::csv: return renderCsv(company, document);
        }
        // Thrown inside the try block, so an unknown format gets the same wording and log entry as
        // a failed renderer.
        throw std::runtime_error("unknown file format");
    } catch (const std::exception& e) {
        const QString text = failureText(document, format, QString::fromUtf8(e.what()));
        loggerDavuveZaz().error(QStringLiteral("[Report] GenericReportFileWriter render error: ") + text);
        throw std::runtime_error(text.toStdString());
    }
}

// Company and document are taken by value because a coroutine keeps its parameters in its own
// frame: the document is still needed for the failure text after the wait, when the caller's
// objects may be gone.
QCoro::Task<ReportFileOutcome> GenericReportFileWriter::write(CompanyModel company, ReportDocument document, ReportFileFormat format,
                                                              bool temporary)
{
    // Stays outside the try block below: render() has already logged and worded its failure, and
    // catching it here would add the prefix twice.
    QByteArray bytes = render(company, document, format);
    const QString name = fileName(document, format, now());
    std::shared_ptr<PdfRepository> files = report_sources::files();
    PdfOutput output;
    try {
        auto saving = files->saveFile(std::move(bytes), name, extension(format), temporary);
        output = co_await std::move(saving);
    } catch (const std::exception& e) {
        const QString text = failureText(document, format, QString::fromUtf8(e.what()));
        loggerDavuveZaz().error(QStringLiteral("[Report] GenericReportFileWriter write error: ") + text);
        throw std::runtime_error(text.toStdString());
    }
    // Tested before the temporary flag, so a save that was not completed counts as cancelled in
    // both modes and carries an empty path.
    if (!output.saved())
        co_return ReportFileOutcome{ReportFileOutcome::Status::cancelled, QString()};
    if (temporary)
        co_return ReportFileOutcome{ReportFileOutcome::Status::temporary, output.path};
    co_return ReportFileOutcome{ReportFileOutcome::Status::saved, output.path};
}

} // namespace reports
