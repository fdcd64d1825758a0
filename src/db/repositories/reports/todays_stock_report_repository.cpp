#include "db/repositories/reports/todays_stock_report_repository.h"

#include "db/app_database.h"
#include "db/repositories/stock_transaction_repository.h"
#include "service_locator.h"
#include "utils/logger/logger.h"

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
    const QDateTime dayStart(date.toLocalTime().date(), QTime(0, 0));
    const QDateTime dayEnd(date.toLocalTime().date(), QTime(23, 59, 59, 999));
    loggerDavuveZaz().info(QStringLiteral("[Report] TodaysStockReportRepository getTodaysStockReport companyId:") + companyId
                           + QStringLiteral(" date:") + dayStart.toString(Qt::ISODate));
    try {
        auto movements = getIt().get<StockTransactionRepository>();
        std::map<QString, ItemStockSummary> stock;
        for (auto& s : movements->getItemStockSummaries(companyId, dayStart, dayEnd))
            stock.emplace(s.itemId, std::move(s));
        const std::map<QString, double> openings = movements->getOpeningStockEntries(companyId, dayStart, dayEnd);

        static const QString products = QStringLiteral(
            "SELECT i.id AS id, i.name AS name, i.serial_no AS serial_no, i.description AS description, c.name AS category, "
            "COALESCE(NULLIF(u.short_name, ''), u.name, '') AS unit FROM items i "
            "LEFT JOIN categories c ON c.id = i.category_id LEFT JOIN units u ON u.id = i.unit_id "
            "WHERE i.company_id = ? AND i.deleted_at IS NULL AND i.item_type = 1");
        std::vector<TodaysStockReportRow> rows;
        for (const auto& r : m_db->customSelect(products, {db::toSql(companyId)})) {
            const QString id = r.readText(QStringLiteral("id"));
            const auto found = stock.find(id);
            if (found == stock.end())
                continue;
            const ItemStockSummary& s = found->second;
            // An opening-stock entry of the day is stock the product started the day with.
            const auto opening = openings.find(id);
            const double openingIn = opening == openings.end() ? 0.0 : std::max(0.0, opening->second);
            const double openingOut = opening == openings.end() ? 0.0 : std::max(0.0, -opening->second);
            TodaysStockReportRow row;
            row.itemId = id;
            row.itemName = r.readText(QStringLiteral("name"));
            row.itemCode = r.readText(QStringLiteral("serial_no"));
            row.description = r.readText(QStringLiteral("description"));
            row.category = r.isNull(QStringLiteral("category")) ? QStringLiteral("-") : r.readText(QStringLiteral("category"));
            row.unit = r.readText(QStringLiteral("unit"));
            row.openingBalance = s.beginningQuantity + openingIn - openingOut;
            row.purchaseQuantity = s.quantityIn - openingIn;
            row.saleQuantity = s.quantityOut - openingOut;
            if (std::abs(row.purchaseQuantity) < 1e-9 && std::abs(row.saleQuantity) < 1e-9)
                continue;
            rows.push_back(std::move(row));
        }
        std::stable_sort(rows.begin(), rows.end(), [](const TodaysStockReportRow& a, const TodaysStockReportRow& b) {
            return a.itemName.toLower() < b.itemName.toLower();
        });
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i].srNo = int(i) + 1;
        loggerDavuveZaz().info(QStringLiteral("[Report] TodaysStockReportRepository getTodaysStockReport count:") + QString::number(rows.size()));
        return rows;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Report] TodaysStockReportRepository getTodaysStockReport error:") + QString::fromUtf8(e.what()));
        throw;
    }
}
