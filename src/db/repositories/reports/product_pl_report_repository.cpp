#include "db/repositories/reports/product_pl_report_repository.h"

#include "db/app_database.h"
#include "db/repositories/stock_transaction_repository.h"
#include "db/stock_movement_rule.h"
#include "service_locator.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <map>

namespace {

// Per product and line unit, the netted sums of the document lines of the period (bills count,
// returns count against them), then converted to the product's base unit per line unit.
//   ?1 company, ?2/?3 the period in seconds (inclusive), ?4 the category or null.
QString linesSql(const QString& lines, const QString& documents, const QString& documentKey, bool sale)
{
    const QString sums = sale ? QStringLiteral("TOTAL(g * l.quantity) AS quantity, TOTAL(g * l.total_amount) AS amount, "
                                               "TOTAL(g * l.total_discount) AS discount, TOTAL(g * l.total_tax) AS tax")
                              : QStringLiteral("TOTAL(g * l.quantity) AS quantity, TOTAL(g * l.total_amount) AS amount, "
                                               "0.0 AS discount, 0.0 AS tax");
    return QStringLiteral(
               "SELECT s.product_id AS item_id, i.name AS name, TOTAL(s.quantity / (%1)) AS quantity, TOTAL(s.amount) AS amount, "
               "TOTAL(s.discount) AS discount, TOTAL(s.tax) AS tax FROM ("
               "SELECT l.product_id AS product_id, l.unit_id AS unit_id, %2 FROM ("
               "SELECT li.*, CASE d.type WHEN 2 THEN 1.0 ELSE -1.0 END AS g FROM %3 d INNER JOIN %4 li ON li.%5 = d.id "
               "WHERE d.company_id = ?1 AND d.deleted_at IS NULL AND d.type IN (2, 3) AND d.order_date BETWEEN ?2 AND ?3 "
               "AND li.deleted_at IS NULL AND li.product_id <> '') l "
               "GROUP BY l.product_id, l.unit_id) s "
               "LEFT JOIN items i ON i.id = s.product_id "
               "WHERE ?4 IS NULL OR i.category_id = ?4 "
               "GROUP BY s.product_id")
        .arg(stock_rule::lineConversionRateSql(QStringLiteral("s"), QStringLiteral("i")), sums, documents, lines, documentKey);
}

} // namespace

ProductPLReportRepository::ProductPLReportRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

std::vector<ProductPLReportRow> ProductPLReportRepository::getProductPLReport(const std::optional<QString>& categoryId,
                                                                              const QString& companyId,
                                                                              const std::optional<QDateTime>& from,
                                                                              const std::optional<QDateTime>& to)
{
    static const QString saleSql = linesSql(QStringLiteral("sale_items"), QStringLiteral("sales"), QStringLiteral("sale_id"), true);
    static const QString purchaseSql =
        linesSql(QStringLiteral("purchase_items"), QStringLiteral("purchases"), QStringLiteral("purchase_id"), false);
    // Document dates are stored to the second; the bounds may carry milliseconds.
    const qint64 first = from ? (from->toMSecsSinceEpoch() + 999) / 1000 : -(qint64(1) << 50);
    const qint64 last = to ? to->toMSecsSinceEpoch() / 1000 : (qint64(1) << 50);
    const std::vector<db::SqlValue> args{db::toSql(companyId), db::SqlValue(first), db::SqlValue(last),
                                         categoryId ? db::toSql(*categoryId) : db::SqlValue{}};

    std::map<QString, ProductPLReportRow> byItem;
    for (const auto& r : m_db->customSelect(saleSql, args)) {
        ProductPLReportRow& row = byItem[r.readText(QStringLiteral("item_id"))];
        row.itemName = r.readText(QStringLiteral("name"));
        row.saleQuantity = r.readReal(QStringLiteral("quantity"));
        row.saleAmount = r.readReal(QStringLiteral("amount"));
        row.discount = r.readReal(QStringLiteral("discount"));
        row.totalTax = r.readReal(QStringLiteral("tax"));
    }
    for (const auto& r : m_db->customSelect(purchaseSql, args)) {
        ProductPLReportRow& row = byItem[r.readText(QStringLiteral("item_id"))];
        row.itemName = r.readText(QStringLiteral("name"));
        row.purchaseCost = r.readReal(QStringLiteral("amount"));
    }
    std::map<QString, double> stock;
    if (!byItem.empty())
        for (const auto& s : getIt().get<StockTransactionRepository>()->getItemStockSummaries(companyId, std::nullopt, std::nullopt))
            stock[s.itemId] = s.closingQuantity;

    std::vector<ProductPLReportRow> rows;
    rows.reserve(byItem.size());
    for (auto& [id, row] : byItem) {
        if (row.itemName.isEmpty())
            continue;
        row.itemId = id;
        const auto found = stock.find(id);
        row.currentStock = found == stock.end() ? 0.0 : found->second;
        row.netProfit = row.saleAmount - row.purchaseCost;
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const ProductPLReportRow& a, const ProductPLReportRow& b) {
        return QString::compare(a.itemName, b.itemName, Qt::CaseSensitive) < 0;
    });
    loggerDavuveZaz().info(QStringLiteral("[Report] ProductPLReportRepository getProductPLReport count:") + QString::number(rows.size()));
    return rows;
}
