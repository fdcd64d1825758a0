#include "cubit/reports/purchase_bill_report_cubit.h"

#include "cubit/reports/sales_report_documents.h"
#include "db/repositories/reports/report_sql.h"
#include "generated/app_localizations.h"
#include "utils/logger/logger.h"

PurchaseBillReportCubit::PurchaseBillReportCubit(std::shared_ptr<PurchaseBillReportRepository> repository, QObject* parent)
    : Cubit(PurchaseBillReportInitial{}, parent)
    , m_repository(std::move(repository))
{
}

QCoro::Task<void> PurchaseBillReportCubit::fetchPurchaseBillReports(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate, int page)
{
    auto load = fetchPage(fromDate, toDate, page, std::nullopt);
    co_await std::move(load);
}

QCoro::Task<void> PurchaseBillReportCubit::fetchPage(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate, int page,
                                   std::optional<reports::KnownSummary<PurchaseBillReportTotals>> known)
{
    const QString tag = QStringLiteral("[Report] PurchaseBillReportCubit fetchPurchaseBillReports");
    reports::LoadSteps steps;
    steps.section = ModuleKey::purchaseReport;
    steps.logTag = tag;
    steps.loading = [this] { emitState(PurchaseBillReportLoading{}, true); };
    steps.failed = [this](const QString& message) { emitState(PurchaseBillReportError{message}, true); };
    steps.run = [this, tag, fromDate, toDate, page, known] {
        const QString companyId = reports::requireCompanyId(loc("rsCompanyIdNotFound"));
        const reports::ReportPeriod period{fromDate, toDate};
        reports::checkPeriod(period);
        loggerDavuveZaz().info(tag + QStringLiteral(" fromDate:") + report_sql::logText(fromDate) + QStringLiteral(" toDate:") + report_sql::logText(toDate));
        const auto read = m_repository->getPurchaseBillReportPage(companyId, period, {std::max(0, page), reports::kReportPageSize},
                                      companyId == m_companyId ? known : std::nullopt);
        loggerDavuveZaz().info(tag + QStringLiteral(" reports count:") + QString::number(read.rows.size()));
        m_companyId = companyId;
        emitState(PurchaseBillReportLoaded{read.rows, read.totalCount, read.totals, read.page, period}, true);
    };
    auto load = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(load);
}

QCoro::Task<void> PurchaseBillReportCubit::loadPage(int page)
{
    const auto* loaded = std::get_if<PurchaseBillReportLoaded>(&state());
    if (!loaded)
        co_return;
    const PurchaseBillReportLoaded current = *loaded;
    auto load = fetchPage(current.period.from, current.period.to, page,
                          reports::KnownSummary<PurchaseBillReportTotals>{current.totalCount, current.totals});
    co_await std::move(load);
}

std::optional<reports::ReportPage<PurchaseBillReportRow, PurchaseBillReportTotals>> PurchaseBillReportCubit::allRows()
{
    const auto* loaded = std::get_if<PurchaseBillReportLoaded>(&state());
    if (!loaded)
        return std::nullopt;
    return m_repository->getPurchaseBillReportPage(m_companyId, loaded->period, reports::PageRequest::all());
}

std::optional<reports::ReportDocument> PurchaseBillReportCubit::document()
{
    const auto* loaded = std::get_if<PurchaseBillReportLoaded>(&state());
    if (!loaded)
        return std::nullopt;
    const auto all = *allRows();
    return sales_report_documents::purchaseBillReport(all.rows, all.totals, loaded->period);
}

QCoro::Task<void> PurchaseBillReportCubit::generatePdf(reports::ExportFlags flags, reports::ExportScreen screen)
{
    reports::ExportTexts texts;
    texts.notLoaded = QStringLiteral("No data available to generate PDF");
    texts.noCompanyId = QStringLiteral("Company information not found");
    texts.noCompanyRow = QStringLiteral("Company information not found");
    texts.failurePrefix = QStringLiteral("Failed to generate PDF: ");
    texts.savedXlsx = QStringLiteral("Xlsx generated successfully");
    texts.savedCsv = QStringLiteral("CSV generated successfully");
    texts.savedPdf = QStringLiteral("PDF generated successfully");
    texts.logTag = QStringLiteral("[Report] PurchaseBillReportCubit generatePdf");
    auto run = reports::runExport(this, ModuleKey::purchaseReport, [this] { return document(); }, flags, texts, screen);
    co_await std::move(run);
}
