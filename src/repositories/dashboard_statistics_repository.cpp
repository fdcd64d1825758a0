/*
 * Computes the dashboard's counts, revenue figures, monthly chart series and account shares from
 * the ledger, party, item and account tables. Getters try the part kept by the start-up read
 * through opened(), then resolve the company and query. readWhatTheDashboardOpensWith fills that
 * store by calling the same getters. Bill figures cover the companies given by scope(), whereas
 * counts, party balances and accounts use the current company alone. Time windows are half-open
 * and built from local calendar dates, so a bill at midnight belongs to the later window only.
 */
#include "repositories/dashboard_statistics_repository.h"

#include "db/app_database.h"
#include "models/stored_codes.h"
#include "repositories/dashboard_opening.h"
#include "repositories/dashboard_sql.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>

namespace {

// Tied to windowsAt, whose chartStart lies five months before the current month: five earlier
// months plus the current one make six. Changing one without the other shifts the end of the
// chart.
constexpr int kChartMonths = 6;

const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Bounds are made from calendar dates rather than by adding 24 hours, so they stay on midnight
// when a clock change makes a day 23 or 25 hours long.
QDateTime localMidnight(const QDate& date)
{
    return QDateTime(date, QTime(0, 0), Qt::LocalTime);
}

using dashboard_sql::appendTexts;
using dashboard_sql::kPurchaseBillModule;
using dashboard_sql::kSaleBillModule;
using dashboard_sql::placeholders;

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
    // Reached only by a value outside the enumerators; the result is then a null string.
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

// The result for a dashboard without a company. Its time stamp comes from the system clock, as a
// static function has no access to the repository's m_clock.
RevenueAnalytics RevenueAnalytics::empty()
{
    RevenueAnalytics a;
    a.lastUpdated = QDateTime::currentDateTimeUtc();
    return a;
}

// The three functions may be empty: now() then uses the system clock, companyId() the session's
// company and scope() the company alone. The database may not be null, because the queries
// dereference m_db without a test.
DashboardStatisticsRepository::DashboardStatisticsRepository(std::shared_ptr<AppDatabase> database, CompanyIdsFn companyIds,
                                                             Clock clock, CompanyFn company)
    : m_db(std::move(database))
    , m_companyIds(std::move(companyIds))
    , m_clock(std::move(clock))
    , m_company(std::move(company))
{
}

// Runs the dashboard's getters ahead of time and keeps their results as one set. The drop has to
// come first, since these getters would otherwise take parts of an earlier set through opened().
// Without a company, or when an exception reaches this method, nothing is kept and the dashboard
// queries for itself.
void DashboardStatisticsRepository::readWhatTheDashboardOpensWith()
{
    // Nothing kept from an earlier start answers these reads.
    dashboard_opening::drop();
    const auto company = companyId();
    if (!company)
        return;
    dashboard_opening::Read read;
    try {
        read.company = *company;
        read.at = now();
        // The mark must be taken before the first query: a write that falls between two of the
        // reads then makes the comparison at the end fail, and a set of mixed age is discarded.
        read.changeMark = dashboard_opening::changeMark(*m_db);
        read.statistics = getDashboardStatistics();
        read.revenue = getRevenueAnalytics(RevenueFilterPeriod::month);
        read.monthlySales = getMonthlySalesData();
        read.monthlyPurchases = getMonthlyPurchaseData();
        read.accounts = getRevenueByAccountType();
        read.recentInvoices = getRecentInvoices();
        read.lowStock = getLowStockItems();
        read.recentPurchases = getRecentPurchases();
        read.dueBills = getUpcomingDueBills();
    } catch (const std::exception&) {
        // The dashboard's own reads meet the same failure and report it.
        return;
    }
    // Kept only when nothing was written while it was read.
    if (dashboard_opening::changeMark(*m_db) == read.changeMark)
        dashboard_opening::keep(std::move(read));
}

// Converts whatever the clock returns to local time, so a clock that gives UTC still yields the
// right local day and month.
QDateTime DashboardStatisticsRepository::now() const
{
    return (m_clock ? m_clock() : QDateTime::currentDateTime()).toLocalTime();
}

// An empty id counts as no company, so callers have a single case to test before they query.
std::optional<QString> DashboardStatisticsRepository::companyId() const
{
    auto id = m_company ? m_company() : SessionManager::getCompanyId();
    if (id && id->isEmpty())
        return std::nullopt;
    return id;
}

// The companies whose bills are summed together. The list is never empty: when the function is
// unset or returns nothing, the company itself is used, as an empty IN list would match no row. A
// list that the function does return is used as it is, without adding the company.
std::vector<QString> DashboardStatisticsRepository::scope(const QString& companyId) const
{
    std::vector<QString> ids = m_companyIds ? m_companyIds(companyId) : std::vector<QString>{};
    if (ids.empty())
        ids.push_back(companyId);
    return ids;
}

// For 15 March 2024 the day runs from 15 to 16 March, the month from 1 March to 1 April,
// sixMonthsStart is 1 September 2023 and chartStart 1 October 2023. Months are stepped from the
// 1st because stepping from a day such as the 31st would be clipped in shorter months.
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

// Where the bills of the invoice average begin: for bills per day the 1st of this month, for bills
// per month 1 January, and for bills per year no start at all, so every bill up to now counts.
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

// Counts calendar periods with both ends included, however little of each is covered. By month,
// November 2023 to February 2024 is 12 + (2 - 11) + 1 = 4; by day, 1 to 15 July is 15. Invalid or
// reversed dates give 1, so the result is at least 1 and can serve as a divisor.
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

// May return an empty list when no type has this module; saleFigures and monthlySeries test for
// that before they build a statement.
std::vector<QString> DashboardStatisticsRepository::billTypeIds(ModuleType moduleType)
{
    std::vector<QString> ids;
    for (const auto& r : m_db->customSelect(QStringLiteral("SELECT id FROM transaction_types WHERE module_type = ?"), {db::toSql(code(moduleType))}))
        ids.push_back(r.readText(QStringLiteral("id")));
    return ids;
}

// The numbered parameter ?1 appears in all three counts, so a single bound value serves them. In
// parties, type 1 is counted as customers and type 2 as suppliers; rows marked deleted are left
// out.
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
    if (auto kept = opened(&dashboard_opening::Read::statistics))
        return std::move(*kept);
    const auto company = companyId();
    if (!company)
        return {};
    return countsFor(*company);
}

