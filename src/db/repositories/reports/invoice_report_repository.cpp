#include "db/repositories/reports/invoice_report_repository.h"

#include "db/repositories/reports/document_report_queries.h"

InvoiceReportRepository::InvoiceReportRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

reports::ReportPage<InvoiceReportRow, InvoiceReportTotals> InvoiceReportRepository::getInvoiceReportPage(
    const QString& companyId, const reports::ReportPeriod& period, reports::PageRequest page,
    std::optional<reports::KnownSummary<InvoiceReportTotals>> known)
{
    return document_report::billPage(*m_db, document_report::Side::sale, &InvoiceReportRow::invoiceNo, {companyId, period, page, known});
}

std::vector<InvoiceReportRow> InvoiceReportRepository::getInvoiceReport(const QString& companyId, const reports::ReportPeriod& period)
{
    return getInvoiceReportPage(companyId, period, reports::PageRequest::all()).rows;
}
