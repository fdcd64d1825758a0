/*
 * Takes a report export from the permission check to the saved or printed file, as a coroutine
 * whose steps are shared functions. Each step can end the run early: a refused right, a report
 * that is not loaded, a missing company or a cancelled save. The order matters, since the report
 * is loaded only once the right is granted, and the company is read before the writer is asked for
 * a file. Whatever is thrown on the way ends in one handler that turns it into a message.
 */
#include "services/reports/report_export.h"
#include "services/reports/report_export_steps.h"
#include "services/reports/report_frame_steps.h"

#include "services/reports/report_pdf_frame.h"

#include "repositories/reports/report_support.h"
#include "services/reports/report_rights.h"
#include "repositories/company_repository.h"
#include "platform/ui_host.h"
#include "services/reports/report_sources.h"
#include "services/pdf/pdf_repository.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <QPointer>

#include <exception>
#include <memory>

namespace reports {

QString fileDownloadedText()
{
    return QStringLiteral("File successfully downloaded");
}

namespace export_steps {

std::optional<CompanyModel> sessionCompany(const QString& noCompanyId, const QString& noCompanyRow)
{
    UiHost& ui = UiHost::instance();
    const std::optional<QString> companyId = SessionManager::getCompanyId();
    if (!companyId || companyId->isEmpty()) {
        // Only the message depends on this text; the result is empty either way, so the caller
        // stops even when nothing was shown.
        if (!noCompanyId.isEmpty())
            ui.showError(noCompanyId);
        return std::nullopt;
    }
    std::optional<CompanyModel> company = report_sources::companies()->getCompanyById(*companyId);
    if (!company)
        ui.showError(noCompanyRow);
    return company;
}

QCoro::Task<bool> mayExport(QPointer<QObject> owner, ModuleKey section)
{
    auto rightTask = mayOpen(section);
    const bool allowed = co_await std::move(rightTask);
    // The owner may have been destroyed while the right was awaited. This test comes before the
    // refusal message, so a screen that is gone gets neither an error nor an export.
    if (!owner)
        co_return false;
    if (!allowed)
        UiHost::instance().showError(refusedText());
    co_return allowed;
}

QString savedText(const ExportTexts& texts, ReportFileFormat format, const QString& path)
{
    const QString& own = format == ReportFileFormat::xlsx ? texts.savedXlsx
        : format == ReportFileFormat::csv                 ? texts.savedCsv
                                                          : texts.savedPdf;
    if (own.isEmpty())
        return fileDownloadedText();
    // A text such as "Saved to %1" with the path /tmp/a.csv gives "Saved to /tmp/a.csv"; a text
    // without the marker is returned unchanged, leaving the path out.
    return own.contains(QLatin1String("%1")) ? own.arg(path) : own;
}

// The path is taken by value so that the coroutine keeps its own copy while it is suspended in the
// print.
QCoro::Task<void> printFile(QString path)
{
    auto printTask = frame_steps::fileRepository()->printPdf(path);
    co_await std::move(printTask);
}

void showFailure(std::exception_ptr failure, const QString& logTag, const QString& prefix)
{
    UiHost& ui = UiHost::instance();
    try {
        std::rethrow_exception(failure);
    } catch (const ExportRefused& refusal) {
        ui.showError(QString::fromUtf8(refusal.what()));
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        loggerDavuveZaz().error(logTag + QStringLiteral(" e:") + text);
        ui.showError(prefix + text);
    } catch (...) {
        loggerDavuveZaz().error(logTag + QStringLiteral(" e: unknown"));
        ui.showError(prefix + QStringLiteral("unknown error"));
    }
}

} // namespace export_steps

QCoro::Task<void> runExport(QObject* owner, ModuleKey section, std::function<std::optional<ReportDocument>()> document,
                            ExportFlags flags, ExportTexts texts, ExportScreen screen)
{
    // The guarded pointer turns null when the owner is destroyed, which a raw pointer kept across
    // a suspension would not show.
    QPointer<QObject> guard(owner);
    UiHost& ui = UiHost::instance();
    try {
        auto rightTask = export_steps::mayExport(guard, section);
        const bool allowed = co_await std::move(rightTask);
        if (!allowed)
            co_return;
        std::optional<ReportDocument> loaded = document();
        if (!loaded) {
            ui.showError(texts.notLoaded);
            co_return;
        }
        // Sorting changes the loaded copy before it goes to the writer, so the file follows the
        // order on the screen.
        if (screen.arrange)
            screen.arrange(*loaded);
        const std::optional<CompanyModel> company = export_steps::sessionCompany(texts.noCompanyId, texts.noCompanyRow);
        if (!company)
            co_return;
        const ReportFileFormat format = flags.format();
        std::shared_ptr<ReportFileWriter> writer = report_sources::writer();
        // The last argument is true only for a PDF: with both the print and the XLSX flags set,
        // the format is XLSX and the file is saved, not printed.
        auto writeTask = writer->write(*company, *loaded, format, flags.prints());
        const ReportFileOutcome outcome = co_await std::move(writeTask);
        loggerDavuveZaz().info(texts.logTag + QStringLiteral(" filePath:") + outcome.path);
        switch (outcome.status) {
        case ReportFileOutcome::Status::cancelled:
            co_return;
        case ReportFileOutcome::Status::saved:
            // The screen is asked after the write has finished, because it may have been left
            // while the save dialog was open.
            if (texts.toastOnSave && screen.isShown())
                ui.showSuccess(export_steps::savedText(texts, format, outcome.path));
            co_return;
        case ReportFileOutcome::Status::temporary: {
            auto printTask = export_steps::printFile(outcome.path);
            co_await std::move(printTask);
            co_return;
        }
        }
    } catch (...) {
        // C++ forbids co_await inside a handler, so the failure is passed on to a plain function
        // that rethrows it to sort it by type.
        export_steps::showFailure(std::current_exception(), texts.logTag, texts.failurePrefix);
    }
}

} // namespace reports