// Delivers a value at once and again when one of the watched tables changes. Without a company it
// delivers empty statistics once and watches nothing. The callback holds a plain this pointer, so
// the repository has to outlive the subscription.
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
            const auto kept = opened(&dashboard_opening::Read::statistics);
            s = kept ? *kept : countsFor(id);
        } catch (const std::exception& e) {
            if (onError)
                onError(QString::fromUtf8(e.what()));
            return;
        }
        // Called outside the try block, so an exception thrown by the listener is not reported
        // through onError as a failed read.
        onValue(s);
    };
    // The first value, or the first error, reaches the caller before this method returns, thus
    // before the caller holds the subscription.
    run();
    return m_db->watchTables({QStringLiteral("parties"), QStringLiteral("items"), QStringLiteral("transactions"),
                              QStringLiteral("warehouses_items"), QStringLiteral("sales"), QStringLiteral("purchases"),
                              QStringLiteral("account_transactions")},
                             run);
}

// Gathers the sale sums and the invoice average for one moment, localNow, so all windows agree
// even if the clock passes midnight meanwhile. Only the average depends on the period. With no
// bill types or no companies the figures keep their initial values.
DashboardStatisticsRepository::SaleFigures DashboardStatisticsRepository::saleFigures(RevenueFilterPeriod period,
                                                                                     const std::vector<QString>& ids,
                                                                                     const std::vector<QString>& typeIds,
                                                                                     const QDateTime& localNow)
{
    SaleFigures f;
    if (typeIds.empty() || ids.empty())
        return f;
    const Windows w = windowsAt(localNow);
    // Bills dated up to now (to the second) count in the averages; bills dated later do not.
    const QDateTime upToNow = localNow.addSecs(1);
    const std::optional<QDateTime> spanStart = averageSpanStart(period, localNow);
    // One walk over the bills from the earliest window's start to the latest one's end instead
    // of a statement per window; each figure sums the rows of its own window. The company test
    // stays off the index (the unary +), so that the walk goes down the bills' (type, date) index
    // and reads sale bills only, not every ledger row of the company.
    const qint64 spanFrom = spanStart ? db::intFromSql(db::toSql(*spanStart)) : std::numeric_limits<qint64>::min();
    // The walk must start early enough for both windows. For the monthly average in December the
    // span starts on 1 January, before the six-month window of 1 June; in March the six-month
    // window, from 1 September, is the earlier one.
    const qint64 from = std::min(db::intFromSql(db::toSql(w.sixMonthsStart)), spanFrom);
    const QDateTime to = std::max(w.monthEnd, upToNow);
    // These seven values are ?1 to ?7, in this order. SQLite numbers each plain question mark
    // after the highest number so far, so the type ids start at ?8, followed by the company ids
    // and the two bounds of the walk. A new window value has to be added here and in the numbering
    // together.
    std::vector<db::SqlValue> args{db::toSql(w.dayStart),       db::toSql(w.dayEnd), db::toSql(w.monthStart), db::toSql(w.monthEnd),
                                   db::toSql(w.sixMonthsStart), db::toSql(upToNow),  db::SqlValue(spanFrom)};
    appendTexts(args, typeIds);
    appendTexts(args, ids);
    args.push_back(db::SqlValue(from));
    args.push_back(db::toSql(to));
    const auto rows = m_db->customSelect(
        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN transaction_date >= ?1 AND transaction_date < ?2 THEN amount END), 0.0) AS today, "
                       "COALESCE(SUM(CASE WHEN transaction_date >= ?3 AND transaction_date < ?4 THEN amount END), 0.0) AS month, "
                       "COUNT(CASE WHEN transaction_date >= ?3 AND transaction_date < ?4 THEN id END) AS month_n, "
                       "COALESCE(SUM(CASE WHEN transaction_date >= ?5 AND transaction_date < ?6 THEN amount END), 0.0) AS six, "
                       "MIN(CASE WHEN transaction_date >= ?7 AND transaction_date < ?6 THEN transaction_date END) AS span_first, "
                       "COUNT(CASE WHEN transaction_date >= ?7 AND transaction_date < ?6 THEN 1 END) AS span_n "
                       "FROM transactions WHERE transaction_type_id IN (%1) AND +company_id IN (%2) AND deleted_at IS NULL "
                       "AND transaction_date >= ? AND transaction_date < ?")
            .arg(placeholders(typeIds.size()), placeholders(ids.size())),
        args);
    if (rows.empty())
        return f;
    const db::ResultRow& r = rows.front();
    f.today = r.readReal(QStringLiteral("today"));
    f.month = r.readReal(QStringLiteral("month"));
    f.monthCount = r.readInt(QStringLiteral("month_n"));
    f.sixMonths = r.readReal(QStringLiteral("six"));

    // The average's periods are counted from the span's start, or from the first bill ever when
    // the shop began later: whether any bill came before the span is one look down the index.
    bool billBeforeSpan = false;
    // The main statement cannot answer this, because its walk may begin at the span's start and so
    // pass over earlier bills.
    if (spanStart) {
        std::vector<db::SqlValue> before;
        appendTexts(before, typeIds);
        appendTexts(before, ids);
        before.push_back(db::toSql(*spanStart));
        billBeforeSpan = !m_db->customSelect(QStringLiteral("SELECT 1 AS found FROM transactions WHERE transaction_type_id IN (%1) "
                                                            "AND +company_id IN (%2) AND deleted_at IS NULL AND transaction_date < ? LIMIT 1")
                                                 .arg(placeholders(typeIds.size()), placeholders(ids.size())),
                                             before)
                               .empty();
    }
    const qint64 count = r.readInt(QStringLiteral("span_n"));
    if (!billBeforeSpan && count == 0)
        return f; // no bill up to now at all
    // With an earlier bill, the whole span counts: 30 bills on 15 July, by day, give 30 / 15 = 2.
    // If the first bill ever was on 11 July, only 5 days count and the average is 6. When there is
    // no earlier bill, the test above ensures that span_first is not null.
    const QDate first = billBeforeSpan ? spanStart->date() : r.readDateTime(QStringLiteral("span_first")).toLocalTime().date();
    f.averageInvoices = double(count) / double(periodsBetween(period, first, localNow.toLocalTime().date()));
    return f;
}

