/*
 * Supplies the steps shared by the frames that write designed report files, and the base writer
 * that sends a document either to the frame's own design or to the fallback. In the PDF frame,
 * writeDesigned awaits requireRight, then buildOffThread, and turns the finished save into a
 * result with outcomeOf. write, render and failureText each ask designs() first, so the overrides
 * behind them can count on a document that has a design.
 */
#include "services/reports/report_frame_steps.h"

#include <QDateTime>

#include "services/reports/report_sources.h"
#include "services/reports/report_pdf_frame.h"
#include "services/reports/report_rights.h"
#include "services/reports/report_stream.h"
#include "services/reports/stock_party_pdf_entries.h"
#include "platform/logger/logger.h"
#include "utils/worker_thread.h"

#include <exception>

namespace reports::frame_steps {

QCoro::Task<void> requireRight(ModuleKey section, QStringList rightKeys, QString logLine)
{
    // The right is checked here too: a screen hiding a button is no guard.
    bool allowed = false;
    // With keys given, `section` plays no part in the decision; it counts only when the list is
    // empty.
    if (rightKeys.isEmpty()) {
        auto rightTask = mayOpen(section);
        allowed = co_await std::move(rightTask);
    } else {
        auto rightTask = mayUseAny(rightKeys);
        allowed = co_await std::move(rightTask);
    }
    if (!allowed) {
        loggerDavuveZaz().warning(logLine + QStringLiteral(" refused: no right"));
        throw ExportRefused(refusedText().toStdString());
    }
}

namespace {

QString causeOf(const std::exception_ptr& error)
{
    // Rethrowing is how the held exception's type and message are reached; `error` must not be
    // null, which the caller checks.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

QCoro::Task<std::optional<QString>> buildOffThread(std::function<void()> prepare, std::function<void()> build)
{
    std::exception_ptr error;
    try {
        prepare();
    } catch (...) {
        error = std::current_exception();
    }
    // A failed `prepare` skips `build`, so the worker never runs on half-prepared state.
    if (!error) {
        auto building = runOnWorkerThread(std::move(build));
        try {
            co_await std::move(building);
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (error)
        co_return causeOf(error);
    co_return std::nullopt;
}

std::shared_ptr<PdfRepository> fileRepository()
{
    return report_sources::files();
}

ReportFileOutcome outcomeOf(const PdfOutput& output, bool temporary)
{
    // A cancelled save carries an empty path, whether or not the file was to be temporary.
    if (!output.saved())
        return ReportFileOutcome{ReportFileOutcome::Status::cancelled, QString()};
    return ReportFileOutcome{temporary ? ReportFileOutcome::Status::temporary : ReportFileOutcome::Status::saved, output.path};
}

} // namespace reports::frame_steps

namespace reports {

qint64 FramedReportWriter::now() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

bool FramedReportWriter::designs(const ReportDocument& document, ReportFileFormat format) const
{
    // The source is tested before m_designed runs, so a document without one goes to the fallback
    // even when its report type has an entry.
    return m_makes(format) && document.source.has_value() && m_designed(document);
}

QCoro::Task<ReportFileOutcome> FramedReportWriter::write(CompanyModel company, ReportDocument document, ReportFileFormat format,
                                                         bool temporary)
{
    // The decision has to come before either branch moves `document` away.
    if (!designs(document, format)) {
        auto task = m_fallback->write(std::move(company), std::move(document), format, temporary);
        co_return co_await std::move(task);
    }
    auto task = writeDesigned(std::move(company), std::move(document), format, temporary);
    co_return co_await std::move(task);
}

QByteArray FramedReportWriter::render(const CompanyModel& company, const ReportDocument& document, ReportFileFormat format)
{
    if (!designs(document, format))
        return m_fallback->render(company, document, format);
    return renderDesigned(company, document, format);
}

QString FramedReportWriter::failureText(const ReportDocument& document, ReportFileFormat format, const QString& cause) const
{
    if (!designs(document, format))
        return m_fallback ? m_fallback->failureText(document, format, cause) : cause;
    return designedFailureText(document, format, cause);
}

bool FramedReportWriter::streams(ReportType type, ReportFileFormat format) const
{
    // For a format of this frame the answer is final: a type without a streamed design gives false
    // and the fallback is not asked.
    if (m_makes(format))
        return hasStreamedDesign(type, format);
    return m_fallback && m_fallback->streams(type, format);
}

} // namespace reports
