/*
 * Loads the single expenses of a period and exports them. A fetch checks the company and the
 * period, queries the rows and emits them with that period; document() then builds the export from
 * the loaded state without another query.
 */
#include "cubit/reports/expanse_transaction_report_cubit.h"

#include "cubit/reports/paged_report_cubit.h"
#include "cubit/reports/sales_report_documents.h"
#include "generated/app_localizations.h"

ExpanseTransactionReportCubit::ExpanseTransactionReportCubit(std::shared_ptr<ExpanseTransactionReportRepository> repository, QObject* parent)
    : Cubit(ExpanseTransactionReportInitial{}, parent)
    , m_repository(std::move(repository))
{
}

QCoro::Task<void> ExpanseTransactionReportCubit::fetchExpanseTransactionReports(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate)
{
    reports::LoadSteps steps;
    steps.section = ModuleKey::expensesReport;
    steps.logTag = QStringLiteral("[Report] ExpanseTransactionReportCubit fetchExpanseTransactionReports");
    steps.loading = [this] { emitState(ExpanseTransactionReportLoading{}, true); };
    steps.failed = [this](const QString& message) { emitState(ExpanseTransactionReportFailure{message}, true); };
    steps.run = [this, fromDate, toDate] {
        const QString companyId = reports::requireCompanyId(loc("rsCompanyInfoNotFound"));
        // One period object goes to the check, the query and the loaded state, so the document
        // shows exactly the range that was asked for. Either end may be absent.
        const reports::ReportPeriod period{fromDate, toDate};
        reports::checkPeriod(period);
        auto rows = m_repository->getExpanseTransactionReport(companyId, period);
        emitState(ExpanseTransactionReportLoaded{std::move(rows), period}, true);
    };
    // Every fetch passes the same `m_loads`, through which a newer load supersedes an older one.
    auto load = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(load);
}

std::optional<reports::ReportDocument> ExpanseTransactionReportCubit::document() const
{
    const auto* loaded = std::get_if<ExpanseTransactionReportLoaded>(&state());
    // Only the state is tested, not the rows: a period without expenses still gives a document.
    if (!loaded)
        return std::nullopt;
    return sales_report_documents::expanseTransactionReport(loaded->rows, loaded->period);
}

QCoro::Task<void> ExpanseTransactionReportCubit::generatePdf(reports::ExportFlags flags, reports::ExportScreen screen)
{
    const reports::ExportTexts texts = reports::pdfExportTexts(QStringLiteral("[Report] ExpanseTransactionReportScreenDesktop _generatePdf"));
    // document() is evaluated when the lambda is called, so it reflects the state at that moment
    // and gives nothing if no report is loaded then.
    auto run = reports::runExport(this, ModuleKey::expensesReport, [this] { return document(); }, flags, texts, screen);
    co_await std::move(run);
}
