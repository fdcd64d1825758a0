#pragma once

#include "models/company_model.h"
#include "services/reports/report_export.h"
#include "services/reports/report_file_writer.h"

#include <QCoro/QCoroTask>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A report file written a page of rows at a time: the rows are read, laid out and written a page
// at a time and let go, so a year of rows is never held whole. Between pages the event loop runs:
// the window answers, the progress shows, a cancel is heard. The file is written beside its place
// under a temporary name and put in place only when whole: a cancel or a failure leaves neither
// the file nor the temporary one.
namespace reports {

// The parts of one report file in the order they are written.
class ReportFileStream {
public:
    virtual ~ReportFileStream() = default;
    // Writes the next part to `out`; false once the file is whole (nothing more was written).
    // Throws std::runtime_error with the cause.
    virtual bool writeNext(QIODevice& out) = 0;
    // The work done and the whole of it, in the report's own units (documents read).
    virtual qint64 done() const = 0;
    virtual qint64 total() const = 0;
    // Lets go of `out` (a writer still holding it ends what it wrote); called once the file is
    // whole, cancelled or failed, before `out` goes.
    virtual void release() {}
};

// What a report holder gives for a streamed export.
struct StreamedReport {
    // Opens the stream of the file in `format` for the company (reads the report's documents,
    // not their lines). Throws the cause.
    std::function<std::unique_ptr<ReportFileStream>(const CompanyModel& company, ReportFileFormat format)> open;
    // The file's suggested name ("gstr1_report_<ms>.csv").
    std::function<QString(ReportFileFormat format, qint64 epochMs)> fileName;
    // The text of a failure around its cause ("Failed to generate GSTR1 Report CSV: <cause>").
    std::function<QString(ReportFileFormat format, const QString& cause)> failureText;
};

// Whether the designs of the report files write `type` in `format` a page at a time (GSTR-1).
bool hasStreamedDesign(ReportType type, ReportFileFormat format);

// Writes every part of `stream` to `path` (its folder must exist). Answers false when `cancelled`
// said so between two parts (nothing is left behind); throws std::runtime_error with the cause
// when a part or the file fails (nothing is left behind either). `progress` hears the work done
// after each part.
QCoro::Task<bool> writeStreamed(ReportFileStream& stream, QString path, std::function<void(qint64 done, qint64 total)> progress,
                                std::function<bool()> cancelled);

// The export of a report as `runExport` runs it (the right, the session's company, the save
// dialog or the temporary file to print, the toasts), its file streamed a page at a time with
// the progress and the cancel of `screen`. A cancel shows nothing and leaves no file; a failure
// shows `failurePrefix` + the error and leaves no file. `report` none: nothing is loaded
// (`notLoaded`). Never throws.
QCoro::Task<void> runStreamedExport(QObject* owner, ModuleKey section, std::optional<StreamedReport> report, ExportFlags flags,
                                    ExportTexts texts, ExportScreen screen = {});

} // namespace reports
