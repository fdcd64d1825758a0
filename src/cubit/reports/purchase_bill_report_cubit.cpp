/*
 * Binds the shared paged report cubit to purchase bills. A fetch hands its period and page to
 * fetchPage with no third value, as this report is filtered by period alone.
 */
#include "cubit/reports/purchase_bill_report_cubit.h"

#include "cubit/reports/paged_report_cubit_impl.h"

// Compiles the template's members here, so sources that include only the cubit's header can link
// to them.
template class PagedReportCubit<PurchaseBillReportSide>;

reports::ExportTexts PurchaseBillReportSide::exportTexts()
{
    return reports::pdfExportTexts(QStringLiteral("[Report] PurchaseBillReportCubit generatePdf"));
}

PurchaseBillReportCubit::PurchaseBillReportCubit(std::shared_ptr<PurchaseBillReportRepository> repository, QObject* parent)
    : PagedReportCubit(PurchaseBillReportInitial{}, std::move(repository), parent)
{
}

QCoro::Task<void> PurchaseBillReportCubit::fetchPurchaseBillReports(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate, int page)
{
    auto load = fetchPage(reports::ReportPeriod{fromDate, toDate}, page, std::nullopt);
    co_await std::move(load);
}
