// The read side of StockTransactionRepository: stock summary, item history and adjustment series.
#include "db/repositories/stock_transaction_repository.h"

#include "db/app_database.h"
#include "db/repositories/item_repository.h"
#include "db/repositories/unit_conversation_repository.h"
#include "db/repositories/unit_repository.h"
#include "db/tables/categories_table.h"
#include "db/tables/items_table.h"
#include "db/tables/purchases_table.h"
#include "db/tables/sales_table.h"
#include "db/tables/stock_transaction_table.h"
#include "db/tables/units_table.h"
#include "services/session_manager.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <stdexcept>

std::vector<QString> StockTransactionRepository::getAllItemIds()
{
    loggerDavuveZaz().info(QStringLiteral("[Item] StockTransactionRepository getAllItemIds"));
    const auto companyId = SessionManager::getCompanyId();
    if (!companyId)
        throw std::runtime_error("No company ID in session");
    const auto rows = m_db.customSelect(
        QStringLiteral("SELECT st.item_id AS item_id FROM stock_transaction st "
                       "INNER JOIN items i ON i.id = st.item_id AND i.deleted_at IS NULL "
                       "WHERE st.deleted_at IS NULL AND i.company_id = ? GROUP BY st.item_id"),
        {db::toSql(*companyId)});
    std::vector<QString> ids;
    for (const auto& r : rows) {
        const QString id = r.readText(QStringLiteral("item_id"));
        if (!id.isEmpty())
            ids.push_back(id);
    }
    return ids;
}

std::vector<ItemStockSummary> StockTransactionRepository::getItemStockSummaries(const std::optional<QDateTime>& start,
                                                                               const std::optional<QDateTime>& end)
{
    loggerDavuveZaz().info(QStringLiteral("[Item] StockTransactionRepository getItemStockSummaries"));
    const auto ids = getAllItemIds();
    auto& items = m_db.items();
    auto& categories = m_db.categories();
    auto& t = m_db.stockTransaction();
    UnitConversationRepository conversions(m_db);
    std::vector<ItemStockSummary> out;
    for (const QString& id : ids) {
        const auto itemRow = m_db.select(items).where(items.id().equals(id)).getSingleOrNull();
        if (!itemRow)
            continue;
        const ItemModel item = ItemRepository::fromRow(*itemRow);
        ItemStockSummary s;
        s.itemId = item.id;
        s.itemName = item.name;
        s.description = item.description.value_or(QString());
        s.serialNo = item.serialNo.value_or(QString());
        if (item.categoryId) {
            if (auto c = m_db.select(categories)
                             .where(categories.id().equals(*item.categoryId) && categories.deletedAt().isNull())
                             .getSingleOrNull())
                s.categoryName = c->name;
        }
        s.minStock = item.minStock.value_or(0.0);
        s.salePrice = item.sellingPrice;
        s.purchasePrice = item.purchasePrice.value_or(0.0);

        struct Moved {
            StockTransactionModel movement;
            BaseQuantity base;
            QDateTime sortKey;
        };
        std::vector<Moved> moved;
        const QDateTime now = db::localNow();
        for (const auto& r : m_db.select(t).where(t.itemId().equals(id) && t.deletedAt().isNull()).get()) {
            StockTransactionModel m = fromRow(r);
            if (!movesStock(m.transactionType))
                continue;
            BaseQuantity base = getBaseQuantity(m, item, conversions);
            const QDateTime key = m.transactionDate.value_or(now);
            moved.push_back({std::move(m), base, key});
        }
        std::stable_sort(moved.begin(), moved.end(), [](const Moved& a, const Moved& b) { return a.sortKey < b.sortKey; });

        double lastPrice = 0.0;
        for (const auto& mv : moved) {
            const auto& m = mv.movement;
            const double signedQty = m.type == QLatin1String("in") ? mv.base.quantity
                : m.type == QLatin1String("out")                   ? -mv.base.quantity
                                                                   : 0.0;
            if (m.pricePerUnit > 0)
                lastPrice = m.pricePerUnit * mv.base.rate;
            if (!m.transactionDate)
                continue;
            const QDateTime& d = *m.transactionDate;
            if (start && d < *start) {
                s.beginningQuantity += signedQty;
                continue;
            }
            if (end && d > *end)
                continue;
            if (m.type == QLatin1String("in"))
                s.quantityIn += mv.base.quantity;
            else if (m.type == QLatin1String("out"))
                s.quantityOut += mv.base.quantity;
            s.lastTransactionDate = d;
        }
        s.closingQuantity = s.beginningQuantity + s.quantityIn - s.quantityOut;
        s.stockValue = s.closingQuantity > 0 ? lastPrice * s.closingQuantity : 0.0;
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<StockTransactionWithRelational> StockTransactionRepository::getTransactionsByItemId(const QString& itemId, int limit,
                                                                                              int offset)
{
    loggerDavuveZaz().info(QStringLiteral("[Item] StockTransactionRepository getTransactionsByItemId"));
    auto& t = m_db.stockTransaction();
    auto& u = m_db.units();
    auto& p = m_db.purchases();
    auto& s = m_db.sales();
    const db::Expr hideConvertedOrders = db::Expr::raw(
        QStringLiteral("(%1 IS NULL OR %2 IS NOT 1 OR %3 IS NOT 2) AND (%4 IS NULL OR %5 IS NOT 1 OR %6 IS NOT 2)")
            .arg(t.purchaseId().qualified(), p.type().qualified(), p.status().qualified(), t.saleId().qualified(),
                 s.type().qualified(), s.status().qualified()));
    const auto rows = m_db.selectJoined(t)
                          .leftJoin(u, u.id().equalsColumn(t.unitId()))
                          .leftJoin(p, p.id().equalsColumn(t.purchaseId()))
                          .leftJoin(s, s.id().equalsColumn(t.saleId()))
                          .where(t.itemId().equals(itemId) && t.deletedAt().isNull() && hideConvertedOrders)
                          .orderBy({t.createdAt().desc()})
                          .limit(limit, offset)
                          .get();
    std::vector<StockTransactionWithRelational> out;
    for (const auto& r : rows) {
        StockTransactionWithRelational w;
        w.stockTransaction = fromRow(r.read(t));
        if (auto unit = r.readOrNull(u))
            w.unit = UnitRepository::fromRow(*unit);
        out.push_back(std::move(w));
    }
    return out;
}

std::map<QDate, double> StockTransactionRepository::getAdjustmentQuantitiesByItemAndDateRange(const QString& itemId,
                                                                                              const QDateTime& start,
                                                                                              const QDateTime& end)
{
    loggerDavuveZaz().info(QStringLiteral("[Item] StockTransactionRepository getAdjustmentQuantitiesByItemAndDateRange"));
    auto& t = m_db.stockTransaction();
    std::map<QDate, double> out;
    for (const auto& r : m_db.select(t)
                             .where(t.itemId().equals(itemId) && t.transactionType().equals(QStringLiteral("stock_adjustment"))
                                    && t.transactionDate().isBetween(start, end) && t.deletedAt().isNull())
                             .get()) {
        if (!r.transactionDate)
            continue;
        out[r.transactionDate->toLocalTime().date()] += r.type == QLatin1String("in") ? r.quantity : -r.quantity;
    }
    return out;
}
