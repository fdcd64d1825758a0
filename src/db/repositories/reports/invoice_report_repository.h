#pragma once

#include "db/repositories/reports/report_support.h"
#include "db/app_database.h"
#include "models/reports_model/invoice_report_row.h"
#include "models/reports_model/report_page.h"

#include <memory>
#include <vector>

// The invoice report: one row per sale bill of a company in a period, newest first, with the sums
// of its live lines and charges, its GST parts, its taxable value and the round-off up to its
// stored total. A few set-based statements per page; database errors propagate.
class InvoiceReportRepository {
public:
    explicit InvoiceReportRepository(std::shared_ptr<AppDatabase> database);

    // One page, with the count and totals over every bill the filter selects (`known`: those of
    // the same filter from an earlier page, reused, not summed again).
    reports::ReportPage<InvoiceReportRow, InvoiceReportTotals> getInvoiceReportPage(const QString& companyId,
                                                                                    const reports::ReportPeriod& period,
                                                                                    reports::PageRequest page,
        std::optional<reports::KnownSummary<InvoiceReportTotals>> known = std::nullopt);
    // Every row of the filter.
    std::vector<InvoiceReportRow> getInvoiceReport(const QString& companyId, const reports::ReportPeriod& period);

private:
    std::shared_ptr<AppDatabase> m_db;
};
