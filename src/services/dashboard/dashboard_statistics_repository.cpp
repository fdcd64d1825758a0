#include "services/dashboard/dashboard_statistics_repository.h"

#include "db/app_database.h"
#include "services/session_manager.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>

namespace {

const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr qint64 kSaleBillModule = 5;
constexpr qint64 kPurchaseBillModule = 2;

QString placeholders(std::size_t n)
{
    QStringList marks;
    for (std::size_t i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

void append(std::vector<db::SqlValue>& args, const std::vector<QString>& values)
{
    for (const QString& v : values)
        args.push_back(db::toSql(v));
}

QDateTime localMidnight(const QDate& date)
{
    return QDateTime(date, QTime(0, 0), Qt::LocalTime);
}

QString numberText(const std::optional<QString>& prefix, const std::optional<QString>& number)
{
    if (!number)
        return QStringLiteral("N/A");
    return QStringLiteral("# ") + prefix.value_or(QString()) + *number;
}

std::optional<QString> optionalText(const db::ResultRow& row, const QString& name)
{
    if (db::isNull(row.value(name)))
        return std::nullopt;
    return row.readText(name);
}

} // namespace

QString revenueFilterPeriodText(RevenueFilterPeriod period)
{
    switch (period) {
    case RevenueFilterPeriod::day:
        return QStringLiteral("RevenueFilterPeriod.day");
    case RevenueFilterPeriod::month:
        return QStringLiteral("RevenueFilterPeriod.month");
    case RevenueFilterPeriod::year:
        return QStringLiteral("RevenueFilterPeriod.year");
    }
    return {};
}

QString revenueFilterPeriodLabel(RevenueFilterPeriod period)
{
    switch (period) {
    case RevenueFilterPeriod::day:
        return QStringLiteral("Day");
    case RevenueFilterPeriod::month:
        return QStringLiteral("Month");
    case RevenueFilterPeriod::year:
        return QStringLiteral("Year");
    }
    return {};
}

RevenueAnalytics RevenueAnalytics::empty()
{
    RevenueAnalytics a;
    a.lastUpdated = QDateTime::currentDateTimeUtc();
    return a;
}

DashboardStatisticsRepository::DashboardStatisticsRepository(std::shared_ptr<AppDatabase> database, CompanyIdsFn companyIds,
                                                             Clock clock)
    : m_db(std::move(database))
    , m_companyIds(std::move(companyIds))
    , m_clock(std::move(clock))
{
}

QDateTime DashboardStatisticsRepository::now() const
{
    return (m_clock ? m_clock() : QDateTime::currentDateTime()).toLocalTime();
}

std::optional<QString> DashboardStatisticsRepository::companyId() const
{
    auto id = SessionManager::getCompanyId();
    if (id && id->isEmpty())
        return std::nullopt;
    return id;
}

std::vector<QString> DashboardStatisticsRepository::scope(const QString& companyId) const
{
    std::vector<QString> ids = m_companyIds ? m_companyIds(companyId) : std::vector<QString>{};
    if (ids.empty())
        ids.push_back(companyId);
    return ids;
}

DashboardStatisticsRepository::Windows DashboardStatisticsRepository::windowsAt(const QDateTime& localNow)
{
    // The local calendar date, not the UTC one: east of UTC the first hours after midnight belong
    // to the new day and, on the 1st, to the new month.
    const QDate today = localNow.toLocalTime().date();
    const QDate firstOfMonth(today.year(), today.month(), 1);
    Windows w;
    w.dayStart = localMidnight(today);
    w.dayEnd = localMidnight(today.addDays(1));
    w.monthStart = localMidnight(firstOfMonth);
    w.monthEnd = localMidnight(firstOfMonth.addMonths(1));
    w.sixMonthsStart = localMidnight(firstOfMonth.addMonths(-6));
    w.chartStart = localMidnight(firstOfMonth.addMonths(-5));
    return w;
}

std::optional<QDateTime> DashboardStatisticsRepository::averageSpanStart(RevenueFilterPeriod period, const QDateTime& localNow)
{
    const QDate today = localNow.toLocalTime().date();
    switch (period) {
    case RevenueFilterPeriod::day:
        return localMidnight(QDate(today.year(), today.month(), 1));
    case RevenueFilterPeriod::month:
        return localMidnight(QDate(today.year(), 1, 1));
    case RevenueFilterPeriod::year:
        return std::nullopt;
    }
    return std::nullopt;
}

qint64 DashboardStatisticsRepository::periodsBetween(RevenueFilterPeriod period, const QDate& first, const QDate& last)
{
    if (!first.isValid() || !last.isValid() || last < first)
        return 1;
    switch (period) {
    case RevenueFilterPeriod::day:
        return first.daysTo(last) + 1;
    case RevenueFilterPeriod::month:
        return qint64(last.year() - first.year()) * 12 + (last.month() - first.month()) + 1;
    case RevenueFilterPeriod::year:
        return qint64(last.year() - first.year()) + 1;
    }
    return 1;
}

std::vector<QString> DashboardStatisticsRepository::billTypeIds(qint64 moduleType)
{
    std::vector<QString> ids;
    for (const auto& r : m_db->customSelect(QStringLiteral("SELECT id FROM transaction_types WHERE module_type = ?"), {db::toSql(moduleType)}))
        ids.push_back(r.readText(QStringLiteral("id")));
    return ids;
}

DashboardStatistics DashboardStatisticsRepository::countsFor(const QString& companyId)
{
    const auto rows = m_db->customSelect(
        QStringLiteral("SELECT (SELECT COUNT(id) FROM parties WHERE deleted_at IS NULL AND company_id = ?1 AND type = 1) AS customers, "
                       "(SELECT COUNT(id) FROM parties WHERE deleted_at IS NULL AND company_id = ?1 AND type = 2) AS suppliers, "
                       "(SELECT COUNT(id) FROM items WHERE deleted_at IS NULL AND company_id = ?1) AS items"),
        {db::toSql(companyId)});
    DashboardStatistics s;
    if (!rows.empty()) {
        s.totalCustomers = rows.front().readInt(QStringLiteral("customers"));
        s.totalSuppliers = rows.front().readInt(QStringLiteral("suppliers"));
        s.totalItems = rows.front().readInt(QStringLiteral("items"));
    }
    return s;
}

DashboardStatistics DashboardStatisticsRepository::getDashboardStatistics()
{
    const auto company = companyId();
    if (!company)
        return {};
    return countsFor(*company);
}

db::WatchSubscription DashboardStatisticsRepository::watchDashboardStatistics(std::function<void(const DashboardStatistics&)> onValue,
                                                                              std::function<void(const QString&)> onError)
{
    const auto company = companyId();
    if (!company) {
        onValue(DashboardStatistics{});
        return {};
    }
    // Parties and items are the counters; ledger and stock rows feed the revenue figures and the
    // tables that the listener reloads with each value.
    auto run = [this, id = *company, onValue, onError] {
        DashboardStatistics s;
        try {
            s = countsFor(id);
        } catch (const std::exception& e) {
            if (onError)
                onError(QString::fromUtf8(e.what()));
            return;
        }
        onValue(s);
    };
    run();
    return m_db->watchTables({QStringLiteral("parties"), QStringLiteral("items"), QStringLiteral("transactions"),
                              QStringLiteral("warehouses_items"), QStringLiteral("sales"), QStringLiteral("purchases"),
                              QStringLiteral("account_transactions")},
                             run);
}

DashboardStatisticsRepository::WindowFigures DashboardStatisticsRepository::saleBillsBetween(const std::vector<QString>& ids,
                                                                                               const std::vector<QString>& typeIds,
                                                                                               const QDateTime& from,
                                                                                               const QDateTime& to)
{
    WindowFigures f;
    if (typeIds.empty() || ids.empty())
        return f;
    std::vector<db::SqlValue> args;
    append(args, typeIds);
    append(args, ids);
    args.push_back(db::toSql(from));
    args.push_back(db::toSql(to));
    const auto rows = m_db->customSelect(
        QStringLiteral("SELECT COALESCE(SUM(amount), 0.0) AS total, COUNT(id) AS n FROM transactions "
                       "WHERE transaction_type_id IN (%1) AND company_id IN (%2) AND deleted_at IS NULL "
                       "AND transaction_date >= ? AND transaction_date < ?")
            .arg(placeholders(typeIds.size()), placeholders(ids.size())),
        args);
    if (!rows.empty()) {
        f.amount = rows.front().readReal(QStringLiteral("total"));
        f.count = rows.front().readInt(QStringLiteral("n"));
    }
    return f;
}

double DashboardStatisticsRepository::averageInvoicesPer(RevenueFilterPeriod period, const std::vector<QString>& ids,
                                                        const std::vector<QString>& typeIds, const QDateTime& localNow)
{
    if (typeIds.empty() || ids.empty())
        return 0.0;
    const std::optional<QDateTime> from = averageSpanStart(period, localNow);
    std::vector<db::SqlValue> args;
    args.push_back(from ? db::toSql(*from) : db::toSql(std::numeric_limits<qint64>::min()));
    append(args, typeIds);
    append(args, ids);
    // Bills dated up to now (to the second) count; bills dated later do not.
    args.push_back(db::toSql(localNow.addSecs(1)));
    const auto rows = m_db->customSelect(
        QStringLiteral("SELECT MIN(transaction_date) AS first_date, COALESCE(SUM(CASE WHEN transaction_date >= ? THEN 1 ELSE 0 END), 0) AS n "
                       "FROM transactions WHERE transaction_type_id IN (%1) AND company_id IN (%2) AND deleted_at IS NULL "
                       "AND transaction_date < ?")
            .arg(placeholders(typeIds.size()), placeholders(ids.size())),
        args);
    if (rows.empty() || db::isNull(rows.front().value(QStringLiteral("first_date"))))
        return 0.0;
    const qint64 count = rows.front().readInt(QStringLiteral("n"));
    // The periods are counted from the span's start, or from the first bill ever when the shop
    // began later.
    QDate first = rows.front().readDateTime(QStringLiteral("first_date")).toLocalTime().date();
    if (from && from->date() > first)
        first = from->date();
    return double(count) / double(periodsBetween(period, first, localNow.toLocalTime().date()));
}

RevenueAnalytics DashboardStatisticsRepository::getRevenueAnalytics(RevenueFilterPeriod period)
{
    const auto company = companyId();
    if (!company)
        return RevenueAnalytics::empty();
    const std::vector<QString> ids = scope(*company);
    const std::vector<QString> types = billTypeIds(kSaleBillModule);
    const QDateTime at = now();
    const Windows w = windowsAt(at);

    RevenueAnalytics a;
    a.todayRevenue = saleBillsBetween(ids, types, w.dayStart, w.dayEnd).amount;
    const WindowFigures month = saleBillsBetween(ids, types, w.monthStart, w.monthEnd);
    a.monthlyRevenue = month.amount;
    a.invoiceCount = month.count;

    const auto balances = m_db->customSelect(
        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN type = 1 AND type_of_balance = 1 AND total_balance > 0 THEN total_balance END), 0.0) AS receivable, "
                       "COALESCE(SUM(CASE WHEN type = 2 AND type_of_balance = 2 AND total_balance > 0 THEN total_balance END), 0.0) AS payable "
                       "FROM parties WHERE deleted_at IS NULL AND company_id = ?"),
        {db::toSql(*company)});
    if (!balances.empty()) {
        a.totalReceivable = balances.front().readReal(QStringLiteral("receivable"));
        a.totalPayable = balances.front().readReal(QStringLiteral("payable"));
    }
    // The window is six whole months and the current one so far; the divisor stays 6.
    a.averageMonthlySales = saleBillsBetween(ids, types, w.sixMonthsStart, at.addSecs(1)).amount / 6.0;
    a.averageInvoicesPerPeriod = averageInvoicesPer(period, ids, types, at);
    a.lastUpdated = QDateTime::currentDateTimeUtc();
    return a;
}

