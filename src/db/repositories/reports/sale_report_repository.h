#pragma once

#include "db/repositories/reports/report_support.h"
#include "db/app_database.h"
#include "models/reports_model/report_page.h"
#include "models/reports_model/sale_report_row.h"

#include <memory>
#include <optional>
#include <vector>

// The item-wise sales report: one row per live line of each sale bill of a company in a period,
// oldest first, with the line's GST parts and the bill's payment mode. Database errors propagate.
class SaleReportRepository {
public:
    explicit SaleReportRepository(std::shared_ptr<AppDatabase> database);

    // One page, with the count and totals over every line the filter selects (`known`: those of
    // the same filter from an earlier page, reused, not summed again). `paymentType` (1 cash,
    // 2 cheque, 3 bank, 4 internal link) keeps the bills with a live payment line of that type.
    // Serial numbers run on across pages.
    reports::ReportPage<SaleReportRow, SaleReportTotals> getSalesReportPage(const QString& companyId,
                                                                            const reports::ReportPeriod& period,
                                                                            std::optional<qint64> paymentType,
                                                                            reports::PageRequest page,
        std::optional<reports::KnownSummary<SaleReportTotals>> known = std::nullopt);
    // Every row of the filter.
    std::vector<SaleReportRow> getSalesReport(const QString& companyId, const reports::ReportPeriod& period,
                                              std::optional<qint64> paymentType);

private:
    std::shared_ptr<AppDatabase> m_db;
};
