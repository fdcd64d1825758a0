// The read side of StockTransactionRepository: stock summary, item history and adjustment series.
#include "repositories/stock_transaction_repository.h"
#include "repositories/report_amounts.h"

#include "db/app_database.h"
#include "db/stock_movement_rule.h"
#include "db/stock_movement_totals.h"
#include "repositories/item_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_stock_refresh.h"
#include "db/tables/categories_table.h"
#include "db/tables/items_table.h"
#include "db/tables/purchases_table.h"
#include "db/tables/sales_table.h"
#include "db/tables/stock_transaction_table.h"
#include "db/tables/units_table.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <QHash>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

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

// The stock per item and unit over a period from the movement totals: for each item of the
// company and each of its units with totals, the running totals of the month rows just before the
// period, just before its first whole month and at its last whole month (a look-up each, through
// the key index), the unit's conversion to base units and the price of the last priced movement.
// An item without totals is there once with nulls (and whether it has any live movement at all:
// an item with only orders or document types shows zeros).
//   ?1 company, ?2 months starting before it are all before the period, ?3..?4 the first and the
//   last whole month of the period, ?5 now (undated movements sort as of now), ?6/?7 the months
//   read in part (their rows' ids are returned, or null).
QString stockSummarySql()
{
    auto row = [](const QString& alias, const QString& condition) {
        return QStringLiteral(
                   "LEFT JOIN stock_movement_totals %1 ON %1.rowid = (SELECT x.rowid FROM stock_movement_totals x "
                   "WHERE x.item_id = k.item_id AND x.unit_id IS k.unit_id AND x.unit_conversation_id IS k.unit_conversation_id "
                   "AND %2 ORDER BY x.month_start DESC LIMIT 1) ")
            .arg(alias, condition);
    };
    const QString unitRate = stock_rule::conversionRateSql(QStringLiteral("k"), QStringLiteral("i"));
    const QString rowRate = stock_rule::conversionRateSql(QStringLiteral("st"), QStringLiteral("i"));
    const QString none = QStringLiteral("-9223372036854775807");
    const QString lastKey = QStringLiteral("NULLIF(MAX(COALESCE(d.cum_priced, %1), COALESCE(%2, %1)), %1)")
                                .arg(none, stock_rule::undatedOrderKeySql(QStringLiteral("u.last_priced"), QStringLiteral("?5")));
    return QStringLiteral(
               "SELECT i.id AS item_id, i.name AS name, i.description AS description, i.serial_no AS serial_no, "
               "i.min_stock AS min_stock, i.selling_price AS selling_price, i.purchase_price AS purchase_price, c.name AS category_name, "
               "%1 AS rate, "
               "a.cum_in - a.cum_out AS beginning, "
               "CASE WHEN z.month_start >= ?3 THEN z.cum_in - COALESCE(b.cum_in, 0.0) END AS quantity_in, "
               "CASE WHEN z.month_start >= ?3 THEN z.cum_out - COALESCE(b.cum_out, 0.0) END AS quantity_out, "
               "CASE WHEN z.month_start >= ?3 THEN z.last_date END AS last_date, "
               "d.rowid IS NOT NULL OR u.rowid IS NOT NULL AS has_totals, %2 AS last_key, "
               "(SELECT x.rowid FROM stock_movement_totals x WHERE x.item_id = k.item_id AND x.unit_id IS k.unit_id "
               "AND x.unit_conversation_id IS k.unit_conversation_id AND x.month_start = ?6) AS first_part, "
               "(SELECT x.rowid FROM stock_movement_totals x WHERE x.item_id = k.item_id AND x.unit_id IS k.unit_id "
               "AND x.unit_conversation_id IS k.unit_conversation_id AND x.month_start = ?7) AS last_part, "
               "CASE WHEN d.rowid IS NOT NULL OR u.rowid IS NOT NULL THEN (SELECT st.price_per_unit * (%3) FROM stock_transaction st "
               "WHERE st.rowid = (%2 & 4294967295)) END AS last_price, "
               "CASE WHEN d.rowid IS NULL AND u.rowid IS NULL THEN EXISTS (SELECT 1 FROM stock_transaction x WHERE x.item_id = i.id "
               "AND x.deleted_at IS NULL) END AS any_movement "
               "FROM items i LEFT JOIN stock_movement_keys k ON k.item_id = i.id ")
               .arg(unitRate, lastKey, rowRate)
        + row(QStringLiteral("d"), QStringLiteral("x.month_start IS NOT NULL"))
        + QStringLiteral("LEFT JOIN stock_movement_totals u ON u.rowid = (SELECT x.rowid FROM stock_movement_totals x "
                         "WHERE x.item_id = k.item_id AND x.unit_id IS k.unit_id AND x.unit_conversation_id IS k.unit_conversation_id "
                         "AND x.month_start IS NULL) ")
        + row(QStringLiteral("a"), QStringLiteral("x.month_start < ?2")) + row(QStringLiteral("b"), QStringLiteral("x.month_start < ?3"))
        + row(QStringLiteral("z"), QStringLiteral("x.month_start <= ?4"))
        + QStringLiteral("LEFT JOIN categories c ON c.id = i.category_id AND c.deleted_at IS NULL "
                         "WHERE i.company_id = ?1 AND i.deleted_at IS NULL AND i.id <> ''");
}

