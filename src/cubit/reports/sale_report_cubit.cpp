#include "cubit/reports/sale_report_cubit.h"

#include "cubit/reports/sales_report_documents.h"
#include "db/repositories/reports/report_sql.h"
#include "generated/app_localizations.h"
#include "utils/logger/logger.h"

SaleReportCubit::SaleReportCubit(std::shared_ptr<SaleReportRepository> repository, QObject* parent)
    : Cubit(SaleReportInitial{}, parent)
    , m_repository(std::move(repository))
{
}

QCoro::Task<void> SaleReportCubit::fetchSaleReports(std::optional<QDateTime> fromDate, std::optional<qint64> paymentMode,
                                                   std::optional<QDateTime> toDate, int page)
{
    auto load = fetchPage(fromDate, paymentMode, toDate, page, std::nullopt);
    co_await std::move(load);
}

QCoro::Task<void> SaleReportCubit::fetchPage(std::optional<QDateTime> fromDate, std::optional<qint64> paymentMode,
                                                   std::optional<QDateTime> toDate, int page,
                                   std::optional<reports::KnownSummary<SaleReportTotals>> known)
{
    const QString tag = QStringLiteral("[Report] SaleReportCubit fetchSaleReports");
    reports::LoadSteps steps;
    steps.section = ModuleKey::salesReport;
    steps.logTag = tag;
    steps.loading = [this] { emitState(SaleReportLoading{}, true); };
    steps.failed = [this](const QString& message) { emitState(SaleReportError{message}, true); };
    steps.run = [this, tag, fromDate, toDate, paymentMode, page, known] {
        const QString companyId = reports::requireCompanyId(loc("rsCompanyIdNotFound"));
        const reports::ReportPeriod period{fromDate, toDate};
        reports::checkPeriod(period);
        report_sql::checkPaymentLineType(paymentMode);
        loggerDavuveZaz().info(tag + QStringLiteral(" fromDate:") + report_sql::logText(fromDate) + QStringLiteral(" toDate:") + report_sql::logText(toDate)
                               + QStringLiteral(" paymentMode:") + (paymentMode ? QString::number(*paymentMode) : QStringLiteral("null")));
        const auto read = m_repository->getSalesReportPage(companyId, period, paymentMode, {std::max(0, page), reports::kReportPageSize},
                                      companyId == m_companyId ? known : std::nullopt);
        loggerDavuveZaz().info(tag + QStringLiteral(" reports count:") + QString::number(read.rows.size()));
        m_companyId = companyId;
        emitState(SaleReportLoaded{read.rows, read.totalCount, read.totals, read.page, period, paymentMode}, true);
    };
    auto load = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(load);
}

QCoro::Task<void> SaleReportCubit::loadPage(int page)
{
    const auto* loaded = std::get_if<SaleReportLoaded>(&state());
    if (!loaded)
        co_return;
    const SaleReportLoaded current = *loaded;
    auto load = fetchPage(current.period.from, current.paymentMode, current.period.to, page,
                          reports::KnownSummary<SaleReportTotals>{current.totalCount, current.totals});
    co_await std::move(load);
}

std::optional<reports::ReportPage<SaleReportRow, SaleReportTotals>> SaleReportCubit::allRows()
{
    const auto* loaded = std::get_if<SaleReportLoaded>(&state());
    if (!loaded)
        return std::nullopt;
    return m_repository->getSalesReportPage(m_companyId, loaded->period, loaded->paymentMode, reports::PageRequest::all());
}

std::optional<reports::ReportDocument> SaleReportCubit::document()
{
    const auto* loaded = std::get_if<SaleReportLoaded>(&state());
    if (!loaded)
        return std::nullopt;
    const auto all = *allRows();
    return sales_report_documents::saleReport(all.rows, all.totals, loaded->period, loaded->paymentMode);
}

QCoro::Task<void> SaleReportCubit::generatePdf(reports::ExportFlags flags, reports::ExportScreen screen)
{
    reports::ExportTexts texts;
    texts.notLoaded = QStringLiteral("No data available to generate PDF");
    texts.noCompanyId = QStringLiteral("Company information not found");
    texts.noCompanyRow = QStringLiteral("Company information not found");
    texts.failurePrefix = QStringLiteral("Failed to generate PDF: ");
    texts.savedXlsx = QStringLiteral("Xlsx generated successfully");
    texts.savedCsv = QStringLiteral("CSV generated successfully");
    texts.savedPdf = QStringLiteral("PDF generated successfully");
    texts.logTag = QStringLiteral("[Report] SaleReportScreenDesktop _generatePdf");
    auto run = reports::runExport(this, ModuleKey::salesReport, [this] { return document(); }, flags, texts, screen);
    co_await std::move(run);
}
