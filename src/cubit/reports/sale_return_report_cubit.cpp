/*
 * Loads the sale-return report beside the window and turns the loaded state into a document for
 * PDF export. A fetch packs its callbacks into load steps and hands them to runLoad, which decides
 * whether they may still publish. Export works from the current state and does not query again, so
 * a fetch has to finish first.
 */
#include "cubit/reports/sale_return_report_cubit.h"

#include "cubit/reports/paged_report_cubit.h"
#include "cubit/reports/sales_report_documents.h"
#include "generated/app_localizations.h"
#include "session/session_manager.h"

#include <memory>

SaleReturnReportCubit::SaleReturnReportCubit(std::shared_ptr<SaleReturnReportRepository> repository, std::shared_ptr<AppDatabase> database, QObject* parent)
    : Cubit(SaleReturnReportInitial{}, parent)
    , m_repository(std::move(repository))
    , m_database(std::move(database))
{
}

QCoro::Task<void> SaleReturnReportCubit::fetchSaleReturnReports(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate)
{
    reports::LoadSteps steps;
    steps.section = ModuleKey::salesReport;
    steps.logTag = QStringLiteral("[Report] SaleReturnReportCubit fetchSaleReturnReports");
    steps.loading = [this] { emitState(SaleReturnReportLoading{}, true); };
    steps.failed = [this](const QString& message) { emitState(SaleReturnReportFailure{message}, true); };
    // A year's returns with their lines take long on a busy shop: read beside the window.
    steps.database = m_database;
    // The session's company is read here, when the fetch starts, so a later change of company does
    // not affect this load. The repository is captured by value to keep it alive during the reads;
    // `this` is used only in the returned function, which runLoad calls after checking the owner.
    steps.readBeside = [this, repository = m_repository, session = SessionManager::getCompanyId(), fromDate,
                        toDate]() -> std::function<void()> {
        // Company and period are checked before the repository is called, so bad input costs no
        // query.
        const QString companyId = reports::requireCompanyId(session, loc("rsCompanyInfoNotFound"));
        const reports::ReportPeriod period{fromDate, toDate};
        reports::checkPeriod(period);
        // Shared so that the returned function stays copyable, as std::function requires, without
        // copying the rows. That function moves the rows out, so it can deliver them only once; a
        // repeated read creates a fresh vector.
        auto rows = std::make_shared<decltype(repository->getSalesReturnReport(companyId, period))>(repository->getSalesReturnReport(companyId, period));
        const SaleReturnReportTotals totals = saleReturnTotalsOf(*rows);
        return [this, rows, totals, period] { emitState(SaleReturnReportLoaded{std::move(*rows), totals, period}, true); };
    };
    // All fetches of this holder number themselves in the same sequence, which is what lets a
    // newer one silence an older one.
    auto load = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(load);
}

std::optional<reports::ReportDocument> SaleReturnReportCubit::document() const
{
    const auto* loaded = std::get_if<SaleReturnReportLoaded>(&state());
    // While a reload is running or after a failure the state holds no rows, so there is no
    // document then either.
    if (!loaded)
        return std::nullopt;
    return sales_report_documents::saleReturnReport(loaded->rows, loaded->period);
}

QCoro::Task<void> SaleReturnReportCubit::generatePdf(reports::ExportFlags flags, reports::ExportScreen screen)
{
    const reports::ExportTexts texts = reports::pdfExportTexts(QStringLiteral("[Report] SaleReturnReportScreenDesktop _generatePdf"));
    // Passed as a callback, so the document is built from the state at the moment runExport asks
    // for it.
    auto run = reports::runExport(this, ModuleKey::salesReport, [this] { return document(); }, flags, texts, screen);
    co_await std::move(run);
}