std::vector<MonthlyChartRow> DashboardStatisticsRepository::monthlySeries(qint64 moduleType)
{
    const auto company = companyId();
    if (!company)
        return {};
    const std::vector<QString> ids = scope(*company);
    const std::vector<QString> types = billTypeIds(moduleType);
    if (types.empty())
        return {};
    // The six months are bucketed by comparing the stored seconds with their local month starts
    // (cheap integer tests); only bills dated after the current month fall back to the database's
    // local-time calendar.
    const QDateTime chartStart = windowsAt(now()).chartStart;
    QStringList cases;
    std::vector<db::SqlValue> args;
    for (int k = 1; k <= 6; ++k) {
        cases << QStringLiteral("WHEN transaction_date < ? THEN %1").arg(k - 1);
        args.push_back(db::toSql(chartStart.addMonths(k)));
    }
    append(args, types);
    append(args, ids);
    args.push_back(db::toSql(chartStart));
    const auto rows = m_db->customSelect(
        QStringLiteral("SELECT MIN(transaction_date) AS first_date, SUM(amount) AS total, "
                       "CASE %1 ELSE 100 + CAST(strftime('%Y', transaction_date, 'unixepoch', 'localtime') AS INTEGER) * 12 "
                       "+ CAST(strftime('%m', transaction_date, 'unixepoch', 'localtime') AS INTEGER) END AS bucket "
                       "FROM transactions WHERE transaction_type_id IN (%2) AND company_id IN (%3) AND deleted_at IS NULL "
                       "AND transaction_date >= ? GROUP BY bucket ORDER BY bucket ASC")
            .arg(cases.join(QLatin1Char(' ')), placeholders(types.size()), placeholders(ids.size())),
        args);
    std::vector<MonthlyChartRow> out;
    out.reserve(rows.size());
    for (const auto& r : rows) {
        MonthlyChartRow row;
        if (!db::isNull(r.value(QStringLiteral("first_date")))) {
            row.date = r.readDateTime(QStringLiteral("first_date"));
            row.month = QString::fromLatin1(kMonthNames[row.date->date().month() - 1]);
        } else {
            row.month = QStringLiteral("Unknown");
        }
        row.amount = r.readReal(QStringLiteral("total"));
        out.push_back(std::move(row));
    }
    return out;
}

