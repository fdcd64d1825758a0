// The point-of-sale day reports: counter-wise sales, the day's summary, the tax of each bill and
// the payments of the day by mode. Each is a single set-based statement over the day's rows.
#include "db/repositories/account_transaction_repository.h"
#include "db/repositories/sale_repository.h"

#include "utils/amounts/amount_text.h"

#include <QStringList>

namespace {

// The local calendar day of `date`: from its 00:00 up to (not including) the next day's 00:00.
struct DayBounds {
    db::SqlValue start;
    db::SqlValue end;
};

DayBounds dayOf(const QDateTime& date)
{
    if (!date.isValid())
        throw std::invalid_argument("The report day is not a valid date");
    const QDate day = date.toLocalTime().date();
    return {db::toSql(QDateTime(day, QTime(0, 0))), db::toSql(QDateTime(day.addDays(1), QTime(0, 0)))};
}

double paise(double value)
{
    return amounts::roundTo(value, 2);
}

// The point-of-sale bills (2) and returns (3) of the day that are not deleted; `scope` is the
// company condition on s.company_id.
QString daySales(const QString& scope)
{
    return QStringLiteral("s.company_id %1 AND s.order_date >= ? AND s.order_date < ? AND s.deleted_at IS NULL "
                          "AND s.is_pos_entry = 1 AND s.type IN (2, 3)")
        .arg(scope);
}

} // namespace

std::vector<QVariantMap> SaleRepository::getCounterWiseSalesReport(const QString& companyId, const QDateTime& date,
                                                                   const std::optional<QString>& terminalId)
{
    const DayBounds day = dayOf(date);
    std::vector<db::SqlValue> args{db::toSql(companyId), day.start, day.end};
    QString where = daySales(QStringLiteral("= ?"));
    if (terminalId && !terminalId->isEmpty()) {
        where += QStringLiteral(" AND s.terminal_id = ?");
        args.push_back(db::toSql(*terminalId));
    }
    // One row per terminal in the order of its first sale of the day; the cashier is whoever
    // made that first sale.
    const QString sql =
        QStringLiteral("WITH pos_day AS (SELECT s.id, COALESCE(s.terminal_id, '') AS counter_id, s.type, s.order_date, s.created_by, "
                       "s.total_amount, s.total_discount, s.total_tax, s.total_amount_with_tax FROM sales s WHERE %1) "
                       "SELECT g.counter_id, g.bills, g.sales, g.discounts, g.tax, g.refunds, t.name AS terminal_name, "
                       "t.location AS terminal_location, u.name AS cashier_name "
                       "FROM (SELECT counter_id, TOTAL(type = 2) AS bills, "
                       "TOTAL(CASE WHEN type = 2 THEN total_amount END) AS sales, "
                       "TOTAL(CASE WHEN type = 2 THEN total_discount END) AS discounts, "
                       "TOTAL(CASE WHEN type = 2 THEN total_tax END) AS tax, "
                       "TOTAL(CASE WHEN type = 3 THEN total_amount_with_tax END) AS refunds, "
                       "MIN(order_date) AS first_at FROM pos_day GROUP BY counter_id) g "
                       "LEFT JOIN pos_terminals t ON t.id = g.counter_id "
                       "LEFT JOIN users u ON u.id = (SELECT d.created_by FROM pos_day d WHERE d.counter_id = g.counter_id "
                       "ORDER BY d.order_date, d.id LIMIT 1) "
                       "ORDER BY g.first_at, g.counter_id")
            .arg(where);
    std::vector<QVariantMap> counters;
    for (const db::ResultRow& r : m_db->customSelect(sql, args)) {
        const bool known = !r.isNull(QStringLiteral("terminal_name"));
        counters.push_back(QVariantMap{
            {QStringLiteral("date"), date},
            {QStringLiteral("counterId"), r.readText(QStringLiteral("counter_id"))},
            {QStringLiteral("counterName"), known ? r.readText(QStringLiteral("terminal_name")) : QStringLiteral("Terminal")},
            {QStringLiteral("counterLocation"), r.readText(QStringLiteral("terminal_location"))},
            {QStringLiteral("cashierName"),
             r.isNull(QStringLiteral("cashier_name")) ? QStringLiteral("Unknown") : r.readText(QStringLiteral("cashier_name"))},
            {QStringLiteral("totalBills"), r.readInt(QStringLiteral("bills"))},
            {QStringLiteral("totalSalesAmount"), paise(r.readReal(QStringLiteral("sales")))},
            {QStringLiteral("discounts"), paise(r.readReal(QStringLiteral("discounts")))},
            {QStringLiteral("taxAmount"), paise(r.readReal(QStringLiteral("tax")))},
            {QStringLiteral("refunds"), paise(r.readReal(QStringLiteral("refunds")))},
        });
    }
    return counters;
}

