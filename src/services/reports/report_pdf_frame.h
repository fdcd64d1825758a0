#pragma once

#include "pdf_designs/kit/pdf_document.h"
#include "pdf_designs/report/report_page_blocks.h"
#include "services/reports/report_file_writer.h"
#include "services/reports/report_frame_steps.h"
#include "services/staff_permission_service.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <typeinfo>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// The report PDFs with a page design of their own: one table of entries (file prefix, page
// orientation, the report's name in failures, log line, the right it needs, the design) run by
// one frame. Reports without an entry, and the spreadsheet formats, go to the writer behind it.
namespace reports {

// A refusal for want of a right: shown as it is, without the failure prefix.
class ExportRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReportPdfEntry {
    ReportType type;
    QString prefix;     // "invoice_report_"
    bool landscape = false;
    QString reportName; // "Invoice Report": "Failed to generate Invoice Report PDF: ..."
    QString logLine;    // "[Report] PdfRepository generateInvoiceReportPdf"
    ModuleKey module;
    const char* titleKey;
    // The file name starts with the document's own stem (a name made safe by the holder) instead
    // of the prefix.
    bool stemNamesFile = false;
    // The page blocks, or none when the document carries no rows of the report's type.
    std::function<std::optional<std::vector<pdfkit::BlockPtr>>(const report_pdf::PageHeading&, const ReportDocument&)> design;
    // Lists, statements and a transfer are no reports: such an entry serves the documents that
    // carry its input type, whatever their report type says.
    const std::type_info* input = nullptr;
    // Rights by key, any one of which lets the entry run (in place of the report's section).
    QStringList rightKeys;
    // Rights by key that depend on the document (a payment in or out), in place of `rightKeys`.
    std::function<QStringList(const ReportDocument&)> rightsOf;
    // The file name's stem from the document (a name from the data after the prefix).
    std::function<QString(const ReportDocument&)> stemOf;
    // The rows a document carries, for the log line (none: the rows of its tables).
    std::function<int(const ReportDocument&)> rowsOf;
};

const std::vector<ReportPdfEntry>& reportPdfEntries();
const ReportPdfEntry* reportPdfEntry(ReportType type);
// The entry of a document: the one of its input type, else the one of its report type.
const ReportPdfEntry* reportPdfEntry(const ReportDocument& document);

class ReportPdfWriter : public FramedReportWriter {
public:
    // `fallback` writes what has no entry here; `clock` gives the epoch milliseconds of file names.
    explicit ReportPdfWriter(std::shared_ptr<ReportFileWriter> fallback, std::function<qint64()> clock = {});

    // The pages of a designed report (tests read the blocks); none when it has no design here.
    // The theme is the one given, else the application's at the moment of the call.
    static std::optional<pdfkit::PagedDocument> layout(const CompanyModel& company, const ReportDocument& document,
                                                       const QString& stateName,
                                                       std::optional<report_pdf::ReportTheme> theme = std::nullopt);
    // The file name: the prefix (or the document's stem), the time in ms and ".pdf".
    static QString fileName(const ReportPdfEntry& entry, const ReportDocument& document, qint64 epochMs);

private:
    QCoro::Task<ReportFileOutcome> writeDesigned(CompanyModel company, ReportDocument document, ReportFileFormat format,
                                                 bool temporary) override;
    QByteArray renderDesigned(const CompanyModel& company, const ReportDocument& document, ReportFileFormat format) override;
    QString designedFailureText(const ReportDocument& document, ReportFileFormat format, const QString& cause) const override;
    static QString stateNameOf(const CompanyModel& company);
};

} // namespace reports