std::vector<MonthlyChartRow> DashboardStatisticsRepository::getMonthlySalesData()
{
    return monthlySeries(kSaleBillModule);
}

std::vector<MonthlyChartRow> DashboardStatisticsRepository::getMonthlyPurchaseData()
{
    return monthlySeries(kPurchaseBillModule);
}

std::vector<AccountRevenueRow> DashboardStatisticsRepository::getRevenueByAccountType()
{
    try {
        const auto company = companyId();
        if (!company)
            return {};
        const auto rows = m_db->customSelect(
            // Per account, the money received into it: its money-in entries without the opening
            // balance (marked as such, or, in older rows, only by its narration and no ledger row).
            QStringLiteral("SELECT a.name AS name, (SELECT COALESCE(SUM(at.amount), 0.0) FROM account_transactions at "
                           "WHERE at.account_id = a.id AND at.type = 1 AND at.deleted_at IS NULL %1) AS total, "
                           "(SELECT COUNT(*) FROM account_transactions at WHERE at.account_id = a.id AND at.type = 1 "
                           "AND at.deleted_at IS NULL %1) AS entries "
                           "FROM accounts a WHERE a.company_id = ? AND entries > 0 ORDER BY total DESC")
                .arg(QStringLiteral("AND at.is_opening_balance <> 2 "
                                    "AND NOT (at.transaction_id IS NULL AND COALESCE(at.narration, '') = 'Opening Balance')")),
            {db::toSql(*company)});
        std::vector<AccountRevenueRow> out;
        double total = 0;
        for (const auto& r : rows) {
            AccountRevenueRow row;
            row.accountType = db::isNull(r.value(QStringLiteral("name"))) ? QStringLiteral("Unknown") : r.readText(QStringLiteral("name"));
            row.amount = r.readReal(QStringLiteral("total"));
            total += row.amount;
            out.push_back(std::move(row));
        }
        for (auto& row : out)
            row.percentage = total > 0 ? row.amount / total * 100.0 : 0.0;
        return out;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error fetching account revenue data: %s\n", e.what());
        return {};
    }
}

