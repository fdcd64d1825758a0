#include "db/repositories/reports/purchase_bill_report_repository.h"

#include "db/repositories/reports/document_report_queries.h"

PurchaseBillReportRepository::PurchaseBillReportRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

reports::ReportPage<PurchaseBillReportRow, PurchaseBillReportTotals> PurchaseBillReportRepository::getPurchaseBillReportPage(
    const QString& companyId, const reports::ReportPeriod& period, reports::PageRequest page,
    std::optional<reports::KnownSummary<PurchaseBillReportTotals>> known)
{
    return document_report::billPage(*m_db, document_report::Side::purchase, &PurchaseBillReportRow::billNo, {companyId, period, page, known});
}

std::vector<PurchaseBillReportRow> PurchaseBillReportRepository::getPurchaseBillReport(const QString& companyId, const reports::ReportPeriod& period)
{
    return getPurchaseBillReportPage(companyId, period, reports::PageRequest::all()).rows;
}
