/*
 * Builds the stock sheet of one local day by matching two reads of stock movements with the
 * product list in memory. The summaries are indexed by item id, then the products are streamed and
 * each one with a real purchase or sale quantity becomes a row. Sorting comes after that and
 * numbering last, because the serial numbers must follow the sorted order. A standard exception on
 * the way is logged and passed on to the caller.
 */
#include "repositories/reports/todays_stock_report_repository.h"

#include "db/app_database.h"
#include "repositories/stock_transaction_repository.h"
#include "platform/logger/logger.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

TodaysStockReportRepository::TodaysStockReportRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

std::vector<TodaysStockReportRow> TodaysStockReportRepository::getTodaysStockReport(const QString& companyId, const QDateTime& date)
{
    // The time of day in the argument does not matter: it is changed to local time first, and only
    // its date is used for both ends of the range.
    const QDateTime dayStart(date.toLocalTime().date(), QTime(0, 0));
    const QDateTime dayEnd(date.toLocalTime().date(), QTime(23, 59, 59, 999));
    loggerDavuveZaz().info(QStringLiteral("[Report] TodaysStockReportRepository getTodaysStockReport companyId:") + companyId
                           + QStringLiteral(" date:") + dayStart.toString(Qt::ISODate));
    try {
        StockTransactionRepository movements(*m_db);
        std::vector<ItemStockSummary> summaries = movements.getItemStockSummaries(companyId, dayStart, dayEnd);
        // Holds positions in the summaries vector instead of copies, so that vector must not
        // change while the products are read.
        QHash<QString, std::size_t> stock;
        stock.reserve(qsizetype(summaries.size()));
        for (std::size_t i = 0; i < summaries.size(); ++i)
            stock.insert(summaries[i].itemId, i);
        const std::map<QString, double> openings = movements.getOpeningStockEntries(companyId, dayStart, dayEnd);

        // Columns by position: id, name, serial_no, description, category, unit.
        static const QString products = QStringLiteral(
            "SELECT i.id AS id, i.name AS name, i.serial_no AS serial_no, i.description AS description, c.name AS category, "
            "COALESCE(NULLIF(u.short_name, ''), u.name, '') AS unit FROM items i "
            "LEFT JOIN categories c ON c.id = i.category_id LEFT JOIN units u ON u.id = i.unit_id "
            "WHERE i.company_id = ? AND i.deleted_at IS NULL AND i.item_type = 1");
        std::vector<TodaysStockReportRow> rows;
        m_db->customSelectEach(products, {db::toSql(companyId)}, [&](const db::RowView& r) {
            const QString id = r.text(0);
            const auto found = stock.constFind(id);
            if (found == stock.constEnd())
                return;
            const ItemStockSummary& s = summaries[found.value()];
            // An opening-stock entry of the day is stock the product started the day with.
            const auto opening = openings.find(id);
            // The entry is signed: a positive one counts as stock in, a negative one as stock out,
            // and a missing one as zero on both sides.
            const double openingIn = opening == openings.end() ? 0.0 : std::max(0.0, opening->second);
            const double openingOut = opening == openings.end() ? 0.0 : std::max(0.0, -opening->second);
            // The opening entry is taken out of the day's totals here and put into the opening
            // balance below, so it is counted once. With 2 at the beginning, 15 in, 4 out and an
            // opening entry of 10, the purchase is 5, the sale 4 and the opening balance 12.
            const double purchase = s.quantityIn - openingIn;
            const double sale = s.quantityOut - openingOut;
            // Subtracting doubles can leave a tiny rest instead of zero. The tolerance keeps out a
            // product whose only movement was its opening entry.
            if (std::abs(purchase) < 1e-9 && std::abs(sale) < 1e-9)
                return;
            TodaysStockReportRow row;
            row.itemId = id;
            row.itemName = r.text(1);
            row.itemCode = r.text(2);
            row.description = r.text(3);
            row.category = r.isNull(4) ? QStringLiteral("-") : r.text(4);
            row.unit = r.text(5);
            row.openingBalance = s.beginningQuantity + openingIn - openingOut;
            row.purchaseQuantity = purchase;
            row.saleQuantity = sale;
            rows.push_back(std::move(row));
        });
        // By name in lower case, each name lowered once.
        std::vector<std::pair<QString, std::size_t>> order;
        order.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            order.emplace_back(rows[i].itemName.toLower(), i);
        // Only the lowered names and their positions are sorted. Being stable, the sort leaves
        // products with the same lowered name in the order they were read.
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<TodaysStockReportRow> sorted;
        sorted.reserve(rows.size());
        // Each position occurs once in the order, so every row is moved out exactly once before
        // the old vector is replaced.
        for (const auto& [key, i] : order)
            sorted.push_back(std::move(rows[i]));
        rows = std::move(sorted);
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i].srNo = int(i) + 1;
        loggerDavuveZaz().info(QStringLiteral("[Report] TodaysStockReportRepository getTodaysStockReport count:") + QString::number(rows.size()));
        return rows;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Report] TodaysStockReportRepository getTodaysStockReport error:") + QString::fromUtf8(e.what()));
        throw;
    }
}
