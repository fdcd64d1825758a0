#pragma once

#include "models/report_models/stock_summary_report.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class StockTransactionRepository;

// The stock summary report: the stock summaries of a period (StockTransactionRepository), narrowed
// by a search text (name or code, literal, any case) and, when the period has a start, to the items
// that moved in it.
class StockSummaryReportRepository {
public:
    static constexpr int kPageSize = 50;

    // The summaries from `movements`: any thread that may read the database may call it.
    explicit StockSummaryReportRepository(std::shared_ptr<StockTransactionRepository> movements);

    // The rows from `offset` (at most `limit`; a negative limit: all of them) with the count and
    // the totals of every row the filters keep. Failures are thrown as "Failed to fetch stock
    // summary report: " and the error.
    StockSummaryReportPage getStockSummaryReport(const QString& companyId, const std::optional<QDateTime>& fromDate,
                                                 const std::optional<QDateTime>& toDate, const std::optional<QString>& searchQuery,
                                                 int offset = 0, int limit = kPageSize);
    // The number of rows the same filters keep ("Failed to get stock summary report count: ").
    int getStockSummaryReportCount(const QString& companyId, const std::optional<QDateTime>& fromDate,
                                   const std::optional<QDateTime>& toDate, const std::optional<QString>& searchQuery);

    // The filters as the report applies them (the stock detail report shares the search).
    static bool matchesSearch(const ItemStockSummary& summary, const std::optional<QString>& searchQuery);

private:
    std::vector<ItemStockSummary> filtered(const QString& companyId, const std::optional<QDateTime>& from,
                                           const std::optional<QDateTime>& to, const std::optional<QString>& search) const;

    std::shared_ptr<StockTransactionRepository> m_movements;
};
