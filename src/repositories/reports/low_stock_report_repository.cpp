/*
 * Compares each product's closing stock with its minimum and returns the ones that have run low.
 * The stock summaries are loaded into a hash first, then one pass over the products filters
 * against it, so no product needs a stock query of its own. The kept rows are sorted and numbered,
 * and only then does fillLastPurchases look up the purchase figures, for the listed products
 * alone. An exception on the way is logged and passed on to the caller.
 */
#include "repositories/reports/low_stock_report_repository.h"

#include "db/app_database.h"
#include "repositories/stock_transaction_repository.h"
#include "platform/logger/logger.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <exception>
#include <string>
#include <tuple>
#include <utility>

namespace {

// The rate and date of the latest purchase line of each listed product: the greatest (document
// date, line) among its live lines of live purchase documents of the company, as one number (a
// line of an undated document sorts below every dated one), through the covering line and
// document indexes. Only the listed products are looked up, in one statement.
void fillLastPurchases(AppDatabase& db, const QString& companyId, std::vector<LowStockReportRow>& rows)
{
    if (rows.empty())
        return;
    QJsonArray ids;
    for (const LowStockReportRow& row : rows)
        ids.append(row.itemId);
    // The key packs the date into the high 32 bits and the line's rowid into the low 32, so one
    // MAX finds the latest date and, within it, the greatest rowid. Date 1700000000 and rowid 42
    // give 200000000 * 4294967296 + 42, and the mask 4294967295 brings back 42. Subtracting
    // 1500000000 keeps the product within a signed 64-bit integer, and rowids must stay below
    // 4294967296. A product without purchases has a null key, and the left joins still return its
    // row.
    static const QString sql = QStringLiteral(
        "SELECT p.id AS id, pl.price_per_unit AS last_rate, pp.order_date AS last_date FROM ("
        "SELECT j.value AS id, (SELECT MAX(CASE WHEN lp.order_date IS NULL THEN -2147483648 * 4294967296 + li.rowid "
        "ELSE (lp.order_date - 1500000000) * 4294967296 + li.rowid END) FROM purchase_items li "
        "INNER JOIN purchases lp ON lp.id = li.purchase_id AND lp.company_id = ? AND lp.deleted_at IS NULL "
        "WHERE li.product_id = j.value AND li.deleted_at IS NULL) AS last_key FROM json_each(?) j) p "
        "LEFT JOIN purchase_items pl ON pl.rowid = (p.last_key & 4294967295) LEFT JOIN purchases pp ON pp.id = pl.purchase_id");
    // The statement promises no order, so each result finds its row again by product id.
    QHash<QString, std::size_t> at;
    for (std::size_t i = 0; i < rows.size(); ++i)
        at.insert(rows[i].itemId, i);
    const QString list = QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact));
    for (const auto& r : db.customSelect(sql, {db::toSql(companyId), db::toSql(list)})) {
        const auto found = at.find(r.readText(QStringLiteral("id")));
        if (found == at.end())
            continue;
        LowStockReportRow& row = rows[found.value()];
        row.lastPurchaseRate = r.readReal(QStringLiteral("last_rate"));
        if (!r.isNull(QStringLiteral("last_date")))
            row.lastPurchaseDate = r.readDateTime(QStringLiteral("last_date"));
    }
}

} // namespace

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
        // The closing stock has to take in the whole last day: a `to` of 10:15 becomes
        // 23:59:59.999 of the same local day. Without `to` the stock has no upper bound. `from`
        // goes to the log only, as a closing stock needs no start.
        std::optional<QDateTime> end;
        if (to)
            end = QDateTime(to->toLocalTime().date(), QTime(23, 59, 59, 999));
        QHash<QString, double> stock;
        for (const auto& s : StockTransactionRepository(*m_db).getItemStockSummaries(companyId, std::nullopt, end))
            stock.insert(s.itemId, s.closingQuantity);

        // Columns by position: id, name, description, min_stock, category, unit.
        static const QString products = QStringLiteral(
            "SELECT i.id AS id, i.name AS name, i.description AS description, i.min_stock AS min_stock, c.name AS category, u.name AS unit "
            "FROM items i LEFT JOIN categories c ON c.id = i.category_id LEFT JOIN units u ON u.id = i.unit_id "
            "WHERE i.company_id = ? AND i.deleted_at IS NULL AND i.item_type = 1");
        // The listed products, kept with their name and id as UTF-8 for the order.
        struct Listed {
            std::string name;
            std::string id;
            LowStockReportRow row;
        };
        std::vector<Listed> listed;
        m_db->customSelectEach(products, {db::toSql(companyId)}, [&](const db::RowView& r) {
            LowStockReportRow row;
            row.itemId = r.text(0);
            const auto found = stock.constFind(row.itemId);
            // A product without a stock summary counts as 0, so it is still listed when its
            // minimum is 0 or more.
            row.currentStock = found == stock.constEnd() ? 0.0 : found.value();
            row.minStockLevel = r.real(3);
            // With a minimum of 5, a stock of 6 is skipped and a stock of 5 is listed with
            // shortage 0. The second test keeps negative stock in even above a negative minimum:
            // stock -2 with minimum -5 is listed, with shortage -3.
            if (row.currentStock > row.minStockLevel && row.currentStock >= 0)
                return;
            row.itemName = r.text(1);
            row.description = r.text(2);
            row.category = r.isNull(4) ? QStringLiteral("Uncategorized") : r.text(4);
            row.unit = r.isNull(5) ? QStringLiteral("Unit") : r.text(5);
            row.shortage = row.minStockLevel - row.currentStock;
            listed.push_back({std::string(r.utf8(1)), std::string(r.utf8(0)), std::move(row)});
        });
        // By name, then id, as the file compares texts.
        std::sort(listed.begin(), listed.end(),
                  [](const Listed& a, const Listed& b) { return std::tie(a.name, a.id) < std::tie(b.name, b.id); });
        std::vector<LowStockReportRow> rows;
        rows.reserve(listed.size());
        for (Listed& l : listed) {
            // Numbers start at 1 and follow the sorted order, so they can be given only after the
            // sort.
            l.row.srNo = int(rows.size()) + 1;
            rows.push_back(std::move(l.row));
        }
        fillLastPurchases(*m_db, companyId, rows);
        loggerDavuveZaz().info(QStringLiteral("[Report] LowStockReportRepository getLowStockReport count:") + QString::number(rows.size()));
        return rows;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Report] LowStockReportRepository getLowStockReport error:") + QString::fromUtf8(e.what()));
        throw;
    }
}
