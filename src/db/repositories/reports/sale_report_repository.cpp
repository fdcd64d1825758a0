#include "db/repositories/reports/sale_report_repository.h"

#include "db/repositories/reports/document_report_queries.h"

SaleReportRepository::SaleReportRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

reports::ReportPage<SaleReportRow, SaleReportTotals> SaleReportRepository::getSalesReportPage(
    const QString& companyId, const reports::ReportPeriod& period, std::optional<qint64> paymentType, reports::PageRequest page,
    std::optional<reports::KnownSummary<SaleReportTotals>> known)
{
    return document_report::itemPage(*m_db, document_report::Side::sale, &SaleReportRow::invoiceNo, {companyId, period, paymentType, page, true, known});
}

std::vector<SaleReportRow> SaleReportRepository::getSalesReport(const QString& companyId, const reports::ReportPeriod& period,
                                                                std::optional<qint64> paymentType)
{
    return getSalesReportPage(companyId, period, paymentType, reports::PageRequest::all()).rows;
}
