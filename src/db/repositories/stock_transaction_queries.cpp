// The read side of StockTransactionRepository: stock summary, item history and adjustment series.
#include "db/repositories/stock_transaction_repository.h"

#include "db/app_database.h"
#include "db/stock_movement_rule.h"
#include "db/stock_movement_totals.h"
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

const QString kMoves = stock_rule::movesStockSql(QStringLiteral("st"));

// Far instants (seconds) standing for an open end of a period.
constexpr qint64 kFarBack = -(qint64(1) << 50);
constexpr qint64 kFarAhead = qint64(1) << 50;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// The stock per item over a period, from the movement totals: whole months of the totals, the
// part-months at the ends of the period from the movements (through the item's movement index),
// the unit of each total deciding its conversion to base units. Then per item of the company that
// has any movement the converted figures, the item, its category and the price of its last priced
// movement (an item with only orders or document types shows zeros).
//   ?1 company, ?2 first second of the period, ?3 its last second, ?4 now (undated movements
//   sort as of now), ?5 months starting before it are all before the period, ?6..?7 the months
//   wholly inside it, ?8/?9 and ?10/?11 the part-months read from the movements.
QString stockSummarySql()
{
    const QString fromTotals = QStringLiteral(
        "SELECT t.item_id AS item_id, t.unit_id AS unit_id, t.unit_conversation_id AS unit_conversation_id, "
        "TOTAL(CASE WHEN t.month_start < ?5 THEN t.quantity_in - t.quantity_out END) AS beginning, "
        "TOTAL(CASE WHEN t.month_start BETWEEN ?6 AND ?7 THEN t.quantity_in END) AS quantity_in, "
        "TOTAL(CASE WHEN t.month_start BETWEEN ?6 AND ?7 THEN t.quantity_out END) AS quantity_out, "
        "MAX(CASE WHEN t.month_start BETWEEN ?6 AND ?7 THEN t.last_date END) AS last_date, "
        "MAX(CASE WHEN t.month_start IS NULL THEN %1 ELSE t.last_priced END) AS last_key "
        "FROM stock_movement_totals t GROUP BY t.item_id, t.unit_id, t.unit_conversation_id")
                                 .arg(stock_rule::undatedOrderKeySql(QStringLiteral("t.last_priced"), QStringLiteral("?4")));
    const QString fromMovements = QStringLiteral(
        "SELECT k.item_id AS item_id, k.unit_id AS unit_id, k.unit_conversation_id AS unit_conversation_id, "
        "TOTAL(CASE WHEN st.transaction_date < ?2 THEN CASE st.type WHEN 'in' THEN st.quantity WHEN 'out' THEN -st.quantity ELSE 0 END END) AS beginning, "
        "TOTAL(CASE WHEN st.type = 'in' AND st.transaction_date BETWEEN ?2 AND ?3 THEN st.quantity END) AS quantity_in, "
        "TOTAL(CASE WHEN st.type = 'out' AND st.transaction_date BETWEEN ?2 AND ?3 THEN st.quantity END) AS quantity_out, "
        "MAX(CASE WHEN st.transaction_date BETWEEN ?2 AND ?3 THEN st.transaction_date END) AS last_date, NULL AS last_key "
        "FROM stock_movement_totals k INNER JOIN stock_transaction st ON st.item_id = k.item_id AND st.unit_id IS k.unit_id "
        "AND st.unit_conversation_id IS k.unit_conversation_id AND st.transaction_date >= k.month_start "
        "AND st.transaction_date < CASE WHEN k.month_start = ?8 THEN ?9 ELSE ?11 END "
        "WHERE k.month_start IN (?8, ?10) AND st.deleted_at IS NULL AND %1 "
        "GROUP BY k.item_id, k.unit_id, k.unit_conversation_id")
                                    .arg(kMoves);
    const QString unitRate = stock_rule::conversionRateSql(QStringLiteral("s"), QStringLiteral("i"));
    const QString rowRate = stock_rule::conversionRateSql(QStringLiteral("st"), QStringLiteral("i"));
    return QStringLiteral(
               "SELECT i.id AS item_id, i.name AS name, i.description AS description, i.serial_no AS serial_no, "
               "i.min_stock AS min_stock, i.selling_price AS selling_price, i.purchase_price AS purchase_price, "
               "c.name AS category_name, COALESCE(g.beginning, 0.0) AS beginning, COALESCE(g.quantity_in, 0.0) AS quantity_in, "
               "COALESCE(g.quantity_out, 0.0) AS quantity_out, g.last_date AS last_date, "
               "(SELECT st.price_per_unit * (%1) FROM stock_transaction st WHERE st.rowid = (g.last_key & 4294967295)) AS last_price "
               "FROM items i "
               "LEFT JOIN (SELECT m.item_id AS item_id, TOTAL(m.beginning / m.rate) AS beginning, TOTAL(m.quantity_in / m.rate) AS quantity_in, "
               "TOTAL(m.quantity_out / m.rate) AS quantity_out, MAX(m.last_date) AS last_date, MAX(m.last_key) AS last_key "
               "FROM (SELECT s.*, %2 AS rate FROM (%3 UNION ALL %4) s "
               "INNER JOIN items i ON i.id = s.item_id AND i.deleted_at IS NULL AND i.company_id = ?1) m "
               "GROUP BY m.item_id) g ON g.item_id = i.id "
               "LEFT JOIN categories c ON c.id = i.category_id AND c.deleted_at IS NULL "
               "WHERE i.company_id = ?1 AND i.deleted_at IS NULL AND i.id <> '' AND (g.item_id IS NOT NULL OR EXISTS "
               "(SELECT 1 FROM stock_transaction x WHERE x.item_id = i.id AND x.deleted_at IS NULL)) "
               "ORDER BY i.id")
        .arg(rowRate, unitRate, fromTotals, fromMovements);
}