QVariantMap SaleRepository::getPosSalesDataForDate(const QString& companyId, const QDateTime& date)
{
    const DayBounds day = dayOf(date);
    const std::vector<QString> ids = m_companyAndChildIds(companyId);
    QStringList marks;
    std::vector<db::SqlValue> scope;
    for (const QString& id : ids) {
        marks << QStringLiteral("?");
        scope.push_back(db::toSql(id));
    }
    if (marks.isEmpty()) {
        marks << QStringLiteral("?");
        scope.push_back(db::toSql(companyId));
    }
    const QString where = daySales(QStringLiteral("IN (%1)").arg(marks.join(QLatin1Char(','))));
    // The bills' totals as stored: total_amount_with_tax is what the customer paid, after the
    // discount; the gross figure adds the discount back instead of taking it off a second time.
    const QString sql = QStringLiteral("SELECT TOTAL(s.type = 2) AS bills, "
                                       "TOTAL(CASE WHEN s.type = 2 THEN s.total_amount_with_tax + s.total_discount END) AS gross, "
                                       "TOTAL(CASE WHEN s.type = 2 THEN s.total_discount END) AS discounts, "
                                       "TOTAL(CASE WHEN s.type = 2 THEN s.total_tax END) AS tax, "
                                       "TOTAL(CASE WHEN s.type = 2 THEN s.total_amount_with_tax END) AS final_total, "
                                       "TOTAL(CASE WHEN s.type = 3 THEN s.total_amount_with_tax END) AS returns, "
                                       "(SELECT TOTAL(si.quantity) FROM sales s JOIN sale_items si ON si.sale_id = s.id "
                                       "AND si.deleted_at IS NULL WHERE %1 AND s.type = 2) AS items "
                                       "FROM sales s WHERE %1")
                            .arg(where);
    std::vector<db::SqlValue> args = scope;
    args.push_back(day.start);
    args.push_back(day.end);
    args.insert(args.end(), scope.begin(), scope.end());
    args.push_back(day.start);
    args.push_back(day.end);
    const auto rows = m_db->customSelect(sql, args);
    const db::ResultRow& r = rows.front();
    const double gross = paise(r.readReal(QStringLiteral("gross")));
    const double discounts = paise(r.readReal(QStringLiteral("discounts")));
    const double finalTotal = paise(r.readReal(QStringLiteral("final_total")));
    return QVariantMap{{QStringLiteral("date"), date},
                       {QStringLiteral("totalBills"), r.readInt(QStringLiteral("bills"))},
                       {QStringLiteral("totalItemsSold"), amounts::roundTo(r.readReal(QStringLiteral("items")), 3)},
                       {QStringLiteral("grossSales"), gross},
                       {QStringLiteral("discounts"), discounts},
                       {QStringLiteral("netSales"), paise(gross - discounts)},
                       {QStringLiteral("taxAmount"), paise(r.readReal(QStringLiteral("tax")))},
                       {QStringLiteral("returns"), paise(r.readReal(QStringLiteral("returns")))},
                       {QStringLiteral("finalSalesTotal"), finalTotal},
                       {QStringLiteral("openingCash"), 0.0},
                       {QStringLiteral("closingCash"), finalTotal}};
}

