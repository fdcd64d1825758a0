#include "db/repositories/reports/document_report_queries.h"

#include "db/repositories/reports/report_sql.h"
#include "db/repositories/reports/tax_split_sql.h"
#include "utils/amounts/amount_text.h"

#include <utility>

namespace document_report {

namespace {

// The tables and links of one side.
struct Tables {
    QString document; // sales / purchases
    QString lines;    // sale_items / purchase_items
    QString link;     // the lines', charges' and ledger transactions' column naming the document
    QString party;    // the document's party column
};

Tables tablesOf(Side side)
{
    if (side == Side::sale)
        return {QStringLiteral("sales"), QStringLiteral("sale_items"), QStringLiteral("sale_id"), QStringLiteral("customer_id")};
    return {QStringLiteral("purchases"), QStringLiteral("purchase_items"), QStringLiteral("purchase_id"), QStringLiteral("vendor_id")};
}

// Whether the document `d` is a supply between states: its party's billing state (the first live
// billing address) and the company's state are both known and differ.
QString interStateOf(const Tables& t, const QString& d)
{
    const QString party = QStringLiteral("(SELECT a.state_id FROM party_addresses a WHERE a.party_id = %1.%2 AND a.address_type = 1 "
                                         "AND a.deleted_at IS NULL ORDER BY a.rowid LIMIT 1)")
                              .arg(d, t.party);
    const QString company = QStringLiteral("(SELECT co.state FROM companies co WHERE co.id = %1.company_id)").arg(d);
    return tax_split_sql::interState(party, company);
}

// The conditions every report of the side puts on its bills, with their values.
QString billFilter(const QString& d, const QString& companyId, const reports::ReportPeriod& period, std::vector<db::SqlValue>& args)
{
    args.push_back(db::toSql(companyId));
    QString sql = QStringLiteral(" WHERE %1.company_id = ? AND %1.type = 2 AND %1.deleted_at IS NULL").arg(d);
    sql += report_sql::periodCondition(d + QStringLiteral(".order_date"), period, args);
    return sql;
}

// The live payment lines of the document's live ledger transactions.
QString paymentLines(const Tables& t, const QString& d)
{
    return QStringLiteral("FROM transactions t JOIN transaction_payments tp ON tp.transaction_id = t.id AND tp.deleted_at IS NULL "
                          "WHERE t.%1 = %2.id AND t.deleted_at IS NULL")
        .arg(t.link, d);
}

QString limitClause(const reports::PageRequest& page, std::vector<db::SqlValue>& args)
{
    if (page.pageSize <= 0)
        return {};
    args.push_back(db::toSql(qint64(page.pageSize)));
    args.push_back(db::toSql(qint64(page.pageSize) * qint64(std::max(0, page.page))));
    return QStringLiteral(" LIMIT ? OFFSET ?");
}

QString lineParts(const QString& l, const QString& inter)
{
    return QStringLiteral("%1 AS cgst, %2 AS sgst, %3 AS igst, %4 AS cess")
        .arg(tax_split_sql::amount(l, QStringLiteral("cgst"), inter), tax_split_sql::amount(l, QStringLiteral("sgst"), inter),
             tax_split_sql::amount(l, QStringLiteral("igst"), inter), tax_split_sql::amount(l, QStringLiteral("other"), inter));
}

std::optional<QString> optionalText(const db::ResultRow& r, const QString& name)
{
    if (r.isNull(name))
        return std::nullopt;
    return r.readText(name);
}

double paiseSum(const db::ResultRow& r, const QString& name)
{
    return double(r.readInt(name)) / 100.0;
}

} // namespace

ItemLinePage itemLines(AppDatabase& db, Side side, const ItemLinesQuery& query)
{
    const Tables t = tablesOf(side);
    const QString inter = interStateOf(t, QStringLiteral("d"));
    std::vector<db::SqlValue> filterArgs;
    QString from = QStringLiteral(" FROM %1 d JOIN %2 l ON l.%3 = d.id AND l.deleted_at IS NULL").arg(t.document, t.lines, t.link);
    QString where = billFilter(QStringLiteral("d"), query.companyId, query.period, filterArgs);
    if (query.paymentType) {
        where += QStringLiteral(" AND EXISTS (SELECT 1 %1 AND tp.payment_type = ?)").arg(paymentLines(t, QStringLiteral("d")));
        filterArgs.push_back(db::toSql(*query.paymentType));
    }

    ItemLinePage page;
    // The count and totals over the whole filter; each line's parts are summed in whole paise.
    const QString totalsSql =
        QStringLiteral("SELECT COUNT(*) AS n, SUM(quantity) AS quantity, SUM(total_discount) AS discount, "
                       "SUM(taxable_amount) AS taxable, SUM(%1) AS cgst, SUM(%2) AS sgst, SUM(%3) AS igst, SUM(%4) AS cess, "
                       "SUM(total_amount) AS total FROM (SELECT l.quantity, l.total_discount, l.taxable_amount, l.total_amount, %5")
            .arg(tax_split_sql::paise(QStringLiteral("cgst")), tax_split_sql::paise(QStringLiteral("sgst")),
                 tax_split_sql::paise(QStringLiteral("igst")), tax_split_sql::paise(QStringLiteral("cess")),
                 lineParts(QStringLiteral("l"), inter))
        + from + where + QStringLiteral(")");
    const auto totals = db.customSelect(totalsSql, filterArgs);
    if (!totals.empty()) {
        const auto& r = totals.front();
        page.totalCount = r.readInt(QStringLiteral("n"));
        page.totals.quantity = amounts::roundTo(r.readReal(QStringLiteral("quantity")), 6);
        page.totals.discount = report_sql::paise(r.readReal(QStringLiteral("discount")));
        page.totals.taxableAmount = report_sql::paise(r.readReal(QStringLiteral("taxable")));
        page.totals.cgst = paiseSum(r, QStringLiteral("cgst"));
        page.totals.sgst = paiseSum(r, QStringLiteral("sgst"));
        page.totals.igst = paiseSum(r, QStringLiteral("igst"));
        page.totals.cess = paiseSum(r, QStringLiteral("cess"));
        page.totals.totalAmount = report_sql::paise(r.readReal(QStringLiteral("total")));
    }
    if (query.page.pageSize > 0 && page.totalCount <= qint64(query.page.pageSize) * qint64(std::max(0, query.page.page)))
        return page;

    std::vector<db::SqlValue> args;
    QString payment;
    if (query.paymentType) {
        payment = QStringLiteral("?");
        args.push_back(db::toSql(*query.paymentType));
    } else {
        payment = QStringLiteral("(SELECT tp.payment_type %1 ORDER BY tp.rowid LIMIT 1)").arg(paymentLines(t, QStringLiteral("d")));
    }
    const QString number = query.prefixedNumber ? QStringLiteral("COALESCE(ps.prefix, '') || COALESCE(d.order_no, '')")
                                                : QStringLiteral("COALESCE(d.order_no, '')");
    QString sql = QStringLiteral("SELECT %1 AS number, d.order_date, pa.name AS party_name, pa.business_name, i.name AS item_name, "
                                 "COALESCE(NULLIF(l.description, ''), i.description, '') AS description, l.quantity, "
                                 "l.price_per_unit, l.total_discount, l.taxable_amount, l.tax_percentage, l.total_amount, %2, "
                                 "%3 AS payment_type")
                      .arg(number, lineParts(QStringLiteral("l"), inter), payment)
        + from
        + QStringLiteral(" LEFT JOIN items i ON i.id = l.product_id LEFT JOIN parties pa ON pa.id = d.%1 "
                         "LEFT JOIN prefix_settings ps ON ps.id = d.prefix_id")
              .arg(t.party)
        + where + QStringLiteral(" ORDER BY d.order_date, d.order_no, d.id, l.rowid");
    args.insert(args.end(), filterArgs.begin(), filterArgs.end());
    sql += limitClause(query.page, args);
    for (const auto& r : db.customSelect(sql, args)) {
        ItemLine line;
        line.number = r.readText(QStringLiteral("number"));
        line.date = r.readDateTime(QStringLiteral("order_date"));
        line.partyName = r.readText(QStringLiteral("party_name"));
        line.businessName = optionalText(r, QStringLiteral("business_name"));
        line.itemName = r.readText(QStringLiteral("item_name"));
        line.description = r.readText(QStringLiteral("description"));
        line.quantity = r.readReal(QStringLiteral("quantity"));
        line.rate = r.readReal(QStringLiteral("price_per_unit"));
        line.discount = r.readReal(QStringLiteral("total_discount"));
        line.taxableAmount = r.readReal(QStringLiteral("taxable_amount"));
        line.gstPercent = r.readReal(QStringLiteral("tax_percentage"));
        line.cgst = report_sql::paise(r.readReal(QStringLiteral("cgst")));
        line.sgst = report_sql::paise(r.readReal(QStringLiteral("sgst")));
        line.igst = report_sql::paise(r.readReal(QStringLiteral("igst")));
        line.cess = report_sql::paise(r.readReal(QStringLiteral("cess")));
        line.totalAmount = r.readReal(QStringLiteral("total_amount"));
        if (!r.isNull(QStringLiteral("payment_type")))
            line.paymentType = r.readInt(QStringLiteral("payment_type"));
        page.lines.push_back(std::move(line));
    }
    return page;
}

void completeFigures(BillReportTotals& f)
{
    f.taxableValue = report_sql::paise(f.subtotal + f.additionalCharges);
    f.totalTax = report_sql::paise(f.cgst + f.sgst + f.igst + f.cess + f.chargesCgst + f.chargesSgst + f.chargesIgst);
    f.totalValue = report_sql::paise(f.taxableValue + f.totalTax);
    f.roundOff = report_sql::paise(f.grandTotal - f.totalValue);
}

namespace {

// The sums of the lines and of the charges of the bills in `bills` (an SQL source with the
// columns id, company_id and the party column), per bill (`perBill`) or over all of them; tax
// parts in whole paise.
std::pair<QString, QString> sumsOf(const Tables& t, const QString& bills, bool perBill)
{
    const QString inter = interStateOf(t, QStringLiteral("b"));
    const QString key = perBill ? QStringLiteral("b.id AS bill_id, ") : QString();
    const QString group = perBill ? QStringLiteral(" GROUP BY b.id") : QString();
    const QString lines =
        QStringLiteral("SELECT %1SUM(l.quantity) AS quantity, SUM(l.taxable_amount) AS subtotal, SUM(l.total_discount) AS discount, "
                       "SUM(%2) AS cgst, SUM(%3) AS sgst, SUM(%4) AS igst, SUM(%5) AS cess "
                       "FROM %6 b JOIN %7 l ON l.%8 = b.id AND l.deleted_at IS NULL%9")
            .arg(key, tax_split_sql::paise(tax_split_sql::amount(QStringLiteral("l"), QStringLiteral("cgst"), inter)),
                 tax_split_sql::paise(tax_split_sql::amount(QStringLiteral("l"), QStringLiteral("sgst"), inter)),
                 tax_split_sql::paise(tax_split_sql::amount(QStringLiteral("l"), QStringLiteral("igst"), inter)),
                 tax_split_sql::paise(tax_split_sql::amount(QStringLiteral("l"), QStringLiteral("other"), inter)),
                 bills, t.lines, t.link, group);
    const QString chargeTax = QStringLiteral("(CASE WHEN c.is_taxable THEN c.tax_amount ELSE 0 END)");
    const QString charges =
        QStringLiteral("SELECT %1SUM(c.amount) AS charges, SUM(%2) AS charges_cgst, SUM(%3) AS charges_sgst, SUM(%4) AS charges_igst "
                       "FROM %5 b JOIN additional_charges c ON c.%6 = b.id AND c.deleted_at IS NULL%7")
            .arg(key, tax_split_sql::paise(tax_split_sql::fallbackAmount(chargeTax, QStringLiteral("cgst"), inter)),
                 tax_split_sql::paise(tax_split_sql::fallbackAmount(chargeTax, QStringLiteral("sgst"), inter)),
                 tax_split_sql::paise(tax_split_sql::fallbackAmount(chargeTax, QStringLiteral("igst"), inter)),
                 bills, t.link, group);
    return {lines, charges};
}

void readSums(const db::ResultRow& r, BillReportTotals& f)
{
    f.quantity = r.readReal(QStringLiteral("quantity"));
    f.subtotal = report_sql::paise(r.readReal(QStringLiteral("subtotal")));
    f.discount = report_sql::paise(r.readReal(QStringLiteral("discount")));
    f.cgst = paiseSum(r, QStringLiteral("cgst"));
    f.sgst = paiseSum(r, QStringLiteral("sgst"));
    f.igst = paiseSum(r, QStringLiteral("igst"));
    f.cess = paiseSum(r, QStringLiteral("cess"));
    f.additionalCharges = report_sql::paise(r.readReal(QStringLiteral("charges")));
    f.chargesCgst = paiseSum(r, QStringLiteral("charges_cgst"));
    f.chargesSgst = paiseSum(r, QStringLiteral("charges_sgst"));
    f.chargesIgst = paiseSum(r, QStringLiteral("charges_igst"));
    f.grandTotal = report_sql::paise(r.readReal(QStringLiteral("stored_total")));
    completeFigures(f);
}

} // namespace

BillPage bills(AppDatabase& db, Side side, const BillsQuery& query)
{
    const Tables t = tablesOf(side);
    std::vector<db::SqlValue> filterArgs;
    const QString where = billFilter(QStringLiteral("d"), query.companyId, query.period, filterArgs);
    // The bills of the filter.
    const QString selected = QStringLiteral("SELECT d.id, d.company_id, d.order_date, d.order_no, d.prefix_id, d.%1, d.total_amount "
                                            "FROM %2 d")
                                 .arg(t.party, t.document)
        + where;

    BillPage page;
    {
        const auto [lineSums, chargeSums] = sumsOf(t, QStringLiteral("bills"), false);
        const QString sql = QStringLiteral("WITH bills AS MATERIALIZED (%1) SELECT (SELECT COUNT(*) FROM bills) AS n, "
                                           "(SELECT SUM(total_amount) FROM bills) AS stored_total, ls.*, cs.* "
                                           "FROM (%2) ls, (%3) cs")
                                .arg(selected, lineSums, chargeSums);
        const auto totals = db.customSelect(sql, filterArgs);
        if (!totals.empty()) {
            page.totalCount = totals.front().readInt(QStringLiteral("n"));
            readSums(totals.front(), page.totals);
        }
    }
    if (query.page.pageSize > 0 && page.totalCount <= qint64(query.page.pageSize) * qint64(std::max(0, query.page.page)))
        return page;

    std::vector<db::SqlValue> args = filterArgs;
    const QString order = QStringLiteral(" ORDER BY %1order_date DESC, %1order_no DESC, %1id DESC");
    QString pageSql = selected + order.arg(QStringLiteral("d."));
    pageSql += limitClause(query.page, args);
    const auto [lineSums, chargeSums] = sumsOf(t, QStringLiteral("page"), true);
    const QString sql =
        QStringLiteral("WITH page AS MATERIALIZED (%1) "
                       "SELECT COALESCE(ps.prefix, '') || COALESCE(page.order_no, '') AS number, page.order_date, "
                       "pa.name AS party_name, pa.business_name, page.total_amount AS stored_total, ls.*, cs.* FROM page "
                       "LEFT JOIN (%2) ls ON ls.bill_id = page.id LEFT JOIN (%3) cs ON cs.bill_id = page.id "
                       "LEFT JOIN parties pa ON pa.id = page.%4 LEFT JOIN prefix_settings ps ON ps.id = page.prefix_id")
            .arg(pageSql, lineSums, chargeSums, t.party)
        + order.arg(QStringLiteral("page."));
    for (const auto& r : db.customSelect(sql, args)) {
        BillSums bill;
        bill.number = r.readText(QStringLiteral("number"));
        bill.date = r.readDateTime(QStringLiteral("order_date"));
        bill.partyName = r.readText(QStringLiteral("party_name"));
        bill.businessName = optionalText(r, QStringLiteral("business_name"));
        readSums(r, bill.figures);
        page.bills.push_back(std::move(bill));
    }
    return page;
}

} // namespace document_report