// Only the month's figures are kept at start-up, so the other periods always query. The period
// changes averageInvoicesPerPeriod alone; today's, this month's and the six-month figures are the
// same for each choice.
RevenueAnalytics DashboardStatisticsRepository::getRevenueAnalytics(RevenueFilterPeriod period)
{
    if (period == RevenueFilterPeriod::month)
        if (auto kept = opened(&dashboard_opening::Read::revenue))
            return std::move(*kept);
    const auto company = companyId();
    if (!company)
        return RevenueAnalytics::empty();
    const std::vector<QString> ids = scope(*company);
    const std::vector<QString> types = billTypeIds(kSaleBillModule);
    const QDateTime at = now();

    RevenueAnalytics a;
    const SaleFigures sales = saleFigures(period, ids, types, at);
    a.todayRevenue = sales.today;
    a.monthlyRevenue = sales.month;
    a.invoiceCount = sales.monthCount;

    // Sums stored party balances instead of bills. The two sums use separate party types and
    // balance types, so no party counts in both, and nothing is netted between them.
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
    a.averageMonthlySales = sales.sixMonths / 6.0;
    a.averageInvoicesPerPeriod = sales.averageInvoices;
    a.lastUpdated = QDateTime::currentDateTimeUtc();
    return a;
}

// Builds the chart rows of one bill kind, oldest month first: up to six months ending with the
// current one, then any later months. Both statements share the text in bills and the values in
// scopeArgs, so they select by the same types and companies.
std::vector<MonthlyChartRow> DashboardStatisticsRepository::monthlySeries(ModuleType moduleType)
{
    const auto company = companyId();
    if (!company)
        return {};
    const std::vector<QString> ids = scope(*company);
    const std::vector<QString> types = billTypeIds(moduleType);
    if (types.empty())
        return {};
    // The six months are summed side by side in one walk down the (type, date) index (as for
    // the revenue figures), each by comparing the stored seconds with its local month's bounds:
    // no sorting of the bills into groups. Only bills dated after the current month, rare, are
    // grouped, by the database's local-time calendar.
    const QDateTime chartStart = windowsAt(now()).chartStart;
    const QDateTime chartEnd = chartStart.addMonths(kChartMonths);
    QStringList columns;
    std::vector<db::SqlValue> args;
    for (int k = 0; k < kChartMonths; ++k) {
        // The next free parameter number, counted from 1. Month 0 uses ?1 and ?2, month 2 uses ?5
        // and ?6, and after six months the plain question marks go on from ?13. The bounds
        // therefore have to be the first values in args.
        const int from = int(args.size()) + 1;
        columns << QStringLiteral("MIN(CASE WHEN transaction_date >= ?%1 AND transaction_date < ?%2 THEN transaction_date END) AS first_%3, "
                                  "SUM(CASE WHEN transaction_date >= ?%1 AND transaction_date < ?%2 THEN amount END) AS total_%3")
                       .arg(from)
                       .arg(from + 1)
                       .arg(k);
        args.push_back(db::toSql(chartStart.addMonths(k)));
        args.push_back(db::toSql(chartStart.addMonths(k + 1)));
    }
    const QString bills = QStringLiteral("FROM transactions WHERE transaction_type_id IN (%1) AND +company_id IN (%2) AND deleted_at IS NULL ")
                              .arg(placeholders(types.size()), placeholders(ids.size()));
    std::vector<db::SqlValue> scopeArgs;
    appendTexts(scopeArgs, types);
    appendTexts(scopeArgs, ids);
    args.insert(args.end(), scopeArgs.begin(), scopeArgs.end());
    args.push_back(db::toSql(chartStart));
    args.push_back(db::toSql(chartEnd));
    const auto months = m_db->customSelect(
        QStringLiteral("SELECT %1 ").arg(columns.join(QStringLiteral(", "))) + bills + QStringLiteral("AND transaction_date >= ? AND transaction_date < ?"),
        args);
    std::vector<db::SqlValue> laterArgs = scopeArgs;
    laterArgs.push_back(db::toSql(chartEnd));
    // The bucket is year * 12 + month, so months of different years stay apart and sort in order
    // across New Year: December 2024 is 24300 and January 2025 is 24301. The bound chartEnd is
    // where the six-month walk stops, so no bill counts twice.
    const auto later = m_db->customSelect(
        QStringLiteral("SELECT MIN(transaction_date) AS first_date, SUM(amount) AS total, "
                       "CAST(strftime('%Y', transaction_date, 'unixepoch', 'localtime') AS INTEGER) * 12 "
                       "+ CAST(strftime('%m', transaction_date, 'unixepoch', 'localtime') AS INTEGER) AS bucket ")
            + bills + QStringLiteral("AND transaction_date >= ? GROUP BY bucket ORDER BY bucket ASC"),
        laterArgs);
    std::vector<MonthlyChartRow> out;
    auto add = [&out](const db::SqlValue& firstDate, const db::SqlValue& total) {
        MonthlyChartRow row;
        if (!db::isNull(firstDate)) {
            // The row carries the date of the month's earliest bill, not the 1st; the label is
            // taken from that date, with months 1 to 12 mapped to indexes 0 to 11.
            row.date = db::dateTimeFromSql(firstDate);
            row.month = QString::fromLatin1(kMonthNames[row.date->date().month() - 1]);
        } else {
            row.month = QStringLiteral("Unknown");
        }
        row.amount = db::isNull(total) ? 0.0 : db::realFromSql(total);
        out.push_back(std::move(row));
    };
    // A month without bills has no row.
    if (!months.empty())
        for (int k = 0; k < kChartMonths; ++k)
            if (!db::isNull(months.front().value(QStringLiteral("first_%1").arg(k))))
                add(months.front().value(QStringLiteral("first_%1").arg(k)), months.front().value(QStringLiteral("total_%1").arg(k)));
    for (const auto& r : later)
        add(r.value(QStringLiteral("first_date")), r.value(QStringLiteral("total")));
    return out;
}

