#pragma once

#include "repositories/reports/document_report_repository.h"
#include "models/reports_model/purchase_bill_report_row.h"

// The purchase-bill report: one row per purchase bill, with its GST parts, its taxable value and
// the round-off up to its stored total.
class PurchaseBillReportRepository : public document_report::ReportRepository<PurchaseBillReportRow, document_report::Side::purchase,
                                                                              &PurchaseBillReportRow::billNo> {
public:
    using ReportRepository::ReportRepository;

    reports::ReportPage<PurchaseBillReportRow, PurchaseBillReportTotals> getPurchaseBillReportPage(
        const QString& companyId, const reports::ReportPeriod& period, reports::PageRequest page,
        std::optional<reports::KnownSummary<PurchaseBillReportTotals>> known = std::nullopt)
    {
        return billsPage(companyId, period, page, known);
    }
    // Every row of the filter.
    std::vector<PurchaseBillReportRow> getPurchaseBillReport(const QString& companyId, const reports::ReportPeriod& period)
    {
        return billsPage(companyId, period, reports::PageRequest::all(), std::nullopt).rows;
    }
};
