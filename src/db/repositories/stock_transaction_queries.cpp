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

namespace {

// Secondary units per base unit of the movements `MV` of item `i` (1 when their unit is the
// item's or no live conversion to their unit applies).
const QString kRate = QStringLiteral(
    "CASE WHEN MV.unit_id IS i.unit_id THEN 1.0 ELSE COALESCE(("
    "SELECT uc.conversation_rate FROM unit_conversations uc "
    "INNER JOIN units u ON u.id = uc.secondary_unit_id AND u.deleted_at IS NULL "
    "WHERE uc.id = COALESCE(NULLIF(MV.unit_conversation_id, ''), NULLIF(i.unit_conversation_id, '')) "
    "AND uc.deleted_at IS NULL AND uc.secondary_unit_id = MV.unit_id AND uc.conversation_rate > 0), 1.0) END");

// Movements that change stock (orders and document types do not).
const QString kMoves = QStringLiteral("st.transaction_type NOT IN ('purchase_order', 'sale_order', 'purchase_type', 'sale_type')");

// Dates are compared in milliseconds: the stored seconds against the bounds' exact instants. An
// absent bound is bound as a far instant (?2 far back, ?3 far ahead), so each row is tested
// without asking which bounds there are.
const QString kInRange = QStringLiteral("st.transaction_date * 1000 BETWEEN ?2 AND ?3");
const QString kBeforeStart = QStringLiteral("st.transaction_date * 1000 < ?2");
constexpr qint64 kFarBack = -(qint64(1) << 62);
constexpr qint64 kFarAhead = qint64(1) << 62;

// Orders movements by date (undated ones as of now), then by insertion: the date's offset from
// 2017 times 2^32 plus the rowid keeps both exact in one integer for dates from 1922 to 2115.
const QString kOrderKey = QStringLiteral("((COALESCE(st.transaction_date, ?4) - 1500000000) * 4294967296 + st.rowid)");

// The movement totals in one pass over the movement index, grouped by item and unit (the unit
// decides the conversion), the stock-moving test made once per row; then per item of the company
// that has any movement the converted totals, the item, its category and the price of its last
// priced movement (an item with only orders or document types shows zeros).
QString stockSummarySql()
{
    QString byUnit = QStringLiteral(
        "SELECT st.item_id AS item_id, st.unit_id AS unit_id, st.unit_conversation_id AS unit_conversation_id, "
        "TOTAL(CASE WHEN %1 THEN CASE st.type WHEN 'in' THEN st.quantity WHEN 'out' THEN -st.quantity ELSE 0 END END) AS beginning, "
        "TOTAL(CASE WHEN st.type = 'in' AND %2 THEN st.quantity END) AS quantity_in, "
        "TOTAL(CASE WHEN st.type = 'out' AND %2 THEN st.quantity END) AS quantity_out, "
        "MAX(CASE WHEN %2 THEN st.transaction_date END) AS last_date, "
        "MAX(CASE WHEN st.price_per_unit > 0 THEN %3 END) AS last_key "
        "FROM stock_transaction st WHERE st.deleted_at IS NULL AND %4 "
        "GROUP BY st.item_id, st.unit_id, st.unit_conversation_id");
    byUnit = byUnit.arg(kBeforeStart, kInRange, kOrderKey, kMoves);
    const QString unitRate = QString(kRate).replace(QStringLiteral("MV."), QStringLiteral("s."));
    const QString rowRate = QString(kRate).replace(QStringLiteral("MV."), QStringLiteral("st."));
    return QStringLiteral(
               "SELECT i.id AS item_id, i.name AS name, i.description AS description, i.serial_no AS serial_no, "
               "i.min_stock AS min_stock, i.selling_price AS selling_price, i.purchase_price AS purchase_price, "
               "c.name AS category_name, COALESCE(g.beginning, 0.0) AS beginning, COALESCE(g.quantity_in, 0.0) AS quantity_in, "
               "COALESCE(g.quantity_out, 0.0) AS quantity_out, g.last_date AS last_date, "
               "(SELECT st.price_per_unit * (%1) FROM stock_transaction st WHERE st.rowid = (g.last_key & 4294967295)) AS last_price "
               "FROM items i "
               "LEFT JOIN (SELECT m.item_id AS item_id, TOTAL(m.beginning / m.rate) AS beginning, TOTAL(m.quantity_in / m.rate) AS quantity_in, "
               "TOTAL(m.quantity_out / m.rate) AS quantity_out, MAX(m.last_date) AS last_date, MAX(m.last_key) AS last_key "
               "FROM (SELECT s.*, %2 AS rate FROM (%3) s "
               "INNER JOIN items i ON i.id = s.item_id AND i.deleted_at IS NULL AND i.company_id = ?1) m "
               "GROUP BY m.item_id) g ON g.item_id = i.id "
               "LEFT JOIN categories c ON c.id = i.category_id AND c.deleted_at IS NULL "
               "WHERE i.company_id = ?1 AND i.deleted_at IS NULL AND i.id <> '' AND (g.item_id IS NOT NULL OR EXISTS "
               "(SELECT 1 FROM stock_transaction x WHERE x.item_id = i.id AND x.deleted_at IS NULL)) "
               "ORDER BY i.id")
        .arg(rowRate, unitRate, byUnit);
}

} // namespace

