/*
 * Builds the stock summary report in memory from the summaries that the movements repository
 * computes. The page and the count both go through filtered(), so the same arguments select the
 * same items. Paging comes after filtering, which lets the totals cover all kept items and not
 * just the page shown.
 */
#include "repositories/stock_summary_report_repository.h"

#include "repositories/report_amounts.h"
#include "repositories/stock_transaction_repository.h"

#include <exception>
#include <stdexcept>

StockSummaryReportRepository::StockSummaryReportRepository(std::shared_ptr<StockTransactionRepository> movements)
    : m_movements(std::move(movements))
{
}

std::vector<ItemStockSummary> StockSummaryReportRepository::filtered(const QString& companyId, const std::optional<QDateTime>& from,
                                                                     const std::optional<QDateTime>& to,
                                                                     const std::optional<QString>& search) const
{
    std::vector<ItemStockSummary> all = m_movements->getItemStockSummaries(companyId, from, to);
    std::vector<ItemStockSummary> kept;
    kept.reserve(all.size());
    for (auto& s : all) {
        if (!StockSummaryReportRepository::matchesSearch(s, search))
            continue;
        // With a start date, an item with 40 in stock but nothing in or out during the period is
        // dropped; without one it is kept.
        if (from && !(s.quantityIn > 0 || s.quantityOut > 0))
            continue;
        kept.push_back(std::move(s));
    }
    return kept;
}

bool StockSummaryReportRepository::matchesSearch(const ItemStockSummary& s, const std::optional<QString>& search)
{
    // A search of blanks only counts as no search, so it keeps all items.
    if (!search || search->trimmed().isEmpty())
        return true;
    const QString text = search->trimmed();
    return s.itemName.contains(text, Qt::CaseInsensitive) || s.serialNo.contains(text, Qt::CaseInsensitive);
}

StockSummaryReportPage StockSummaryReportRepository::getStockSummaryReport(const QString& companyId, const std::optional<QDateTime>& from,
                                                                           const std::optional<QDateTime>& to,
                                                                           const std::optional<QString>& search, int offset, int limit)
{
    try {
        const std::vector<ItemStockSummary> kept = filtered(companyId, from, to, search);
        StockSummaryReportPage page;
        page.totalCount = int(kept.size());
        // With 120 kept items, offset 100 and limit 50, first is 100 and last is min(120, 150) =
        // 120, which gives 20 rows. An offset past the end gives no rows but still the full count
        // and totals.
        const int first = std::max(0, offset);
        const int last = limit < 0 ? page.totalCount : std::min(page.totalCount, first + limit);
        report_amounts::Milli stock;
        report_amounts::Paise value;
        // Runs over all kept items, even those outside the page, because the sums need them.
        for (int i = 0; i < page.totalCount; ++i) {
            stock += kept[i].closingQuantity;
            value += kept[i].stockValue;
            if (i >= first && i < last)
                page.rows.push_back(StockSummaryReport::fromSummary(kept[i]));
        }
        page.totalCurrentStock = stock.value();
        page.totalStockValue = value.rupees();
        return page;
    } catch (const std::exception& e) {
        // Only the text of the original error survives; its type is lost, so callers cannot catch
        // a database exception from here.
        throw std::runtime_error("Failed to fetch stock summary report: " + std::string(e.what()));
    }
}

int StockSummaryReportRepository::getStockSummaryReportCount(const QString& companyId, const std::optional<QDateTime>& from,
                                                             const std::optional<QDateTime>& to, const std::optional<QString>& search)
{
    try {
        return int(filtered(companyId, from, to, search).size());
    } catch (const std::exception& e) {
        throw std::runtime_error("Failed to get stock summary report count: " + std::string(e.what()));
    }
}
