/*
 * Binds the generic paged report holder to the invoice report and passes its period and page on to
 * fetchPage.
 */
#include "cubit/reports/invoice_report_cubit.h"

#include "cubit/reports/paged_report_cubit_impl.h"

// The template's member definitions come from the impl header, so this instantiation provides them
// to users of the plain header.
template class PagedReportCubit<InvoiceReportSide>;

reports::ExportTexts InvoiceReportSide::exportTexts()
{
    return reports::pdfExportTexts(QStringLiteral("[Report] InvoiceReportCubit generatePdf"));
}

InvoiceReportCubit::InvoiceReportCubit(std::shared_ptr<InvoiceReportRepository> repository, QObject* parent)
    : PagedReportCubit(InvoiceReportInitial{}, std::move(repository), parent)
{
}

QCoro::Task<void> InvoiceReportCubit::fetchInvoiceReports(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate, int page)
{
    auto load = fetchPage(reports::ReportPeriod{fromDate, toDate}, page, std::nullopt);
    co_await std::move(load);
}
