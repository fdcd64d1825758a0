#pragma once

#include "db/app_database.h"
#include "repositories/reports/document_report_queries.h"
#include "repositories/reports/report_support.h"
#include "models/reports_model/report_page.h"

#include <memory>
#include <optional>
#include <vector>

namespace document_report {

// The repository core of one side's item-wise report (a row per live line of each bill of a
// company in a period, oldest first, with the line's GST parts and the bill's payment mode) and
// of its bill report (a row per bill, newest first, with the sums of its live lines and charges).
// A side names its row type, where its row keeps the bill's number, and whether that number
// carries its prefix; its repository gives the read that fits its rows its public name. Database
// errors propagate.
template <typename Row, Side side, QString Row::*number, bool prefixedNumber = true>
class ReportRepository {
public:
    explicit ReportRepository(std::shared_ptr<AppDatabase> database)
        : m_db(std::move(database))
    {
    }

protected:
    // One page of lines, with the count and totals over every line the filter selects (`known`:
    // those of the same filter from an earlier page, reused, not summed again). `paymentType`
    // (1 cash, 2 cheque, 3 bank, 4 internal link) keeps the bills with a live payment line of
    // that type. Serial numbers run on across pages.
    reports::ReportPage<Row, LineReportTotals> linePage(const QString& companyId, const reports::ReportPeriod& period,
                                                        std::optional<qint64> paymentType, reports::PageRequest page,
                                                        std::optional<reports::KnownSummary<LineReportTotals>> known)
    {
        return itemPage(*m_db, side, number, {companyId, period, paymentType, page, prefixedNumber, known});
    }
    // One page of bills, with the count and totals over every bill the filter selects.
    reports::ReportPage<Row, BillReportTotals> billsPage(const QString& companyId, const reports::ReportPeriod& period,
                                                         reports::PageRequest page,
                                                         std::optional<reports::KnownSummary<BillReportTotals>> known)
    {
        return billPage(*m_db, side, number, {companyId, period, page, known});
    }

private:
    std::shared_ptr<AppDatabase> m_db;
};

} // namespace document_report
