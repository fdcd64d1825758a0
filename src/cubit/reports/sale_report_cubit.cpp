/*
 * Ties the item-wise sales report to the shared paged holder, which does the loading and
 * exporting.
 */
#include "cubit/reports/sale_report_cubit.h"

#include "cubit/reports/paged_report_cubit_impl.h"

// Emits the template's members in this file, where the implementation header is included.
template class PagedReportCubit<SaleReportSide>;

reports::ExportTexts SaleReportSide::exportTexts()
{
    return reports::pdfExportTexts(QStringLiteral("[Report] SaleReportScreenDesktop _generatePdf"));
}

SaleReportCubit::SaleReportCubit(std::shared_ptr<SaleReportRepository> repository, QObject* parent)
    : PagedReportCubit(SaleReportInitial{}, std::move(repository), parent)
{
}

QCoro::Task<void> SaleReportCubit::fetchSaleReports(std::optional<QDateTime> fromDate, std::optional<qint64> paymentMode,
                                                   std::optional<QDateTime> toDate, int page)
{
    // The payment mode sits between the two dates, in the same order as this method's own
    // parameters.
    return fetchPeriodAndModePage(fromDate, paymentMode, toDate, page);
}