namespace {

// The signed base quantities of one item's stock-moving movements in one warehouse (live ones
// summed; deleted ones only counted, as proof that movements account for the pair's stock).
QString warehouseStockSql()
{
    const QString rowRate = QString(kRate).replace(QStringLiteral("MV."), QStringLiteral("st."));
    return QStringLiteral(
               "SELECT TOTAL(CASE WHEN st.deleted_at IS NULL THEN "
               "(CASE st.type WHEN 'in' THEN st.quantity WHEN 'out' THEN -st.quantity ELSE 0 END) / (%1) END) AS quantity, "
               "COUNT(*) AS movements "
               "FROM stock_transaction st LEFT JOIN items i ON i.id = st.item_id "
               "WHERE st.warehouse_id = ?1 AND st.item_id = ?2 AND %2")
        .arg(rowRate, kMoves);
}

} // namespace

WarehouseMovementTotal StockTransactionRepository::getWarehouseMovementTotal(const QString& itemId, const QString& warehouseId)
{
    static const QString sql = warehouseStockSql();
    const auto rows = m_db.customSelect(sql, {db::toSql(warehouseId), db::toSql(itemId)});
    WarehouseMovementTotal out;
    if (rows.empty())
        return out;
    out.quantity = rows.front().readReal(QStringLiteral("quantity"));
    out.hasMovements = rows.front().readInt(QStringLiteral("movements")) > 0;
    return out;
}

std::vector<ItemStockSummary> StockTransactionRepository::getItemStockSummaries(const std::optional<QDateTime>& start,
                                                                               const std::optional<QDateTime>& end)
{
    loggerDavuveZaz().info(QStringLiteral("[Item] StockTransactionRepository getItemStockSummaries"));
    const auto companyId = SessionManager::getCompanyId();
    if (!companyId)
        throw std::runtime_error("No company ID in session");
    static const QString sql = stockSummarySql();
    const auto rows = m_db.customSelect(sql, {db::toSql(*companyId), db::SqlValue(start ? start->toMSecsSinceEpoch() : kFarBack),
                                              db::SqlValue(end ? end->toMSecsSinceEpoch() : kFarAhead), db::toSql(db::localNow())});
    std::vector<ItemStockSummary> out;
    out.reserve(rows.size());
    for (const auto& r : rows) {
        ItemStockSummary s;
        s.itemId = r.readText(QStringLiteral("item_id"));
        s.itemName = r.readText(QStringLiteral("name"));
        s.description = r.readText(QStringLiteral("description"));
        s.serialNo = r.readText(QStringLiteral("serial_no"));
        if (!r.isNull(QStringLiteral("category_name")))
            s.categoryName = r.readText(QStringLiteral("category_name"));
        s.minStock = r.readReal(QStringLiteral("min_stock"));
        s.salePrice = r.readReal(QStringLiteral("selling_price"));
        s.purchasePrice = r.readReal(QStringLiteral("purchase_price"));
        s.beginningQuantity = r.readReal(QStringLiteral("beginning"));
        s.quantityIn = r.readReal(QStringLiteral("quantity_in"));
        s.quantityOut = r.readReal(QStringLiteral("quantity_out"));
        if (!r.isNull(QStringLiteral("last_date")))
            s.lastTransactionDate = r.readDateTime(QStringLiteral("last_date"));
        const double lastPrice = r.readReal(QStringLiteral("last_price"));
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