// The part of a month at an end of the period: the movements of each item and unit of the company
// with totals in that month (through the movement index), one row each of numbers only (the
// month's totals row, the direction, quantity and date); summing them is left to the caller, as a
// sum per item and unit would cost the file more than the rows do.
//   ?1 company, ?2 the month's first second, ?3 the first second after the part read.
QString partMonthSql()
{
    return QStringLiteral(
               "SELECT k.rowid AS k, CASE st.type WHEN 'in' THEN 1 WHEN 'out' THEN -1 ELSE 0 END AS direction, "
               "st.quantity AS quantity, st.transaction_date AS transaction_date "
               "FROM stock_movement_totals k CROSS JOIN items i ON i.id = k.item_id AND i.company_id = ?1 AND i.deleted_at IS NULL "
               "CROSS JOIN stock_transaction st ON st.item_id = k.item_id AND st.unit_id IS k.unit_id "
               "AND st.unit_conversation_id IS k.unit_conversation_id AND st.transaction_date >= ?2 AND st.transaction_date < ?3 "
               "WHERE k.month_start = ?2 AND st.deleted_at IS NULL AND %1")
        .arg(kMoves);
}

// The signed base quantities of one item's stock-moving movements in one warehouse (live ones
// summed; deleted ones only counted, as proof that movements account for the pair's stock).
QString warehouseStockSql()
{
    return QStringLiteral(
               "SELECT %1 AS quantity, COUNT(*) AS movements "
               "FROM stock_transaction st LEFT JOIN items i ON i.id = st.item_id "
               "WHERE st.warehouse_id = ?1 AND st.item_id = ?2 AND %2")
        .arg(stock_rule::liveBaseQuantitySumSql(), kMoves);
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
    const stock_totals::PeriodBuckets p = stock_totals::splitPeriod(start, end, offset.value_or(0));
    const qint64 first = p.first;
    const qint64 last = p.last;
    const qint64 before = p.before;
    const qint64 wholeFrom = p.wholeFrom;
    const qint64 wholeTo = p.wholeTo;
    const auto& partFirst = p.partFirst;
    const auto& partLast = p.partLast;
    // Per item (in the order of the first statement) and per unit: the figures in the unit's own
    // quantities, summed into base units at the end.
    struct Unit {
        double rate = 1.0;
        double beginning = 0.0;
        double in = 0.0;
        double out = 0.0;
    };
    struct Item {
        ItemStockSummary summary;
        std::vector<Unit> units;
        std::optional<qint64> lastDate;
        std::optional<qint64> lastKey;
        double lastPrice = 0.0;
    };
    std::vector<Item> items;
    // The item ids' UTF-8 bytes, by position in `items`: the file's order of texts, for the sort.
    std::vector<std::string> itemKeys;
    QHash<QString, std::size_t> itemIndex;
    // The totals rows of the part-months, to the item and unit they count for.
    QHash<qint64, std::pair<std::size_t, std::size_t>> partRows;

    // The first statement's columns by position, as stockSummarySql() lists them.
    enum Column {
        cItemId, cName, cDescription, cSerialNo, cMinStock, cSellingPrice, cPurchasePrice, cCategoryName, cRate, cBeginning,
        cQuantityIn, cQuantityOut, cLastDate, cHasTotals, cLastKey, cFirstPart, cLastPart, cLastPrice, cAnyMovement
    };
    static const QString sql = stockSummarySql();
    auto partStart = [](const std::optional<std::pair<qint64, qint64>>& part) { return part ? db::SqlValue(part->first) : db::SqlValue{}; };
    // The rows of one item follow each other (items drive the join); the last one found is looked
    // at before the index.
    std::size_t previous = std::size_t(-1);
    m_db.customSelectEach(sql,
                          {db::toSql(companyId), db::SqlValue(before), db::SqlValue(wholeFrom), db::SqlValue(wholeTo),
                           db::toSql(db::localNow()), partStart(partFirst), partStart(partLast)},
                          [&](const db::RowView& r) {
                              const bool hasTotals = r.integer(cHasTotals) != 0;
                              if (!hasTotals && r.integer(cAnyMovement) == 0)
                                  return;
                              const std::string_view key = r.utf8(cItemId);
                              std::size_t at = previous;
                              if (at == std::size_t(-1) || itemKeys[at] != key) {
                                  const QString id = QString::fromUtf8(key.data(), qsizetype(key.size()));
                                  const auto found = itemIndex.constFind(id);
                                  if (found != itemIndex.constEnd()) {
                                      at = found.value();
                                  } else {
                                      Item item;
                                      ItemStockSummary& s = item.summary;
                                      s.itemId = id;
                                      s.itemName = r.text(cName);
                                      s.description = r.text(cDescription);
                                      s.serialNo = r.text(cSerialNo);
                                      if (!r.isNull(cCategoryName))
                                          s.categoryName = r.text(cCategoryName);
                                      s.minStock = r.real(cMinStock);
                                      s.salePrice = r.real(cSellingPrice);
                                      s.purchasePrice = r.real(cPurchasePrice);
                                      at = items.size();
                                      itemIndex.insert(id, at);
                                      itemKeys.emplace_back(key);
                                      items.push_back(std::move(item));
                                  }
                                  previous = at;
                              }
                              if (!hasTotals)
                                  return;
                              Item& item = items[at];
                              Unit u;
                              u.rate = r.real(cRate);
                              u.beginning = r.real(cBeginning);
                              u.in = r.real(cQuantityIn);
                              u.out = r.real(cQuantityOut);
                              for (const int part : {int(cFirstPart), int(cLastPart)})
                                  if (!r.isNull(part))
                                      partRows.insert(r.integer(part), {at, item.units.size()});
                              item.units.push_back(u);
                              if (!r.isNull(cLastDate)) {
                                  const qint64 d = r.integer(cLastDate);
                                  if (!item.lastDate || d > *item.lastDate)
                                      item.lastDate = d;
                              }
                              const qint64 lastKey = r.integer(cLastKey);
                              if (!r.isNull(cLastPrice) && (!item.lastKey || lastKey > *item.lastKey)) {
                                  item.lastKey = lastKey;
                                  item.lastPrice = r.real(cLastPrice);
                              }
                          });

    // The part-months at the ends of the period, from the movements (columns as partMonthSql()
    // lists them: totals row, direction, quantity, date).
    static const QString partSql = partMonthSql();
    auto readPart = [&](const std::pair<qint64, qint64>& month) {
        const qint64 stop = std::min(month.second, last + 1);
        m_db.customSelectEach(partSql, {db::toSql(companyId), db::SqlValue(month.first), db::SqlValue(stop)}, [&](const db::RowView& r) {
            const auto at = partRows.constFind(r.integer(0));
            if (at == partRows.constEnd())
                return; // every totals row of the company's items is listed by the first statement
            Item& item = items[at.value().first];
            Unit& u = item.units[at.value().second];
            const qint64 direction = r.integer(1);
            const double q = r.real(2);
            const qint64 d = r.integer(3);
            if (d < first) {
                u.beginning += double(direction) * q;
                return;
            }
            if (direction > 0)
                u.in += q;
            else if (direction < 0)
                u.out += q;
            if (!item.lastDate || d > *item.lastDate)
                item.lastDate = d;
        });
    };
    if (partFirst)
        readPart(*partFirst);
    if (partLast)
        readPart(*partLast);

    // In the order of the item ids, as the file compares them.
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return itemKeys[a] < itemKeys[b]; });
    std::vector<ItemStockSummary> sorted;
    sorted.reserve(items.size());
    for (const std::size_t i : order) {
        Item& item = items[i];
        ItemStockSummary& s = item.summary;
        for (const Unit& u : item.units) {
            s.beginningQuantity += u.beginning / u.rate;
            s.quantityIn += u.in / u.rate;
            s.quantityOut += u.out / u.rate;
        }
        // To the thousandth of the base unit, the value to the paisa: no binary tails.
        s.beginningQuantity = report_amounts::exactQuantity(s.beginningQuantity);
        s.quantityIn = report_amounts::exactQuantity(s.quantityIn);
        s.quantityOut = report_amounts::exactQuantity(s.quantityOut);
        if (item.lastDate)
            s.lastTransactionDate = db::dateTimeFromSql(db::SqlValue(*item.lastDate));
        s.closingQuantity = report_amounts::exactQuantity(s.beginningQuantity + s.quantityIn - s.quantityOut);
        s.stockValue = s.closingQuantity > 0 ? report_amounts::exactAmount(item.lastPrice * s.closingQuantity) : 0.0;
        sorted.push_back(std::move(s));
    }
    return sorted;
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
                          // Within one second (dates are kept to the second) the later written first.
                          .orderBy({t.createdAt().desc(),
                                    db::OrderTerm{db::Expr::raw(QStringLiteral("%1.rowid").arg(db::quoteIdentifier(t.aliasedName()))), true}})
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
