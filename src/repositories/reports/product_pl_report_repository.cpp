/*
 * Works out sales, returns and purchases per product over a period from two sources and merges
 * them by product id. Whole months come from stored running totals, and the part-months at either
 * end from the document lines themselves, so a long period does not read all its lines. Both
 * sources feed the same two lambdas, `sale` and `purchase`, which add into one map. The current
 * stock is then joined in, the sums are rounded, the profit is taken from the rounded sums and the
 * rows are sorted by name. The split depends on the bucket offset, which must be known first.
 */
#include "repositories/reports/product_pl_report_repository.h"

#include "repositories/report_amounts.h"

#include "db/app_database.h"
#include "db/document_line_totals.h"
#include "repositories/stock_transaction_repository.h"
#include "db/stock_movement_rule.h"
#include "db/stock_movement_totals.h"
#include "platform/logger/logger.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <map>

namespace {

// The whole months of the period from the line totals: per side, kind, product and line unit of
// the company, the running totals at the period's last whole month less those before its first (a
// look-up each through the totals' key), with the line unit's conversion to base units; returns
// count against bills.
//   ?1 company, ?2..?3 the first and the last whole month, ?4 the category or null.
QString wholeMonthsSql()
{
    // Joins, for one key, the single totals row of the latest month that meets `condition`. The
    // totals are running ones, so that row stands for all months up to it, even when the key has
    // no row for the boundary month itself.
    auto row = [](const QString& alias, const QString& condition) {
        return QStringLiteral(
                   "document_line_totals %1 ON %1.side = k.side AND %1.company_id = k.company_id AND %1.kind = k.kind "
                   "AND %1.product_id = k.product_id AND %1.unit_id = k.unit_id AND %1.month_start = (SELECT x.month_start "
                   "FROM document_line_totals x WHERE x.side = k.side AND x.company_id = k.company_id AND x.kind = k.kind "
                   "AND x.product_id = k.product_id AND x.unit_id = k.unit_id AND %2 ORDER BY x.month_start DESC LIMIT 1) ")
            .arg(alias, condition);
    };
    // `z` is the running total at the end of the range and `b` the one before its start: 900 less
    // 600 leaves 300 for the months between. A key with no earlier month has no `b` and subtracts
    // 0. The test on z.month_start drops keys whose last totals lie before the range, where the
    // difference would be 0. `sign` is selected apart, and the caller multiplies each figure by
    // it.
    return QStringLiteral(
               "SELECT k.side AS side, k.product_id AS item_id, i.name AS name, %1 AS rate, CASE k.kind WHEN 2 THEN 1 ELSE -1 END AS sign, "
               "z.cum_lines - COALESCE(b.cum_lines, 0) AS lines, z.cum_quantity - COALESCE(b.cum_quantity, 0) AS quantity, "
               "z.cum_amount - COALESCE(b.cum_amount, 0) AS amount, z.cum_discount - COALESCE(b.cum_discount, 0) AS discount, "
               "z.cum_tax - COALESCE(b.cum_tax, 0) AS tax "
               "FROM document_line_keys k INNER JOIN %2"
               "LEFT JOIN %3"
               "LEFT JOIN items i ON i.id = k.product_id "
               "WHERE k.company_id = ?1 AND k.side IN (1, 2) AND z.month_start >= ?2 AND (?4 IS NULL OR i.category_id = ?4)")
        .arg(stock_rule::lineConversionRateSql(QStringLiteral("k"), QStringLiteral("i")),
             row(QStringLiteral("z"), QStringLiteral("x.month_start <= ?3")), row(QStringLiteral("b"), QStringLiteral("x.month_start < ?2")));
}

// The document lines dated in a part of the period, one row each of numbers only (the product's
// row in items, then quantity in its base unit, amount, discount and tax, returns negative);
// summing them is left to the caller, as a sum per product would cost the file more than the
// rows do. Lines of products not in items are left out (they have no name to show).
//   ?1 company, ?2/?3 the part in seconds (inclusive), ?4 the category or null.
QString partLinesSql(const QString& lines, const QString& documents, const QString& documentKey, bool sale)
{
    // The rate divides: 24 in a line unit with rate 12 is 2 base units, and -2 on a return (type
    // 3). Purchases select constant zeros for discount and tax, so both variants have the same
    // columns. The arguments fill the places by number, documents (%3) before lines (%4), which is
    // not the order of the parameters.
    return QStringLiteral(
               "SELECT i.rowid AS item, CASE d.type WHEN 2 THEN 1.0 ELSE -1.0 END * l.quantity / (%1) AS quantity, "
               "CASE d.type WHEN 2 THEN 1.0 ELSE -1.0 END * l.total_amount AS amount, %2 "
               "FROM %3 d INNER JOIN %4 l ON l.%5 = d.id INNER JOIN items i ON i.id = l.product_id "
               "WHERE d.company_id = ?1 AND d.deleted_at IS NULL AND d.type IN (2, 3) AND d.order_date BETWEEN ?2 AND ?3 "
               "AND l.deleted_at IS NULL AND l.product_id <> '' AND (?4 IS NULL OR i.category_id = ?4)")
        .arg(stock_rule::lineConversionRateSql(QStringLiteral("l"), QStringLiteral("i")),
             sale ? QStringLiteral("CASE d.type WHEN 2 THEN 1.0 ELSE -1.0 END * l.total_discount AS discount, "
                                   "CASE d.type WHEN 2 THEN 1.0 ELSE -1.0 END * l.total_tax AS tax")
                  : QStringLiteral("0.0 AS discount, 0.0 AS tax"),
             documents, lines, documentKey);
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
    // Without an offset the totals are set up by line_totals::ensure and the offset is read again,
    // with 0 as the last resort. This has to come before splitPeriod, which takes the offset.
    std::optional<int> offset = line_totals::bucketOffset(*m_db);
    if (!offset) {
        line_totals::ensure(*m_db);
        offset = line_totals::bucketOffset(*m_db);
    }
    const stock_totals::PeriodBuckets p = stock_totals::splitPeriod(from, to, offset.value_or(0));
    // Without a category the value is null, which switches off the category condition in both
    // statements.
    const db::SqlValue category = categoryId ? db::toSql(*categoryId) : db::SqlValue{};

    // The lambdas add rather than assign, because one product can arrive several times: once per
    // line unit and kind from the whole months, and once more from the part-months.
    std::map<QString, ProductPLReportRow> byItem;
    auto sale = [&](const QString& id, const QString& name, double quantity, double amount, double discount, double tax) {
        ProductPLReportRow& row = byItem[id];
        row.itemName = name;
        row.saleQuantity += quantity;
        row.saleAmount += amount;
        row.discount += discount;
        row.totalTax += tax;
    };
    auto purchase = [&](const QString& id, const QString& name, double amount) {
        ProductPLReportRow& row = byItem[id];
        row.itemName = name;
        row.purchaseCost += amount;
    };

    static const QString wholeSql = wholeMonthsSql();
    // When wholeFrom lies past wholeTo there is no whole month to read, and the part-months supply
    // all the figures.
    if (p.wholeFrom <= p.wholeTo) {
        for (const auto& r : m_db->customSelect(wholeSql, {db::toSql(companyId), db::SqlValue(p.wholeFrom), db::SqlValue(p.wholeTo), category})) {
            // A difference of 0 lines means that the key had no lines in these months, so it must
            // not put its product on the report.
            if (r.readInt(QStringLiteral("lines")) <= 0)
                continue;
            const QString id = r.readText(QStringLiteral("item_id"));
            const QString name = r.readText(QStringLiteral("name"));
            const double rate = r.readReal(QStringLiteral("rate"));
            const qint64 sign = r.readInt(QStringLiteral("sign"));
            // The sign is applied to the stored integer before fromStored converts it, so returns
            // come out negative here as they do from partLinesSql.
            auto figure = [&](const char* column) { return line_totals::fromStored(sign * r.readInt(QString::fromLatin1(column))); };
            if (r.readInt(QStringLiteral("side")) == int(line_totals::Side::sale))
                sale(id, name, figure("quantity") / rate, figure("amount"), figure("discount"), figure("tax"));
            else
                purchase(id, name, figure("amount"));
        }
    }

    // The part-months at the ends of the period, from the documents' lines, netted per product;
    // then the products' ids and names in one read.
    static const QString saleSql = partLinesSql(QStringLiteral("sale_items"), QStringLiteral("sales"), QStringLiteral("sale_id"), true);
    static const QString purchaseSql =
        partLinesSql(QStringLiteral("purchase_items"), QStringLiteral("purchases"), QStringLiteral("purchase_id"), false);
    // The flags record that lines were seen, which the sums cannot tell: a sale of 100 and a
    // return of 100 net to 0, yet the product still belongs on the report.
    struct Sums {
        double quantity = 0.0;
        double amount = 0.0;
        double discount = 0.0;
        double tax = 0.0;
        bool sold = false;
        bool bought = false;
        double cost = 0.0;
    };
    std::map<qint64, Sums> byRow;
    for (const auto& part : {p.partFirst, p.partLast}) {
        if (!part)
            continue;
        // A part ends just before `second` while BETWEEN includes both ends, hence the - 1; the
        // part is also cut to the period. A part of 1000 to 2000 in a period of 1200 to 5000 is
        // read from 1200 to 1999.
        const std::vector<db::SqlValue> args{db::toSql(companyId), db::SqlValue(std::max(p.first, part->first)),
                                             db::SqlValue(std::min(p.last, part->second - 1)), category};
        for (const auto& r : m_db->customSelect(saleSql, args)) {
            Sums& s = byRow[r.readInt(QStringLiteral("item"))];
            s.sold = true;
            s.quantity += r.readReal(QStringLiteral("quantity"));
            s.amount += r.readReal(QStringLiteral("amount"));
            s.discount += r.readReal(QStringLiteral("discount"));
            s.tax += r.readReal(QStringLiteral("tax"));
        }
        for (const auto& r : m_db->customSelect(purchaseSql, args)) {
            Sums& s = byRow[r.readInt(QStringLiteral("item"))];
            s.bought = true;
            s.cost += r.readReal(QStringLiteral("amount"));
        }
    }
    if (!byRow.empty()) {
        QJsonArray rows;
        for (const auto& [row, sums] : byRow)
            rows.append(row);
        static const QString names = QStringLiteral("SELECT rowid AS item, id, name FROM items WHERE rowid IN (SELECT value FROM json_each(?))");
        for (const auto& r : m_db->customSelect(names, {db::toSql(QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)))})) {
            const Sums& s = byRow[r.readInt(QStringLiteral("item"))];
            const QString id = r.readText(QStringLiteral("id"));
            const QString name = r.readText(QStringLiteral("name"));
            if (s.sold)
                sale(id, name, s.quantity, s.amount, s.discount, s.tax);
            if (s.bought)
                purchase(id, name, s.cost);
        }
    }

    // The stock is asked for without dates, so it is today's figure whatever the period, and it is
    // not read at all for an empty report.
    std::map<QString, double> stock;
    if (!byItem.empty())
        for (const auto& s : StockTransactionRepository(*m_db).getItemStockSummaries(companyId, std::nullopt, std::nullopt))
            stock[s.itemId] = s.closingQuantity;

    std::vector<ProductPLReportRow> rows;
    rows.reserve(byItem.size());
    for (auto& [id, row] : byItem) {
        // The whole-month statement keeps products that are missing from items, with a null name;
        // they are dropped here, as the part-month statement already leaves them out.
        if (row.itemName.isEmpty())
            continue;
        row.itemId = id;
        const auto found = stock.find(id);
        row.currentStock = found == stock.end() ? 0.0 : found->second;
        // The sums as the report shows them: amounts to the paisa, quantities to the thousandth.
        row.saleQuantity = report_amounts::exactQuantity(row.saleQuantity);
        row.saleAmount = report_amounts::exactAmount(row.saleAmount);
        row.discount = report_amounts::exactAmount(row.discount);
        row.totalTax = report_amounts::exactAmount(row.totalTax);
        row.purchaseCost = report_amounts::exactAmount(row.purchaseCost);
        // Profit is sales less the purchases of the same period, not less the cost of the goods
        // sold: sales of 500 and purchases of 800 show -300. Discount and tax are shown beside it
        // and do not enter it. Using the rounded amounts makes the three shown figures agree to
        // the paisa.
        row.netProfit = (report_amounts::Paise(row.saleAmount) - report_amounts::Paise(row.purchaseCost)).rupees();
        rows.push_back(std::move(row));
    }
    // The rows arrive in id order from the map, and the stable sort keeps that order among equal
    // names.
    std::stable_sort(rows.begin(), rows.end(), [](const ProductPLReportRow& a, const ProductPLReportRow& b) {
        return QString::compare(a.itemName, b.itemName, Qt::CaseSensitive) < 0;
    });
    loggerDavuveZaz().info(QStringLiteral("[Report] ProductPLReportRepository getProductPLReport count:") + QString::number(rows.size()));
    return rows;
}