std::vector<QVariantMap> SaleRepository::getTaxSummaryReport(const QString& companyId, const QDateTime& date)
{
    const DayBounds day = dayOf(date);
    // The bills of the day with at least one live line; the tax type is the group of the line
    // with the highest rate, the earlier line on equal rates.
    const QString sql =
        QStringLiteral("SELECT sale_id, order_date, order_no, bill_amount, TOTAL(total_tax) AS tax, "
                       "TOTAL(CASE WHEN tax_percentage = 0 THEN total_amount END) AS exempt, TOTAL(total_amount) AS total, "
                       "MAX(tax_percentage) AS top_rate, MAX(CASE WHEN rank = 1 THEN tax_type END) AS tax_type "
                       "FROM (SELECT s.id AS sale_id, s.order_date, s.order_no, s.total_amount_with_tax AS bill_amount, "
                       "si.total_tax, si.total_amount, si.tax_percentage, COALESCE(tg.name, 'GST') AS tax_type, "
                       "ROW_NUMBER() OVER (PARTITION BY s.id ORDER BY si.tax_percentage DESC, si.created_at, si.rowid) AS rank "
                       "FROM sales s JOIN sale_items si ON si.sale_id = s.id AND si.deleted_at IS NULL "
                       "LEFT JOIN tax_groups tg ON tg.id = si.tax_group_id "
                       "WHERE %1 AND s.type = 2) "
                       "GROUP BY sale_id ORDER BY order_date, sale_id")
            .arg(daySales(QStringLiteral("= ?")));
    std::vector<QVariantMap> out;
    for (const db::ResultRow& r : m_db->customSelect(sql, {db::toSql(companyId), day.start, day.end})) {
        const QString number = r.readText(QStringLiteral("order_no"));
        out.push_back(QVariantMap{{QStringLiteral("date"), r.readDateTime(QStringLiteral("order_date"))},
                                  {QStringLiteral("billNumber"), number.isEmpty() ? QStringLiteral("-") : number},
                                  {QStringLiteral("billAmount"), paise(r.readReal(QStringLiteral("bill_amount")))},
                                  {QStringLiteral("taxType"), r.readText(QStringLiteral("tax_type"))},
                                  {QStringLiteral("taxRate"), r.readReal(QStringLiteral("top_rate"))},
                                  {QStringLiteral("taxAmountCollected"), paise(r.readReal(QStringLiteral("tax")))},
                                  {QStringLiteral("exemptSalesAmount"), paise(r.readReal(QStringLiteral("exempt")))},
                                  {QStringLiteral("totalSalesIncludingTax"), paise(r.readReal(QStringLiteral("total")))}});
    }
    return out;
}

bool SaleRepository::isTerminalOfCompany(const QString& terminalId, const QString& companyId)
{
    return !m_db->customSelect(QStringLiteral("SELECT 1 AS found FROM pos_terminals WHERE id = ? AND company_id = ? LIMIT 1"),
                               {db::toSql(terminalId), db::toSql(companyId)})
                .empty();
}

std::vector<QVariantMap> AccountTransactionRepository::getPaymentModeReport(const QDateTime& day)
{
    const auto company = m_currentCompanyId();
    if (!company || company->isEmpty())
        return {};
    return getPaymentModeReport(*company, day);
}

