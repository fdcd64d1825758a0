#include "cubit/reports/invoice_report_cubit.h"

#include "cubit/reports/sales_report_documents.h"
#include "db/repositories/reports/report_sql.h"
#include "generated/app_localizations.h"
#include "utils/logger/logger.h"

InvoiceReportCubit::InvoiceReportCubit(std::shared_ptr<InvoiceReportRepository> repository, QObject* parent)
    : Cubit(InvoiceReportInitial{}, parent)
    , m_repository(std::move(repository))
{
}

QCoro::Task<void> InvoiceReportCubit::fetchInvoiceReports(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate, int page)
{
    auto load = fetchPage(fromDate, toDate, page, std::nullopt);
    co_await std::move(load);
}

QCoro::Task<void> InvoiceReportCubit::fetchPage(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate, int page,
                                   std::optional<reports::KnownSummary<InvoiceReportTotals>> known)
{
    const QString tag = QStringLiteral("[Report] InvoiceReportCubit fetchInvoiceReports");
    reports::LoadSteps steps;
    steps.section = ModuleKey::salesReport;
    steps.logTag = tag;
    steps.loading = [this] { emitState(InvoiceReportLoading{}, true); };
    steps.failed = [this](const QString& message) { emitState(InvoiceReportError{message}, true); };
    steps.run = [this, tag, fromDate, toDate, page, known] {
        const QString companyId = reports::requireCompanyId(loc("rsCompanyIdNotFound"));
        const reports::ReportPeriod period{fromDate, toDate};
        reports::checkPeriod(period);
        loggerDavuveZaz().info(tag + QStringLiteral(" fromDate:") + report_sql::logText(fromDate) + QStringLiteral(" toDate:") + report_sql::logText(toDate));
        const auto read = m_repository->getInvoiceReportPage(companyId, period, {std::max(0, page), reports::kReportPageSize},
                                      companyId == m_companyId ? known : std::nullopt);
        loggerDavuveZaz().info(tag + QStringLiteral(" reports count:") + QString::number(read.rows.size()));
        m_companyId = companyId;
        emitState(InvoiceReportLoaded{read.rows, read.totalCount, read.totals, read.page, period}, true);
    };
    auto load = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(load);
}

QCoro::Task<void> InvoiceReportCubit::loadPage(int page)
{
    const auto* loaded = std::get_if<InvoiceReportLoaded>(&state());
    if (!loaded)
        co_return;
    const InvoiceReportLoaded current = *loaded;
    auto load = fetchPage(current.period.from, current.period.to, page,
                          reports::KnownSummary<InvoiceReportTotals>{current.totalCount, current.totals});
    co_await std::move(load);
}

std::optional<reports::ReportPage<InvoiceReportRow, InvoiceReportTotals>> InvoiceReportCubit::allRows()
{
    const auto* loaded = std::get_if<InvoiceReportLoaded>(&state());
    if (!loaded)
        return std::nullopt;
    return m_repository->getInvoiceReportPage(m_companyId, loaded->period, reports::PageRequest::all());
}

std::optional<reports::ReportDocument> InvoiceReportCubit::document()
{
    const auto* loaded = std::get_if<InvoiceReportLoaded>(&state());
    if (!loaded)
        return std::nullopt;
    const auto all = *allRows();
    return sales_report_documents::invoiceReport(all.rows, all.totals, loaded->period);
}

QCoro::Task<void> InvoiceReportCubit::generatePdf(reports::ExportFlags flags, reports::ExportScreen screen)
{
    reports::ExportTexts texts;
    texts.notLoaded = QStringLiteral("No data available to generate PDF");
    texts.noCompanyId = QStringLiteral("Company information not found");
    texts.noCompanyRow = QStringLiteral("Company information not found");
    texts.failurePrefix = QStringLiteral("Failed to generate PDF: ");
    texts.savedXlsx = QStringLiteral("Xlsx generated successfully");
    texts.savedCsv = QStringLiteral("CSV generated successfully");
    texts.savedPdf = QStringLiteral("PDF generated successfully");
    texts.logTag = QStringLiteral("[Report] InvoiceReportCubit generatePdf");
    auto run = reports::runExport(this, ModuleKey::salesReport, [this] { return document(); }, flags, texts, screen);
    co_await std::move(run);
}
