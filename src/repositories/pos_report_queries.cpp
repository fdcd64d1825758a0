// The point-of-sale day reports: counter-wise sales, the day's summary, the tax of each bill and
// the payments of the day by mode. Each is one set-based statement over the day's rows, read in
// the order of the indexes where it can be, so that no statement sorts or builds a temporary
// table (on a file that has been open a long while those cost more than reading the day's rows).
#include "repositories/account_transaction_repository.h"
#include "repositories/sale_repository.h"

#include <QStringList>

#include <cmath>
#include <map>
#include <stdexcept>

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

// A sum of stored amounts (each already in paise) to the paisa. Its binary noise lies far below
// half a paisa, so the nearest hundredth is the paisa; std::round takes halves away from zero.
double paise(double value)
{
    return std::round(value * 100.0) / 100.0;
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
    // The day's documents in the order of the date index (no sorting, no temporary tables), each
    // with its terminal and the user who made it; summed per terminal below, in the order the
    // terminals are first met, the cashier being whoever made that first document.
    const QString sql = QStringLiteral("SELECT COALESCE(s.terminal_id, '') AS counter_id, s.type, s.total_amount, s.total_discount, "
                                       "s.total_tax, s.total_amount_with_tax, t.rowid AS terminal_row, t.name AS terminal_name, "
                                       "t.location AS terminal_location, u.name AS cashier_name "
                                       "FROM sales s LEFT JOIN pos_terminals t ON t.id = s.terminal_id LEFT JOIN users u ON u.id = s.created_by "
                                       "WHERE %1 ORDER BY s.order_date, s.rowid")
                            .arg(where);
    struct Counter {
        QString id, name, location, cashier;
        qint64 bills = 0;
        double sales = 0, discounts = 0, tax = 0, refunds = 0;
    };
    std::vector<Counter> counters;
    std::map<QString, std::size_t> index;
    for (const db::ResultRow& r : m_db->customSelect(sql, args)) {
        const QString key = r.readText(QStringLiteral("counter_id"));
        auto it = index.find(key);
        if (it == index.end()) {
            Counter c;
            c.id = key;
            c.name = r.isNull(QStringLiteral("terminal_row")) ? QStringLiteral("Terminal") : r.readText(QStringLiteral("terminal_name"));
            c.location = r.readText(QStringLiteral("terminal_location"));
            c.cashier = r.isNull(QStringLiteral("cashier_name")) ? QStringLiteral("Unknown") : r.readText(QStringLiteral("cashier_name"));
            counters.push_back(std::move(c));
            it = index.emplace(key, counters.size() - 1).first;
        }
        Counter& c = counters[it->second];
        if (r.readInt(QStringLiteral("type")) == 2) {
            ++c.bills;
            c.sales += r.readReal(QStringLiteral("total_amount"));
            c.discounts += r.readReal(QStringLiteral("total_discount"));
            c.tax += r.readReal(QStringLiteral("total_tax"));
        } else {
            c.refunds += r.readReal(QStringLiteral("total_amount_with_tax"));
        }
    }
    std::vector<QVariantMap> out;
    out.reserve(counters.size());
    for (const Counter& c : counters)
        out.push_back(QVariantMap{{QStringLiteral("date"), date},
                                  {QStringLiteral("counterId"), c.id},
                                  {QStringLiteral("counterName"), c.name},
                                  {QStringLiteral("counterLocation"), c.location},
                                  {QStringLiteral("cashierName"), c.cashier},
                                  {QStringLiteral("totalBills"), c.bills},
                                  {QStringLiteral("totalSalesAmount"), paise(c.sales)},
                                  {QStringLiteral("discounts"), paise(c.discounts)},
                                  {QStringLiteral("taxAmount"), paise(c.tax)},
                                  {QStringLiteral("refunds"), paise(c.refunds)}});
    return out;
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
                       {QStringLiteral("totalItemsSold"), std::round(r.readReal(QStringLiteral("items")) * 1000.0) / 1000.0},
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
    // The live lines of the day's bills in bill order and, within a bill, line order, straight off
    // the date and sale indexes (no sorting); summed per bill below. The tax type is that of the
    // line with the highest rate, the earlier line on equal rates.
    const QString sql = QStringLiteral("SELECT s.rowid AS bill, s.order_date, s.order_no, s.total_amount_with_tax, si.total_tax, "
                                       "si.total_amount, si.tax_percentage, COALESCE(tg.name, 'GST') AS tax_type "
                                       "FROM sales s JOIN sale_items si ON si.sale_id = s.id AND si.deleted_at IS NULL "
                                       "LEFT JOIN tax_groups tg ON tg.id = si.tax_group_id "
                                       "WHERE %1 AND s.type = 2 ORDER BY s.order_date, s.rowid, si.rowid")
                            .arg(daySales(QStringLiteral("= ?")));
    struct Bill {
        qint64 row = 0;
        QDateTime date;
        QString number, taxType;
        double amount = 0, rate = 0, tax = 0, exempt = 0, total = 0;
    };
    std::vector<Bill> bills;
    for (const db::ResultRow& r : m_db->customSelect(sql, {db::toSql(companyId), day.start, day.end})) {
        const qint64 row = r.readInt(QStringLiteral("bill"));
        const double rate = r.readReal(QStringLiteral("tax_percentage"));
        if (bills.empty() || bills.back().row != row) {
            Bill b;
            b.row = row;
            b.date = r.readDateTime(QStringLiteral("order_date"));
            b.number = r.readText(QStringLiteral("order_no"));
            b.amount = r.readReal(QStringLiteral("total_amount_with_tax"));
            b.rate = rate;
            b.taxType = r.readText(QStringLiteral("tax_type"));
            bills.push_back(std::move(b));
        }
        Bill& b = bills.back();
        if (rate > b.rate) {
            b.rate = rate;
            b.taxType = r.readText(QStringLiteral("tax_type"));
        }
        const double amount = r.readReal(QStringLiteral("total_amount"));
        b.tax += r.readReal(QStringLiteral("total_tax"));
        b.total += amount;
        if (rate == 0)
            b.exempt += amount;
    }
    std::vector<QVariantMap> out;
    out.reserve(bills.size());
    for (const Bill& b : bills)
        out.push_back(QVariantMap{{QStringLiteral("date"), b.date},
                                  {QStringLiteral("billNumber"), b.number.isEmpty() ? QStringLiteral("-") : b.number},
                                  {QStringLiteral("billAmount"), paise(b.amount)},
                                  {QStringLiteral("taxType"), b.taxType},
                                  {QStringLiteral("taxRate"), b.rate},
                                  {QStringLiteral("taxAmountCollected"), paise(b.tax)},
                                  {QStringLiteral("exemptSalesAmount"), paise(b.exempt)},
                                  {QStringLiteral("totalSalesIncludingTax"), paise(b.total)}});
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
    // how the money moved (all such lines share the account's kind); the internal lines that link
    // a payment to its bills carry no means of payment and are passed over. The first line with a
    // reference gives the reference. The lines come in their order off the index, unsorted.
    const QString sql = QStringLiteral(
        "SELECT e.id, e.date, e.type, e.amount, e.narration, a.id AS account_id, a.name AS account_name, a.type AS account_type, "
        "t.id AS transaction_id, t.transaction_type, t.receipt_no, pf.prefix AS receipt_prefix, s.id AS sale_id, s.order_no, "
        "s.is_pos_entry, "
        "(SELECT p.payment_type FROM transaction_payments p WHERE p.transaction_id = t.id AND p.account_id = e.account_id "
        "AND p.deleted_at IS NULL AND p.payment_type <> 4 ORDER BY p.rowid LIMIT 1) AS payment_type, "
        "(SELECT p.ref_no FROM transaction_payments p WHERE p.transaction_id = t.id AND p.account_id = e.account_id "
        "AND p.deleted_at IS NULL AND p.ref_no IS NOT NULL AND p.ref_no <> '' ORDER BY p.rowid LIMIT 1) AS ref_no "
        "FROM accounts a JOIN account_transactions e ON e.account_id = a.id "
        "JOIN transactions t ON t.id = e.transaction_id "
        "LEFT JOIN sales s ON s.id = t.sale_id "
        "LEFT JOIN prefix_settings pf ON pf.id = t.prefix_id "
        "WHERE a.company_id = ? AND a.deleted_at IS NULL AND e.date >= ? AND e.date < ? AND e.deleted_at IS NULL "
        "AND t.deleted_at IS NULL AND (t.sale_id IS NULL OR (s.is_pos_entry = 1 AND s.deleted_at IS NULL)) "
        "ORDER BY e.date DESC, e.id");
    std::vector<QVariantMap> out;
    for (const db::ResultRow& r : m_db->customSelect(sql, {db::toSql(companyId), bounds.start, bounds.end})) {
        const double amount = paise(r.readReal(QStringLiteral("amount")));
        const qint64 direction = r.readInt(QStringLiteral("transaction_type"));
        // The report knows two ways money moves: cash (a cash line, or the cash account) and UPI,
        // the money of the bank account (the counter's UPI, and a transfer or cheque through the bank).
        const bool cash = r.isNull(QStringLiteral("payment_type")) ? r.readInt(QStringLiteral("account_type")) == 2
                                                                    : r.readInt(QStringLiteral("payment_type")) == 1;
        const QString mode = cash ? QStringLiteral("Cash") : QStringLiteral("UPI");
        const bool hasSale = !r.isNull(QStringLiteral("sale_id"));
        const bool hasNumber = hasSale && !r.isNull(QStringLiteral("order_no"));
        // The reference the user knows: the payment's reference, the bill's number, the receipt's
        // number; the transaction's id only when it has none of them.
        QString reference = r.readText(QStringLiteral("transaction_id"));
        if (!r.isNull(QStringLiteral("ref_no")))
            reference = r.readText(QStringLiteral("ref_no"));
        else if (hasNumber && !r.readText(QStringLiteral("order_no")).isEmpty())
            reference = r.readText(QStringLiteral("order_no"));
        else if (!r.readText(QStringLiteral("receipt_no")).trimmed().isEmpty())
            reference = r.readText(QStringLiteral("receipt_prefix")) + r.readText(QStringLiteral("receipt_no"));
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