std::vector<DashboardStatisticsRepository::RecentRow> DashboardStatisticsRepository::recentBills(qint64 moduleType, bool sale)
{
    const auto company = companyId();
    if (!company)
        return {};
    const std::vector<QString> ids = scope(*company);
    const QString docTable = sale ? QStringLiteral("sales") : QStringLiteral("purchases");
    const QString docColumn = sale ? QStringLiteral("sale_id") : QStringLiteral("purchase_id");
    std::vector<RecentRow> out;
    // One walk down the (type, date) index per bill type keeps this a handful of row reads.
    for (const QString& type : billTypeIds(moduleType)) {
        std::vector<db::SqlValue> args{db::toSql(type)};
        append(args, ids);
        args.push_back(db::toSql(qint64(kRecentLimit)));
        const auto rows = m_db->customSelect(
            QStringLiteral("SELECT t.%1 AS doc_id, t.receipt_no AS receipt_no, t.transaction_date AS txn_date, t.amount AS amount, "
                           "ps.id AS prefix_row, ps.prefix AS prefix "
                           "FROM transactions t JOIN %2 d ON d.id = t.%1 LEFT JOIN prefix_settings ps ON ps.id = d.prefix_id "
                           "WHERE t.transaction_type_id = ? AND t.company_id IN (%3) AND t.deleted_at IS NULL AND t.%1 IS NOT NULL "
                           "ORDER BY t.transaction_date DESC LIMIT ?")
                .arg(docColumn, docTable, placeholders(ids.size())),
            args);
        for (const auto& r : rows) {
            RecentRow row;
            row.id = r.readText(QStringLiteral("doc_id"));
            const auto receipt = optionalText(r, QStringLiteral("receipt_no"));
            const bool prefixed = !db::isNull(r.value(QStringLiteral("prefix_row")));
            row.number = numberText(prefixed ? optionalText(r, QStringLiteral("prefix")) : std::nullopt, receipt);
            row.date = db::isNull(r.value(QStringLiteral("txn_date"))) ? QDateTime::currentDateTime()
                                                                        : r.readDateTime(QStringLiteral("txn_date"));
            row.amount = r.readReal(QStringLiteral("amount"));
            out.push_back(std::move(row));
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const RecentRow& a, const RecentRow& b) { return a.date > b.date; });
    if (out.size() > std::size_t(kRecentLimit))
        out.resize(kRecentLimit);
    return out;
}

