#pragma once

#include "models/report_models/report_type.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/report_file_writer.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

// The steps the PDF and the spreadsheet frames write a designed report file by: the right, the
// build off the window's thread and the outcome of the save.
namespace reports::frame_steps {

// Lets the file be written when the user has the right: the report's `section` when `rightKeys`
// is empty, else any one of `rightKeys`. Throws ExportRefused (logged under `logLine`) when not.
QCoro::Task<void> requireRight(ModuleKey section, QStringList rightKeys, QString logLine);

// Runs `prepare` here, on the user-interface thread, then `build` on a worker so the window keeps
// answering. Gives the message of the failure of either ("unknown error" when it is no
// std::exception), none when both ran.
QCoro::Task<std::optional<QString>> buildOffThread(std::function<void()> prepare, std::function<void()> build);

// The registered PDF and file repository, a fresh one when none is registered.
std::shared_ptr<PdfRepository> fileRepository();

// The outcome of a save: cancelled, else the saved or temporary file.
ReportFileOutcome outcomeOf(const PdfOutput& output, bool temporary);

// The entry of a frame's table (PDF or spreadsheet) for a report type: the one that serves no
// input type.
template <class Entry>
const Entry* entryOfType(const std::vector<Entry>& entries, ReportType type)
{
    for (const Entry& e : entries)
        if (e.type == type && !e.input)
            return &e;
    return nullptr;
}

// The entry of a document in a frame's table: the one of its input type, else the one of its
// report type.
template <class Entry>
const Entry* entryOfDocument(const std::vector<Entry>& entries, const ReportDocument& document)
{
    if (document.source.has_value())
        for (const Entry& e : entries)
            if (e.input && *e.input == document.source.type())
                return &e;
    return entryOfType(entries, document.type);
}

} // namespace reports::frame_steps

namespace reports {

// A writer of the designed report files of one kind (PDF pages or spreadsheets): what has no
// design here goes to the writer behind it; file names carry the time of a clock tests can fix.
class FramedReportWriter : public ReportFileWriter {
public:
    QCoro::Task<ReportFileOutcome> write(CompanyModel company, ReportDocument document, ReportFileFormat format,
                                         bool temporary) override;
    QByteArray render(const CompanyModel& company, const ReportDocument& document, ReportFileFormat format) override;
    QString failureText(const ReportDocument& document, ReportFileFormat format, const QString& cause) const override;
    // The formats of the frame stream by their own designs; the writer behind answers for the rest.
    bool streams(ReportType type, ReportFileFormat format) const override;

    // Whether the document goes through a design of this frame: a format of the frame, a source
    // and a design of the frame for it.
    bool designs(const ReportDocument& document, ReportFileFormat format) const;

protected:
    // `fallback` writes what has no design here; `clock` gives the epoch milliseconds of file
    // names (none: the time of day). `makes` tells the formats of the frame, `designed` whether
    // the frame has a design for a document with a source.
    FramedReportWriter(std::shared_ptr<ReportFileWriter> fallback, std::function<qint64()> clock, bool (*makes)(ReportFileFormat),
                       bool (*designed)(const ReportDocument&))
        : m_fallback(std::move(fallback))
        , m_clock(std::move(clock))
        , m_makes(makes)
        , m_designed(designed)
    {
    }

    qint64 now() const;

    // The steps of a document that designs() lets through.
    virtual QCoro::Task<ReportFileOutcome> writeDesigned(CompanyModel company, ReportDocument document, ReportFileFormat format,
                                                         bool temporary) = 0;
    virtual QByteArray renderDesigned(const CompanyModel& company, const ReportDocument& document, ReportFileFormat format) = 0;
    virtual QString designedFailureText(const ReportDocument& document, ReportFileFormat format, const QString& cause) const = 0;

    std::shared_ptr<ReportFileWriter> m_fallback;
    std::function<qint64()> m_clock;

private:
    bool (*m_makes)(ReportFileFormat);
    bool (*m_designed)(const ReportDocument&);
};

} // namespace reports
