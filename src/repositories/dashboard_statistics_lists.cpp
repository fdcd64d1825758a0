/*
 * Serves the dashboard's list getters, each of which first asks opened() for the part kept by the
 * start-up read and queries the database only when that gives nothing. Recent invoices and recent
 * purchases share recentBills, and both sides of the due list share dueBills; a flag picks the
 * tables and columns. Rows from several queries are merged and sorted in memory. With no current
 * company a getter returns an empty list, while a database exception passes through to the caller.
 */
#include "repositories/dashboard_statistics_repository.h"

#include "db/app_database.h"
#include "repositories/dashboard_sql.h"
#include "platform/logger/logger.h"

// The dashboard's lists: the recent bills of each side, the items low on stock and the bills
// coming due.

std::vector<DashboardStatisticsRepository::RecentRow> DashboardStatisticsRepository::recentBills(ModuleType moduleType, bool sale)
{
    // Takes the newest kRecentLimit rows of every bill type, merges them and cuts the result to
    // the same limit. That is enough: a bill outside its own type's newest rows cannot be among
    // the newest overall.
    const auto company = companyId();
    if (!company)
        return {};
    const std::vector<QString> ids = scope(*company);
    const QString docTable = sale ? QStringLiteral("sales") : QStringLiteral("purchases");
    const QString docColumn = sale ? QStringLiteral("sale_id") : QStringLiteral("purchase_id");
    std::vector<RecentRow> out;
    // One walk down the (type, date) index per bill type keeps this a handful of row reads.
    for (const QString& type : billTypeIds(moduleType)) {
        // The values follow the order of the question marks in the statement: type, company ids,
        // limit. The unary + on company_id keeps that test off an index, leaving the type and date
        // to lead the search.
        std::vector<db::SqlValue> args{db::toSql(type)};
        dashboard_sql::appendTexts(args, ids);
        args.push_back(db::toSql(qint64(kRecentLimit)));
        const auto rows = m_db->customSelect(
            QStringLiteral("SELECT t.%1 AS doc_id, t.receipt_no AS receipt_no, t.transaction_date AS txn_date, t.amount AS amount, "
                           "ps.id AS prefix_row, ps.prefix AS prefix "
                           "FROM transactions t JOIN %2 d ON d.id = t.%1 LEFT JOIN prefix_settings ps ON ps.id = d.prefix_id "
                           "WHERE t.transaction_type_id = ? AND +t.company_id IN (%3) AND t.deleted_at IS NULL AND t.%1 IS NOT NULL "
                           "ORDER BY t.transaction_date DESC LIMIT ?")
                .arg(docColumn, docTable, dashboard_sql::placeholders(ids.size())),
            args);
        for (const auto& r : rows) {
            RecentRow row;
            row.id = r.readText(QStringLiteral("doc_id"));
            const auto receipt = dashboard_sql::optionalText(r, QStringLiteral("receipt_no"));
            // The joined row's id tells whether a prefix setting exists at all, since its text may
            // itself be null. Prefix "INV-" with receipt "12" shows "# INV-12"; a null receipt
            // shows "N/A" whatever the prefix.
            const bool prefixed = !db::isNull(r.value(QStringLiteral("prefix_row")));
            row.number = dashboard_sql::numberText(prefixed ? dashboard_sql::optionalText(r, QStringLiteral("prefix")) : std::nullopt, receipt);
            row.date = db::isNull(r.value(QStringLiteral("txn_date"))) ? QDateTime::currentDateTime()
                                                                        : r.readDateTime(QStringLiteral("txn_date"));
            row.amount = r.readReal(QStringLiteral("amount"));
            out.push_back(std::move(row));
        }
    }
    // The rows arrive sorted within each type only, so the cut below needs this sort first. Being
    // stable, it leaves bills of equal date in the order they were read.
    std::stable_sort(out.begin(), out.end(), [](const RecentRow& a, const RecentRow& b) { return a.date > b.date; });
    if (out.size() > std::size_t(kRecentLimit))
        out.resize(kRecentLimit);
    return out;
}

std::vector<RecentInvoice> DashboardStatisticsRepository::getRecentInvoices()
{
    if (auto kept = opened(&dashboard_opening::Read::recentInvoices))
        return std::move(*kept);
    std::vector<RecentInvoice> out;
    // The braces fill the fields by position, so this order has to match the field order of
    // RecentInvoice.
    for (auto& r : recentBills(dashboard_sql::kSaleBillModule, true))
        out.push_back({r.id, r.number, r.date, r.amount});
    return out;
}

std::vector<RecentPurchase> DashboardStatisticsRepository::getRecentPurchases()
{
    if (auto kept = opened(&dashboard_opening::Read::recentPurchases))
        return std::move(*kept);
    std::vector<RecentPurchase> out;
    for (auto& r : recentBills(dashboard_sql::kPurchaseBillModule, false))
        out.push_back({r.id, r.number, r.date, r.amount});
    return out;
}

