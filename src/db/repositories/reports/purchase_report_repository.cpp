#include "db/repositories/reports/purchase_report_repository.h"

#include "db/repositories/reports/document_report_queries.h"

PurchaseReportRepository::PurchaseReportRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

reports::ReportPage<PurchaseReportRow, PurchaseReportTotals> PurchaseReportRepository::getPurchasesReportPage(
    const QString& companyId, const reports::ReportPeriod& period, std::optional<qint64> paymentType, reports::PageRequest page,
    std::optional<reports::KnownSummary<PurchaseReportTotals>> known)
{
    return document_report::itemPage(*m_db, document_report::Side::purchase, &PurchaseReportRow::billNo, {companyId, period, paymentType, page, false, known});
}

std::vector<PurchaseReportRow> PurchaseReportRepository::getPurchasesReport(const QString& companyId,
                                                                            const reports::ReportPeriod& period,
                                                                            std::optional<qint64> paymentType)
{
    return getPurchasesReportPage(companyId, period, paymentType, reports::PageRequest::all()).rows;
}