std::vector<QVariantMap> AccountTransactionRepository::getPaymentModeReport(const QString& companyId, const QDateTime& day)
{
    const DayBounds bounds = dayOf(day);
    // One row per entry. The payment lines of the entry's transaction on the entry's account tell
    // how the money moved (all such lines share the account's kind); the first line with a
    // reference gives the reference.
    const QString sql = QStringLiteral(
        "SELECT e.id, e.date, e.type, e.amount, e.narration, a.id AS account_id, a.name AS account_name, a.type AS account_type, "
        "t.id AS transaction_id, t.transaction_type, s.id AS sale_id, s.order_no, s.is_pos_entry, "
        "(SELECT p.payment_type FROM transaction_payments p WHERE p.transaction_id = t.id AND p.account_id = e.account_id "
        "AND p.deleted_at IS NULL ORDER BY p.created_at, p.rowid LIMIT 1) AS payment_type, "
        "(SELECT p.ref_no FROM transaction_payments p WHERE p.transaction_id = t.id AND p.account_id = e.account_id "
        "AND p.deleted_at IS NULL AND p.ref_no IS NOT NULL AND p.ref_no <> '' ORDER BY p.created_at, p.rowid LIMIT 1) AS ref_no "
        "FROM accounts a JOIN account_transactions e ON e.account_id = a.id "
        "JOIN transactions t ON t.id = e.transaction_id "
        "LEFT JOIN sales s ON s.id = t.sale_id "
        "WHERE a.company_id = ? AND a.deleted_at IS NULL AND e.date >= ? AND e.date < ? AND e.deleted_at IS NULL "
        "AND t.deleted_at IS NULL AND (t.sale_id IS NULL OR (s.is_pos_entry = 1 AND s.deleted_at IS NULL)) "
        "ORDER BY e.date DESC, e.id");
    std::vector<QVariantMap> out;
    for (const db::ResultRow& r : m_db->customSelect(sql, {db::toSql(companyId), bounds.start, bounds.end})) {
        const double amount = paise(r.readReal(QStringLiteral("amount")));
        const qint64 direction = r.readInt(QStringLiteral("transaction_type"));
        QString mode;
        if (r.isNull(QStringLiteral("payment_type")))
            mode = r.readInt(QStringLiteral("account_type")) == 2 ? QStringLiteral("Cash") : QStringLiteral("UPI");
        else
            switch (r.readInt(QStringLiteral("payment_type"))) {
            case 1: mode = QStringLiteral("Cash"); break;
            case 2: mode = QStringLiteral("Cheque"); break;
            default: mode = QStringLiteral("UPI"); break;
            }
        const bool hasSale = !r.isNull(QStringLiteral("sale_id"));
        const bool hasNumber = hasSale && !r.isNull(QStringLiteral("order_no"));
        QString reference = r.readText(QStringLiteral("transaction_id"));
        if (!r.isNull(QStringLiteral("ref_no")))
            reference = r.readText(QStringLiteral("ref_no"));
        else if (hasNumber && !r.readText(QStringLiteral("order_no")).isEmpty())
            reference = r.readText(QStringLiteral("order_no"));
        out.push_back(QVariantMap{
            {QStringLiteral("id"), r.readText(QStringLiteral("id"))},
            {QStringLiteral("date"), r.readDateTime(QStringLiteral("date"))},
            {QStringLiteral("paymentMode"), mode},
            {QStringLiteral("accountName"), r.readText(QStringLiteral("account_name"))},
            {QStringLiteral("accountId"), r.readText(QStringLiteral("account_id"))},
            {QStringLiteral("referenceId"), reference},
            {QStringLiteral("type"), r.readInt(QStringLiteral("type"))},
            {QStringLiteral("amount"), amount},
            {QStringLiteral("totalCollected"), direction == 1 ? amount : 0.0},
            {QStringLiteral("refundAmount"), direction == 2 ? amount : 0.0},
            {QStringLiteral("transactionId"), r.readText(QStringLiteral("transaction_id"))},
            {QStringLiteral("saleOrderNo"), hasNumber ? QVariant(r.readText(QStringLiteral("order_no"))) : QVariant()},
            {QStringLiteral("isPosEntry"), hasSale && r.readBool(QStringLiteral("is_pos_entry"))},
            {QStringLiteral("narration"),
             r.isNull(QStringLiteral("narration")) ? QVariant() : QVariant(r.readText(QStringLiteral("narration")))},
        });
    }
    return out;
}