std::vector<MonthlyChartRow> DashboardStatisticsRepository::getMonthlySalesData()
{
    if (auto kept = opened(&dashboard_opening::Read::monthlySales))
        return std::move(*kept);
    return monthlySeries(kSaleBillModule);
}

std::vector<MonthlyChartRow> DashboardStatisticsRepository::getMonthlyPurchaseData()
{
    if (auto kept = opened(&dashboard_opening::Read::monthlyPurchases))
        return std::move(*kept);
    return monthlySeries(kPurchaseBillModule);
}

// Lists the accounts with money received, largest sum first, with each one's share of the total.
// Unlike the other getters it catches a database error itself, writes it to stderr and returns an
// empty list.
std::vector<AccountRevenueRow> DashboardStatisticsRepository::getRevenueByAccountType()
{
    if (auto kept = opened(&dashboard_opening::Read::accounts))
        return std::move(*kept);
    try {
        const auto company = companyId();
        if (!company)
            return {};
        // The same filter text replaces both %1 marks, so the test that lists an account and its
        // sum look at the same entries. COALESCE on the narration matters: comparing null would
        // make the whole NOT condition null and drop an entry that has neither a narration nor a
        // ledger row.
        const auto rows = m_db->customSelect(
            // Per account, the money received into it: its money-in entries without the opening
            // balance (marked as such, or, in older rows, only by its narration and no ledger row).
            // An account is listed when it has such an entry: the first one found answers that, so
            // each account's entries are walked once, for the sum.
            QStringLiteral("SELECT a.name AS name, (SELECT COALESCE(SUM(at.amount), 0.0) FROM account_transactions at "
                           "WHERE at.account_id = a.id AND at.type = 1 AND at.deleted_at IS NULL %1) AS total "
                           "FROM accounts a WHERE a.company_id = ? AND EXISTS (SELECT 1 FROM account_transactions at "
                           "WHERE at.account_id = a.id AND at.type = 1 AND at.deleted_at IS NULL %1) ORDER BY total DESC")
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
        // Shares need the finished total, hence a second pass: amounts of 300 and 100 become 75
        // and 25 percent. A total of zero or less gives 0 for every row instead of a division by
        // zero.
        for (auto& row : out)
            row.percentage = total > 0 ? row.amount / total * 100.0 : 0.0;
        return out;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error fetching account revenue data: %s\n", e.what());
        return {};
    }
}