// Stock is tested per warehouse row, not per item in total: an item low in two warehouses can
// appear twice and uses two places of the limit. The threshold itself counts as low. Only the
// current company's items are read, without the wider scope().
std::vector<LowStockItem> DashboardStatisticsRepository::getLowStockItems()
{
    if (auto kept = opened(&dashboard_opening::Read::lowStock))
        return std::move(*kept);
    const auto company = companyId();
    if (!company)
        return {};
    const auto rows = m_db->customSelect(
        QStringLiteral("SELECT i.id AS id, i.name AS name, wi.available_quantity AS qty FROM warehouses_items wi "
                       "JOIN items i ON i.id = wi.item_id "
                       "WHERE i.deleted_at IS NULL AND wi.deleted_at IS NULL AND i.company_id = ? AND wi.available_quantity <= ? "
                       "ORDER BY wi.available_quantity ASC LIMIT ?"),
        {db::toSql(*company), db::toSql(kLowStockThreshold), db::toSql(qint64(kRecentLimit))});
    std::vector<LowStockItem> out;
    // The cast drops the fraction of a quantity toward zero, so 2.7 is listed as 2.
    for (const auto& r : rows)
        out.push_back({r.readText(QStringLiteral("id")), r.readText(QStringLiteral("name")),
                       static_cast<qint64>(r.readReal(QStringLiteral("qty")))});
    return out;
}

// Reads one side's unpaid bills in no particular order; getUpcomingDueBills sorts them. There is
// no date bound, so bills already overdue are included. The left joins keep a bill whose party or
// prefix row is missing.
std::vector<DueBill> DashboardStatisticsRepository::dueBills(bool sale, const std::vector<QString>& ids)
{
    const QString docTable = sale ? QStringLiteral("sales") : QStringLiteral("purchases");
    const QString partyColumn = sale ? QStringLiteral("customer_id") : QStringLiteral("vendor_id");
    std::vector<db::SqlValue> args;
    dashboard_sql::appendTexts(args, ids);
    const auto rows = m_db->customSelect(
        QStringLiteral("SELECT d.id AS id, d.order_no AS order_no, d.due_date AS due_date, d.balance_amount AS balance, "
                       "p.id AS party_row, p.name AS party_name, ps.id AS prefix_row, ps.prefix AS prefix "
                       "FROM %1 d LEFT JOIN parties p ON p.id = d.%2 LEFT JOIN prefix_settings ps ON ps.id = d.prefix_id "
                       "WHERE d.deleted_at IS NULL AND d.company_id IN (%3) AND d.type = %4 AND d.due_date IS NOT NULL "
                       "AND d.balance_amount > 0.0")
            .arg(docTable, partyColumn, dashboard_sql::placeholders(ids.size()), QString::number(code(DocumentType::bill))),
        args);
    std::vector<DueBill> out;
    out.reserve(rows.size());
    for (const auto& r : rows) {
        DueBill b;
        b.id = r.readText(QStringLiteral("id"));
        const auto number = dashboard_sql::optionalText(r, QStringLiteral("order_no"));
        // The prefix is added only when there is a number. "7" with prefix "B-" gives "# B-7"; a
        // null number gives "N/A", and so does an empty one without a prefix.
        QString text = number.value_or(QString());
        if (number && !db::isNull(r.value(QStringLiteral("prefix_row"))))
            text = r.readText(QStringLiteral("prefix")) + text;
        b.billNumber = text.isEmpty() ? QStringLiteral("N/A") : QStringLiteral("# ") + text;
        b.partyName = db::isNull(r.value(QStringLiteral("party_row"))) ? QStringLiteral("Unknown") : r.readText(QStringLiteral("party_name"));
        b.dueDate = r.readDateTime(QStringLiteral("due_date"));
        b.balanceAmount = r.readReal(QStringLiteral("balance"));
        b.side = sale ? DocumentSide::sale : DocumentSide::purchase;
        out.push_back(std::move(b));
    }
    return out;
}

std::vector<DueBill> DashboardStatisticsRepository::getUpcomingDueBills()
{
    if (auto kept = opened(&dashboard_opening::Read::dueBills))
        return std::move(*kept);
    const auto company = companyId();
    if (!company)
        return {};
    const std::vector<QString> ids = scope(*company);
    std::vector<DueBill> out = dueBills(true, ids);
    std::vector<DueBill> purchases = dueBills(false, ids);
    out.insert(out.end(), std::make_move_iterator(purchases.begin()), std::make_move_iterator(purchases.end()));
    // Sales were put in first and the sort is stable, so of two bills due at the same moment the
    // sale comes before the purchase.
    std::stable_sort(out.begin(), out.end(), [](const DueBill& a, const DueBill& b) { return a.dueDate < b.dueDate; });
    return out;
}
