#pragma once

#include "models/company_model.h"
#include "services/reports/report_document.h"

#include <QCoro/QCoroTask>
#include <QString>

// Writes a loaded report as a PDF, XLSX or CSV file: printing writes a temporary file (under the
// program's temporary folder) and hands back its path; saving goes through the save dialog.
namespace reports {

enum class ReportFileFormat { pdf, xlsx, csv };

// The export flags of the report screens. XLSX wins over CSV, CSV over PDF; only a PDF prints.
struct ExportFlags {
    bool isCsv = false;
    bool isPrint = false;
    bool isXlsx = false;
    ReportFileFormat format() const
    {
        return isXlsx ? ReportFileFormat::xlsx : isCsv ? ReportFileFormat::csv : ReportFileFormat::pdf;
    }
    bool prints() const { return format() == ReportFileFormat::pdf && isPrint; }
};

// Where a written report went. Failures are thrown ("Failed to generate <report> PDF: ...").
struct ReportFileOutcome {
    enum class Status { saved, cancelled, temporary };
    Status status = Status::saved;
    QString path; // the saved file or the temporary file to print; empty when cancelled
};

class ReportFileWriter {
public:
    virtual ~ReportFileWriter() = default;
    // `temporary`: write under the temporary folder for printing (PDF only) instead of asking
    // where to save. The file name is the document's stem, the time in ms and the extension;
    // name parts that come from the data pass PdfRepository::safeFileComponent.
    virtual QCoro::Task<ReportFileOutcome> write(CompanyModel company, ReportDocument document, ReportFileFormat format,
                                                 bool temporary) = 0;
    // Whether the file of a report of `type` in `format` is written a page at a time
    // (ReportFileStream) by the designs behind this writer; the report's holder then streams it.
    virtual bool streams(ReportType type, ReportFileFormat format) const;
    // The bytes of the file as write() would store them (device driver, tests).
    virtual QByteArray render(const CompanyModel& company, const ReportDocument& document, ReportFileFormat format) = 0;
    // The text write() throws for a file it cannot make, around its cause ("Failed to generate
    // <report> PDF: <cause>"); the cause as it is when the writer adds nothing.
    virtual QString failureText(const ReportDocument& document, ReportFileFormat format, const QString& cause) const;
    // Writes the bytes render() gave for the document whole to `path` (its folder created) without
    // asking (device driver, scripts); answers the absolute path. Throws std::runtime_error with
    // failureText() around the cause ("cannot write <path>: No space left on device").
    QString writeRendered(const ReportDocument& document, ReportFileFormat format, const QByteArray& bytes, const QString& path) const;
};

} // namespace reports
