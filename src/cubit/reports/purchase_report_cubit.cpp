/*
 * Binds the shared paged report cubit to the purchase report, which is filtered by period and
 * payment mode, and compiles the template's members here for other sources to link to.
 */
#include "cubit/reports/purchase_report_cubit.h"

#include "cubit/reports/paged_report_cubit_impl.h"

template class PagedReportCubit<PurchaseReportSide>;

reports::ExportTexts PurchaseReportSide::exportTexts()
{
    return reports::savedAsGenerated(reports::quietExportTexts(QStringLiteral("[Report] PurchaseReportScreenDesktop _generateExport")));
}

PurchaseReportCubit::PurchaseReportCubit(std::shared_ptr<PurchaseReportRepository> repository, QObject* parent)
    : PagedReportCubit(PurchaseReportInitial{}, std::move(repository), parent)
{
}

QCoro::Task<void> PurchaseReportCubit::fetchReport(std::optional<QDateTime> fromDate, std::optional<qint64> paymentMode,
                                                   std::optional<QDateTime> toDate, int page)
{
    // Returns the base's task directly, so this method is no coroutine and adds no frame of its
    // own.
    return fetchPeriodAndModePage(fromDate, paymentMode, toDate, page);
}

QCoro::Task<void> PurchaseReportCubit::generateExport(reports::ExportFlags flags, reports::ExportScreen screen)
{
    // Serves every export format despite its name; the flags carry the choice.
    auto run = generatePdf(flags, std::move(screen));
    co_await std::move(run);
}
