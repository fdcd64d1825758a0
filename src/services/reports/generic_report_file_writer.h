#pragma once

#include "pdf_designs/kit/pdf_document.h"
#include "services/reports/report_file_writer.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>

// The one file writer of every report: the same blocks in each format (company name, address,
// GSTIN and state; the title, the period and the subtitle lines; each table with its caption,
// columns, rows and totals row; the summary figures).
//  - PDF: A4 (landscape when the document asks), Noto fonts, amounts in the Indian grouping.
//  - XLSX: one worksheet; amounts, quantities and counts as numbers, dates as dates.
//  - CSV: UTF-8 with a byte order mark, CRLF line ends, fields quoted as RFC 4180 asks; a text
//    cell that a spreadsheet would read as a formula (= + - @, tab, carriage return first) gets a
//    leading apostrophe. Numbers are plain (no grouping), dates dd/MM/yyyy.
// Every failure is thrown as std::runtime_error "Failed to generate <title> <PDF|XLSX|CSV>: <cause>".
namespace reports {

class GenericReportFileWriter : public ReportFileWriter {
public:
    // `clock` gives the time in milliseconds since the epoch that names the files (tests fix it).
    explicit GenericReportFileWriter(std::function<qint64()> clock = {});

    // Saving asks where through PdfRepository's save dialog (a cancel is no failure); `temporary`
    // writes under Utils::fileTempPath() and answers the path to print.
    QCoro::Task<ReportFileOutcome> write(CompanyModel company, ReportDocument document, ReportFileFormat format,
                                         bool temporary) override;
    QByteArray render(const CompanyModel& company, const ReportDocument& document, ReportFileFormat format) override;
    QString failureText(const ReportDocument& document, ReportFileFormat format, const QString& cause) const override;

    // "<stem><ms>.<pdf|xlsx|csv>", the stem made safe for a file name ("report_" when empty).
    static QString fileName(const ReportDocument& document, ReportFileFormat format, qint64 epochMs);
    static QString extension(ReportFileFormat format);
    // "PDF", "XLSX", "CSV".
    static QString formatName(ReportFileFormat format);

    // The pages of the PDF (tests read the blocks).
    pdfkit::PagedDocument layoutPdf(const CompanyModel& company, const ReportDocument& document) const;
    QByteArray renderPdf(const CompanyModel& company, const ReportDocument& document) const;
    QByteArray renderXlsx(const CompanyModel& company, const ReportDocument& document) const;
    QByteArray renderCsv(const CompanyModel& company, const ReportDocument& document) const;

    // A cell as the PDF shows it: amounts with the Indian grouping and 2 decimals, quantities up
    // to 3 decimals, percents with "%", dates dd/MM/yyyy (with HH:mm when the time is not
    // midnight); a null value is empty.
    static QString displayText(ColumnKind kind, const QVariant& value);
    // A cell as the CSV holds it: numbers without grouping, dates as in displayText.
    static QString plainText(ColumnKind kind, const QVariant& value);
    // A CSV field: quoted when it holds a comma, a quote or a line break; formula-like text made
    // inert with a leading apostrophe.
    static QString csvField(const QString& text, bool isText);

private:
    QString stateName(const CompanyModel& company) const;
    qint64 now() const;

    std::function<qint64()> m_clock;
};

} // namespace reports
