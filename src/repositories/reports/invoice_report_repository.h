#pragma once

#include "repositories/reports/document_report_repository.h"
#include "models/reports_model/invoice_report_row.h"

// The invoice report: one row per sale bill, with its GST parts, its taxable value and the
// round-off up to its stored total.
class InvoiceReportRepository
    : public document_report::ReportRepository<InvoiceReportRow, document_report::Side::sale, &InvoiceReportRow::invoiceNo> {
public:
    using ReportRepository::ReportRepository;

    reports::ReportPage<InvoiceReportRow, InvoiceReportTotals> getInvoiceReportPage(
        const QString& companyId, const reports::ReportPeriod& period, reports::PageRequest page,
        std::optional<reports::KnownSummary<InvoiceReportTotals>> known = std::nullopt)
    {
        return billsPage(companyId, period, page, known);
    }
    // Every row of the filter.
    std::vector<InvoiceReportRow> getInvoiceReport(const QString& companyId, const reports::ReportPeriod& period)
    {
        return billsPage(companyId, period, reports::PageRequest::all(), std::nullopt).rows;
    }
};
