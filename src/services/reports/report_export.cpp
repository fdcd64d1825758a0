#include "services/reports/report_export.h"

#include "services/reports/report_pdf_frame.h"

#include "db/repositories/reports/report_support.h"
#include "services/reports/report_rights.h"
#include "db/repositories/company_repository.h"
#include "platform/ui_host.h"
#include "service_locator.h"
#include "services/pdf/pdf_repository.h"
#include "services/session_manager.h"
#include "utils/logger/logger.h"

#include <QPointer>

#include <exception>
#include <memory>

namespace reports {

QString fileDownloadedText()
{
    return QStringLiteral("File successfully downloaded");
}

namespace {

QString savedText(const ExportTexts& texts, ReportFileFormat format, const QString& path)
{
    const QString& own = format == ReportFileFormat::xlsx ? texts.savedXlsx
        : format == ReportFileFormat::csv                 ? texts.savedCsv
                                                          : texts.savedPdf;
    if (own.isEmpty())
        return fileDownloadedText();
    return own.contains(QLatin1String("%1")) ? own.arg(path) : own;
}

} // namespace

QCoro::Task<void> runExport(QObject* owner, ModuleKey section, std::function<std::optional<ReportDocument>()> document,
                            ExportFlags flags, ExportTexts texts, ExportScreen screen)
{
    QPointer<QObject> guard(owner);
    UiHost& ui = UiHost::instance();
    try {
        auto rightTask = mayOpen(section);
        const bool allowed = co_await std::move(rightTask);
        if (!guard)
            co_return;
        if (!allowed) {
            ui.showError(refusedText());
            co_return;
        }
        std::optional<ReportDocument> loaded = document();
        if (!loaded) {
            ui.showError(texts.notLoaded);
            co_return;
        }
        if (screen.arrange)
            screen.arrange(*loaded);
        const std::optional<QString> companyId = SessionManager::getCompanyId();
        if (!companyId || companyId->isEmpty()) {
            if (!texts.noCompanyId.isEmpty())
                ui.showError(texts.noCompanyId);
            co_return;
        }
        std::optional<CompanyModel> company = getIt().get<CompanyRepository>()->getCompanyById(*companyId);
        if (!company) {
            ui.showError(texts.noCompanyRow);
            co_return;
        }
        const ReportFileFormat format = flags.format();
        std::shared_ptr<ReportFileWriter> writer = getIt().get<ReportFileWriter>();
        auto writeTask = writer->write(*company, *loaded, format, flags.prints());
        const ReportFileOutcome outcome = co_await std::move(writeTask);
        loggerDavuveZaz().info(texts.logTag + QStringLiteral(" filePath:") + outcome.path);
        switch (outcome.status) {
        case ReportFileOutcome::Status::cancelled:
            co_return;
        case ReportFileOutcome::Status::saved:
            if (texts.toastOnSave && screen.isShown())
                ui.showSuccess(savedText(texts, format, outcome.path));
            co_return;
        case ReportFileOutcome::Status::temporary: {
            std::shared_ptr<PdfRepository> pdf =
                getIt().isRegistered<PdfRepository>() ? getIt().get<PdfRepository>() : std::make_shared<PdfRepository>();
            auto printTask = pdf->printPdf(outcome.path);
            co_await std::move(printTask);
            co_return;
        }
        }
    } catch (const ExportRefused& refusal) {
        ui.showError(QString::fromUtf8(refusal.what()));
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        loggerDavuveZaz().error(texts.logTag + QStringLiteral(" e:") + text);
        ui.showError(texts.failurePrefix + text);
    } catch (...) {
        loggerDavuveZaz().error(texts.logTag + QStringLiteral(" e: unknown"));
        ui.showError(texts.failurePrefix + QStringLiteral("unknown error"));
    }
}

} // namespace reports