// The signed base quantities of one item's stock-moving movements in one warehouse (live ones
// summed; deleted ones only counted, as proof that movements account for the pair's stock).
QString warehouseStockSql()
{
    const QString rowRate = stock_rule::conversionRateSql(QStringLiteral("st"), QStringLiteral("i"));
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
    const auto companyId = SessionManager::getCompanyId();
    if (!companyId)
        throw std::runtime_error("No company ID in session");
    return getItemStockSummaries(*companyId, start, end);
}

std::vector<ItemStockSummary> StockTransactionRepository::getItemStockSummaries(const QString& companyId,
                                                                               const std::optional<QDateTime>& start,
                                                                               const std::optional<QDateTime>& end)
{
    loggerDavuveZaz().info(QStringLiteral("[Item] StockTransactionRepository getItemStockSummaries"));
    std::optional<int> offset = stock_totals::bucketOffset(m_db);
    if (!offset) {
        stock_totals::ensure(m_db);
        offset = stock_totals::bucketOffset(m_db);
    }
    const int o = offset.value_or(0);
    // Movements are dated to the second; the bounds may carry milliseconds.
    const qint64 first = start ? -floorDiv(-start->toMSecsSinceEpoch(), 1000) : kFarBack;
    const qint64 last = end ? floorDiv(end->toMSecsSinceEpoch(), 1000) : kFarAhead;
    qint64 before = kFarBack;
    qint64 wholeFrom = kFarBack;
    qint64 wholeTo = kFarAhead;
    std::optional<std::pair<qint64, qint64>> partFirst;
    std::optional<std::pair<qint64, qint64>> partLast;
    if (start) {
        before = stock_totals::bucketStart(first, o);
        const qint64 next = stock_totals::nextBucketStart(before, o);
        if (first == before)
            wholeFrom = before;
        else {
            wholeFrom = next;
            partFirst = std::make_pair(before, next);
        }
    }
    if (end) {
        const qint64 bucket = stock_totals::bucketStart(last, o);
        const qint64 next = stock_totals::nextBucketStart(bucket, o);
        if (last == next - 1)
            wholeTo = bucket;
        else {
            wholeTo = bucket - 1;
            if (!partFirst || partFirst->first != bucket)
                partLast = std::make_pair(bucket, next);
        }
    }
    auto partStart = [](const std::optional<std::pair<qint64, qint64>>& p) { return p ? db::SqlValue(p->first) : db::SqlValue{}; };
    auto partEnd = [](const std::optional<std::pair<qint64, qint64>>& p) { return p ? db::SqlValue(p->second) : db::SqlValue{}; };
    static const QString sql = stockSummarySql();
    const auto rows = m_db.customSelect(sql, {db::toSql(companyId), db::SqlValue(first), db::SqlValue(last), db::toSql(db::localNow()),
                                              db::SqlValue(before), db::SqlValue(wholeFrom), db::SqlValue(wholeTo), partStart(partFirst),
                                              partEnd(partFirst), partStart(partLast), partEnd(partLast)});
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
