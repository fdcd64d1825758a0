#pragma once

#include "repositories/reports/document_report_repository.h"
#include "models/reports_model/sale_report_row.h"

// The item-wise sales report: one row per live line of each sale bill, the bill's number with its
// prefix.
class SaleReportRepository
    : public document_report::ReportRepository<SaleReportRow, document_report::Side::sale, &SaleReportRow::invoiceNo> {
public:
    using ReportRepository::ReportRepository;

    reports::ReportPage<SaleReportRow, SaleReportTotals> getSalesReportPage(
        const QString& companyId, const reports::ReportPeriod& period, std::optional<qint64> paymentType,
        reports::PageRequest page, std::optional<reports::KnownSummary<SaleReportTotals>> known = std::nullopt)
    {
        return linePage(companyId, period, paymentType, page, known);
    }
    // Every row of the filter.
    std::vector<SaleReportRow> getSalesReport(const QString& companyId, const reports::ReportPeriod& period,
                                              std::optional<qint64> paymentType)
    {
        return linePage(companyId, period, paymentType, reports::PageRequest::all(), std::nullopt).rows;
    }
};
