#include "db/repositories/reports/low_stock_report_repository.h"

#include "db/app_database.h"
#include "db/repositories/stock_transaction_repository.h"
#include "service_locator.h"
#include "utils/logger/logger.h"

#include <exception>
#include <map>

LowStockReportRepository::LowStockReportRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

std::vector<LowStockReportRow> LowStockReportRepository::getLowStockReport(const QString& companyId, const std::optional<QDateTime>& from,
                                                                           const std::optional<QDateTime>& to)
{
    auto text = [](const std::optional<QDateTime>& t) { return t ? t->toString(Qt::ISODate) : QStringLiteral("null"); };
    loggerDavuveZaz().info(QStringLiteral("[Report] LowStockReportRepository getLowStockReport companyId:") + companyId
                           + QStringLiteral(" fromDate:") + text(from) + QStringLiteral(" toDate:") + text(to));
    try {
        std::optional<QDateTime> end;
        if (to)
            end = QDateTime(to->toLocalTime().date(), QTime(23, 59, 59, 999));
        std::map<QString, double> stock;
        for (const auto& s : getIt().get<StockTransactionRepository>()->getItemStockSummaries(companyId, std::nullopt, end))
            stock[s.itemId] = s.closingQuantity;

        static const QString products = QStringLiteral(
            "SELECT p.*, pl.price_per_unit AS last_rate, pp.order_date AS last_date FROM ("
            "SELECT i.id AS id, i.name AS name, i.description AS description, i.min_stock AS min_stock, c.name AS category, u.name AS unit, "
            "(SELECT li.rowid FROM purchase_items li INNER JOIN purchases lp ON lp.id = li.purchase_id "
            "WHERE li.product_id = i.id AND li.deleted_at IS NULL AND lp.deleted_at IS NULL AND lp.company_id = i.company_id "
            "ORDER BY lp.order_date DESC, li.rowid DESC LIMIT 1) AS last_line "
            "FROM items i LEFT JOIN categories c ON c.id = i.category_id LEFT JOIN units u ON u.id = i.unit_id "
            "WHERE i.company_id = ? AND i.deleted_at IS NULL AND i.item_type = 1) p "
            "LEFT JOIN purchase_items pl ON pl.rowid = p.last_line LEFT JOIN purchases pp ON pp.id = pl.purchase_id "
            "ORDER BY p.name, p.id");
        std::vector<LowStockReportRow> rows;
        for (const auto& r : m_db->customSelect(products, {db::toSql(companyId)})) {
            LowStockReportRow row;
            row.itemId = r.readText(QStringLiteral("id"));
            const auto found = stock.find(row.itemId);
            row.currentStock = found == stock.end() ? 0.0 : found->second;
            row.minStockLevel = r.readReal(QStringLiteral("min_stock"));
            if (row.currentStock > row.minStockLevel && row.currentStock >= 0)
                continue;
            row.srNo = int(rows.size()) + 1;
            row.itemName = r.readText(QStringLiteral("name"));
            row.description = r.readText(QStringLiteral("description"));
            row.category = r.isNull(QStringLiteral("category")) ? QStringLiteral("Uncategorized") : r.readText(QStringLiteral("category"));
            row.unit = r.isNull(QStringLiteral("unit")) ? QStringLiteral("Unit") : r.readText(QStringLiteral("unit"));
            row.shortage = row.minStockLevel - row.currentStock;
            row.lastPurchaseRate = r.readReal(QStringLiteral("last_rate"));
            if (!r.isNull(QStringLiteral("last_date")))
                row.lastPurchaseDate = r.readDateTime(QStringLiteral("last_date"));
            rows.push_back(std::move(row));
        }
        loggerDavuveZaz().info(QStringLiteral("[Report] LowStockReportRepository getLowStockReport count:") + QString::number(rows.size()));
        return rows;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Report] LowStockReportRepository getLowStockReport error:") + QString::fromUtf8(e.what()));
        throw;
    }
}