std::vector<RecentInvoice> DashboardStatisticsRepository::getRecentInvoices()
{
    std::vector<RecentInvoice> out;
    for (auto& r : recentBills(kSaleBillModule, true))
        out.push_back({r.id, r.number, r.date, r.amount});
    return out;
}

std::vector<RecentPurchase> DashboardStatisticsRepository::getRecentPurchases()
{
    std::vector<RecentPurchase> out;
    for (auto& r : recentBills(kPurchaseBillModule, false))
        out.push_back({r.id, r.number, r.date, r.amount});
    return out;
}

std::vector<LowStockItem> DashboardStatisticsRepository::getLowStockItems()
{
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
    for (const auto& r : rows)
        out.push_back({r.readText(QStringLiteral("id")), r.readText(QStringLiteral("name")),
                       static_cast<qint64>(r.readReal(QStringLiteral("qty")))});
    return out;
}

std::vector<DueBill> DashboardStatisticsRepository::dueBills(bool sale, const std::vector<QString>& ids)
{
    const QString docTable = sale ? QStringLiteral("sales") : QStringLiteral("purchases");
    const QString partyColumn = sale ? QStringLiteral("customer_id") : QStringLiteral("vendor_id");
    std::vector<db::SqlValue> args;
    append(args, ids);
    const auto rows = m_db->customSelect(
        QStringLiteral("SELECT d.id AS id, d.order_no AS order_no, d.due_date AS due_date, d.balance_amount AS balance, "
                       "p.id AS party_row, p.name AS party_name, ps.id AS prefix_row, ps.prefix AS prefix "
                       "FROM %1 d LEFT JOIN parties p ON p.id = d.%2 LEFT JOIN prefix_settings ps ON ps.id = d.prefix_id "
                       "WHERE d.deleted_at IS NULL AND d.company_id IN (%3) AND d.type = 2 AND d.due_date IS NOT NULL "
                       "AND d.balance_amount > 0.0")
            .arg(docTable, partyColumn, placeholders(ids.size())),
        args);
    std::vector<DueBill> out;
    out.reserve(rows.size());
    for (const auto& r : rows) {
        DueBill b;
        b.id = r.readText(QStringLiteral("id"));
        const auto number = optionalText(r, QStringLiteral("order_no"));
        QString text = number.value_or(QString());
        if (number && !db::isNull(r.value(QStringLiteral("prefix_row"))))
            text = r.readText(QStringLiteral("prefix")) + text;
        b.billNumber = text.isEmpty() ? QStringLiteral("N/A") : QStringLiteral("# ") + text;
        b.partyName = db::isNull(r.value(QStringLiteral("party_row"))) ? QStringLiteral("Unknown") : r.readText(QStringLiteral("party_name"));
        b.dueDate = r.readDateTime(QStringLiteral("due_date"));
        b.balanceAmount = r.readReal(QStringLiteral("balance"));
        b.billType = sale ? 1 : 2;
        out.push_back(std::move(b));
    }
    return out;
}

std::vector<DueBill> DashboardStatisticsRepository::getUpcomingDueBills()
{
    const auto company = companyId();
    if (!company)
        return {};
    const std::vector<QString> ids = scope(*company);
    std::vector<DueBill> out = dueBills(true, ids);
    std::vector<DueBill> purchases = dueBills(false, ids);
    out.insert(out.end(), std::make_move_iterator(purchases.begin()), std::make_move_iterator(purchases.end()));
    std::stable_sort(out.begin(), out.end(), [](const DueBill& a, const DueBill& b) { return a.dueDate < b.dueDate; });
    return out;
}
