// Day-level reads of StockTransactionRepository: one item's stock by day, and the opening-stock
// entries of a period.
#include "repositories/stock_transaction_repository.h"

#include "db/app_database.h"
#include "db/stock_movement_rule.h"
#include "platform/logger/logger.h"

namespace {

// Rounds up to a whole second, so a period starting at 1500 ms begins at second 2. Division
// truncates toward zero, so negative times need no step: -1500 ms gives -1.
qint64 firstSecond(const QDateTime& t)
{
    const qint64 ms = t.toMSecsSinceEpoch();
    return ms / 1000 + ((ms % 1000) > 0 ? 1 : 0);
}

// Rounds down, the counterpart for the end of a period: 1500 ms gives second 1. Before 1970
// truncation would round up, hence the extra step: -1500 ms gives -1 - 1 = -2.
qint64 lastSecond(const QDateTime& t)
{
    const qint64 ms = t.toMSecsSinceEpoch();
    return ms / 1000 - ((ms % 1000) < 0 ? 1 : 0);
}

// One row per movement, unsummed, with the quantity divided by its conversion rate into base
// units. The join on items ties the item to the company, so an item of another company gives no
// rows. Movements without a date fail the date test and drop out.
QString itemDaysSql()
{
    return QStringLiteral(
               "SELECT st.transaction_date AS d, CASE st.type WHEN 'in' THEN 1 WHEN 'out' THEN -1 ELSE 0 END AS direction, "
               "CASE WHEN st.transaction_type IN ('sale', 'sale_return') THEN 1 "
               "WHEN st.transaction_type IN ('purchase', 'purchase_return') THEN 2 ELSE 0 END AS kind, st.quantity / (%1) AS quantity "
               "FROM stock_transaction st INNER JOIN items i ON i.id = st.item_id AND i.company_id = ?2 "
               "WHERE st.item_id = ?1 AND st.deleted_at IS NULL AND %2 AND st.transaction_date <= ?3")
        .arg(stock_rule::conversionRateSql(QStringLiteral("st"), QStringLiteral("i")), stock_rule::movesStockSql(QStringLiteral("st")));
}

// The day's opening-stock entries through their own index (the movements first, then their items).
QString openingEntriesSql()
{
    return QStringLiteral(
               "SELECT st.item_id AS item_id, TOTAL(CASE st.type WHEN 'in' THEN st.quantity WHEN 'out' THEN -st.quantity ELSE 0 END / (%1)) AS quantity "
               "FROM stock_transaction st CROSS JOIN items i ON i.id = st.item_id AND i.company_id = ?1 AND i.deleted_at IS NULL "
               "WHERE st.transaction_type = 'opening_stock' AND st.transaction_date BETWEEN ?2 AND ?3 AND st.deleted_at IS NULL "
               "GROUP BY st.item_id")
        .arg(stock_rule::conversionRateSql(QStringLiteral("st"), QStringLiteral("i")));
}

} // namespace

ItemStockDays StockTransactionRepository::getItemStockDays(const QString& companyId, const QString& itemId, const QDateTime& start,
                                                           const QDateTime& end)
{
    loggerDavuveZaz().info(QStringLiteral("[Item] StockTransactionRepository getItemStockDays"));
    static const QString sql = itemDaysSql();
    const qint64 first = firstSecond(start);
    ItemStockDays out;
    for (const auto& r : m_db.customSelect(sql, {db::toSql(itemId), db::toSql(companyId), db::SqlValue(lastSecond(end))})) {
        const qint64 d = r.readInt(QStringLiteral("d"));
        // Signed quantity: positive into stock, negative out of it.
        const double in = double(r.readInt(QStringLiteral("direction"))) * r.readReal(QStringLiteral("quantity"));
        // Movements before the period are not split by day; they add up to the stock it opens
        // with.
        if (d < first) {
            out.opening += in;
            continue;
        }
        // The day is the local calendar date of the movement.
        ItemStockDays::Day& day = out.days[QDateTime::fromSecsSinceEpoch(d).date()];
        switch (r.readInt(QStringLiteral("kind"))) {
        case 1:
            // Sales are counted as positive when stock leaves: a sale of 5 out has in = -5 and
            // adds 5, and a return of 2 in takes 2 off, leaving 3.
            day.sale -= in;
            break;
        case 2:
            day.purchase += in;
            break;
        default:
            day.adjustment += in;
        }
    }
    return out;
}

std::map<QString, double> StockTransactionRepository::getOpeningStockEntries(const QString& companyId, const QDateTime& start,
                                                                            const QDateTime& end)
{
    static const QString sql = openingEntriesSql();
    std::map<QString, double> out;
    // The query groups by item, so each id comes once and nothing is overwritten. Items without an
    // entry in the period are absent from the map.
    for (const auto& r : m_db.customSelect(sql, {db::toSql(companyId), db::SqlValue(firstSecond(start)), db::SqlValue(lastSecond(end))}))
        out[r.readText(QStringLiteral("item_id"))] = r.readReal(QStringLiteral("quantity"));
    return out;
}
