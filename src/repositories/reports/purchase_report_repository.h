#pragma once

#include "repositories/reports/document_report_repository.h"
#include "models/reports_model/purchase_report_row.h"

// The item-wise purchase report: one row per live line of each purchase bill; the bill number
// carries no prefix.
class PurchaseReportRepository : public document_report::ReportRepository<PurchaseReportRow, document_report::Side::purchase,
                                                                          &PurchaseReportRow::billNo, false> {
public:
    using ReportRepository::ReportRepository;

    reports::ReportPage<PurchaseReportRow, PurchaseReportTotals> getPurchasesReportPage(
        const QString& companyId, const reports::ReportPeriod& period, std::optional<qint64> paymentType,
        reports::PageRequest page, std::optional<reports::KnownSummary<PurchaseReportTotals>> known = std::nullopt)
    {
        return linePage(companyId, period, paymentType, page, known);
    }
    // Every row of the filter.
    std::vector<PurchaseReportRow> getPurchasesReport(const QString& companyId, const reports::ReportPeriod& period,
                                                      std::optional<qint64> paymentType)
    {
        return linePage(companyId, period, paymentType, reports::PageRequest::all(), std::nullopt).rows;
    }
};
