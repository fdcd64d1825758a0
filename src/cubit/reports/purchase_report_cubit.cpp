#include "cubit/reports/purchase_report_cubit.h"

#include "cubit/reports/sales_report_documents.h"
#include "db/repositories/reports/report_sql.h"
#include "generated/app_localizations.h"
#include "utils/logger/logger.h"

PurchaseReportCubit::PurchaseReportCubit(std::shared_ptr<PurchaseReportRepository> repository, QObject* parent)
    : Cubit(PurchaseReportInitial{}, parent)
    , m_repository(std::move(repository))
{
}

QCoro::Task<void> PurchaseReportCubit::fetchReport(std::optional<QDateTime> fromDate, std::optional<qint64> paymentMode,
                                                   std::optional<QDateTime> toDate, int page)
{
    auto load = fetchPage(fromDate, paymentMode, toDate, page, std::nullopt);
    co_await std::move(load);
}

QCoro::Task<void> PurchaseReportCubit::fetchPage(std::optional<QDateTime> fromDate, std::optional<qint64> paymentMode,
                                                   std::optional<QDateTime> toDate, int page,
                                   std::optional<reports::KnownSummary<PurchaseReportTotals>> known)
{
    const QString tag = QStringLiteral("[Report] PurchaseReportCubit fetchReport");
    reports::LoadSteps steps;
    steps.section = ModuleKey::purchaseReport;
    steps.logTag = tag;
    steps.loading = [this] { emitState(PurchaseReportLoading{}, true); };
    steps.failed = [this](const QString& message) { emitState(PurchaseReportFailure{message}, true); };
    steps.run = [this, tag, fromDate, toDate, paymentMode, page, known] {
        const QString companyId = reports::requireCompanyId(loc("rsCompanyIdNotFound"));
        const reports::ReportPeriod period{fromDate, toDate};
        reports::checkPeriod(period);
        report_sql::checkPaymentLineType(paymentMode);
        loggerDavuveZaz().info(tag + QStringLiteral(" fromDate:") + report_sql::logText(fromDate) + QStringLiteral(" toDate:") + report_sql::logText(toDate)
                               + QStringLiteral(" paymentMode:") + (paymentMode ? QString::number(*paymentMode) : QStringLiteral("null")));
        const auto read = m_repository->getPurchasesReportPage(companyId, period, paymentMode, {std::max(0, page), reports::kReportPageSize},
                                      companyId == m_companyId ? known : std::nullopt);
        loggerDavuveZaz().info(tag + QStringLiteral(" reports count:") + QString::number(read.rows.size()));
        m_companyId = companyId;
        emitState(PurchaseReportLoaded{read.rows, read.totalCount, read.totals, read.page, period, paymentMode}, true);
    };
    auto load = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(load);
}

QCoro::Task<void> PurchaseReportCubit::loadPage(int page)
{
    const auto* loaded = std::get_if<PurchaseReportLoaded>(&state());
    if (!loaded)
        co_return;
    const PurchaseReportLoaded current = *loaded;
    auto load = fetchPage(current.period.from, current.paymentMode, current.period.to, page,
                          reports::KnownSummary<PurchaseReportTotals>{current.totalCount, current.totals});
    co_await std::move(load);
}

std::optional<reports::ReportPage<PurchaseReportRow, PurchaseReportTotals>> PurchaseReportCubit::allRows()
{
    const auto* loaded = std::get_if<PurchaseReportLoaded>(&state());
    if (!loaded)
        return std::nullopt;
    return m_repository->getPurchasesReportPage(m_companyId, loaded->period, loaded->paymentMode, reports::PageRequest::all());
}

std::optional<reports::ReportDocument> PurchaseReportCubit::document()
{
    const auto* loaded = std::get_if<PurchaseReportLoaded>(&state());
    if (!loaded)
        return std::nullopt;
    const auto all = *allRows();
    return sales_report_documents::purchaseReport(all.rows, all.totals, loaded->period, loaded->paymentMode);
}

QCoro::Task<void> PurchaseReportCubit::generateExport(reports::ExportFlags flags, reports::ExportScreen screen)
{
    reports::ExportTexts texts;
    texts.notLoaded = QStringLiteral("No data available to export");
    texts.noCompanyId = QString(); // ends quietly
    texts.noCompanyRow = QStringLiteral("Company not found");
    texts.failurePrefix = QStringLiteral("Failed to generate report export: ");
    texts.savedXlsx = QStringLiteral("Excel generated successfully");
    texts.savedCsv = QStringLiteral("CSV generated successfully");
    texts.savedPdf = QStringLiteral("PDF generated successfully");
    texts.logTag = QStringLiteral("[Report] PurchaseReportScreenDesktop _generateExport");
    auto run = reports::runExport(this, ModuleKey::purchaseReport, [this] { return document(); }, flags, texts, screen);
    co_await std::move(run);
}
