/*
 * Checks the dashboard's figures against expectations worked out separately, either by walking the
 * stored rows in C++ or from small tables with known answers. Bills are saved through the document
 * cubits, as in the app, and dateLedger() then moves their ledger rows to chosen dates.
 * pinned(now) gives a repository with a fixed present moment, which makes day, month and average
 * limits testable. Raw statements set up states the cubits would not produce and name the written
 * tables so that watches notice them.
 */
#include "dashboard/dashboard_fixture.h"
#include "composition/money_holders.h"

#include "cubit/add_bank_account/add_bank_account_cubit.h"
#include "repositories/item_repository.h"

#include <map>

namespace {

// One ledger row as the walk below needs it, with the date already in local time. Module 5 is
// counted as a sale bill and module 2 as a purchase bill.
struct Ledger {
    double amount;
    QDateTime date;
    qint64 module;
};

} // namespace

// A month and a half of bills saved through the document holders, then placed on chosen dates:
// every figure equals the one worked out here from the raw ledger rows with local calendar days.
TEST_F(DashboardTest, FiguresOfAGeneratedMonthMatchTheLedgerWorkedOutIndependently)
{
    // Uses the real current date, so the results differ with the day of the run. That is why the
    // expected figures are computed below and not written as constants.
    const QDateTime now(QDate::currentDate(), QTime(15, 30), Qt::LocalTime);
    // Bills lie two days and one minute apart, the last of them 46 days back, so they spread over
    // at least two months. Amounts all differ. Every third bill is partly paid, and every fourth
    // has a due date between ten days ago and ten days ahead.
    for (int i = 0; i < 24; ++i) {
        const QString id = saveSaleBill(100 + 37 * i, QStringLiteral("S%1").arg(i), i % 3 == 0 ? 50 : 0,
                                        i % 4 == 0 ? std::optional<QDateTime>(now.addDays(i - 10)) : std::nullopt);
        // Bill 0 lands exactly on `now`, which tests that the limit "up to now" includes the
        // moment itself.
        dateLedger(id, now.addDays(-2 * i).addSecs(-60 * i));
    }
    // Five days apart, back to 40 days ago. The due dates run from three days ahead to five days
    // ago, so open purchases occur on both sides of today.
    for (int i = 0; i < 9; ++i) {
        const QString id = savePurchaseBill(300 + 11 * i, QStringLiteral("P%1").arg(i), 0,
                                            i % 2 == 0 ? std::optional<QDateTime>(now.addDays(3 - i)) : std::nullopt);
        dateLedger(id, now.addDays(-5 * i));
    }

    std::vector<Ledger> ledger;
    // Rows marked deleted are left out. Times are turned into local time before a day is taken
    // from them, because near midnight the stored moment can belong to another calendar day.
    for (const auto& r : rows(QStringLiteral("SELECT t.amount, t.transaction_date, tt.module_type FROM transactions t "
                                             "JOIN transaction_types tt ON tt.id = t.transaction_type_id WHERE t.deleted_at IS NULL")))
        ledger.push_back({r.readReal(QStringLiteral("amount")), r.readDateTime(QStringLiteral("transaction_date")).toLocalTime(),
                          r.readInt(QStringLiteral("module_type"))});
    double today = 0, month = 0, sixMonths = 0;
    qint64 monthCount = 0, yearUpToNow = 0;
    std::map<std::pair<int, int>, double> salesByMonth, purchasesByMonth;
    const QDate d = now.date();
    QDate firstEver = d;
    // Five months before the first of this month: the chart covers six calendar months including
    // the current one.
    const QDate chartStart = QDate(d.year(), d.month(), 1).addMonths(-5);
    for (const Ledger& l : ledger) {
        const QDate ld = l.date.date();
        if (l.module == 5) {
            // Today and this month are whole calendar units, so a bill dated later today or later
            // this month counts. The year count, the first bill and the six-month sum stop at
            // `now`.
            today += ld == d ? l.amount : 0;
            const bool inMonth = ld.year() == d.year() && ld.month() == d.month();
            month += inMonth ? l.amount : 0;
            monthCount += inMonth ? 1 : 0;
            yearUpToNow += ld.year() == d.year() && l.date <= now ? 1 : 0;
            // Starts at today and only moves back, so it ends at the day of the earliest bill that
            // is not in the future.
            if (l.date <= now)
                firstEver = std::min(firstEver, ld);
            // This window starts six months before the first of the month, one month earlier than
            // the chart, and is still divided by 6 below.
            sixMonths += ld >= QDate(d.year(), d.month(), 1).addMonths(-6) && l.date <= now ? l.amount : 0;
        }
        // An entry comes into being only for a month that has a bill. The expected series
        // therefore has no zero rows for empty months.
        if (ld >= chartStart && (l.module == 5 || l.module == 2))
            (l.module == 5 ? salesByMonth : purchasesByMonth)[{ld.year(), ld.month()}] += l.amount;
    }

    auto repository = pinned(now);
    const RevenueAnalytics a = repository->getRevenueAnalytics(RevenueFilterPeriod::month);
    EXPECT_NEAR(a.todayRevenue, today, 1e-6);
    EXPECT_NEAR(a.monthlyRevenue, month, 1e-6);
    EXPECT_EQ(a.invoiceCount, monthCount);
    EXPECT_NEAR(a.averageMonthlySales, sixMonths / 6.0, 1e-6);
    // Per month: this year's bills up to now over this year's months so far, from the first
    // bill's month when the first bill came this year.
    ASSERT_GT(yearUpToNow, 0);
    // If trade began in an earlier year, the months count from January. With today in June and a
    // first bill this April, the divisor is 6 - 4 + 1 = 3.
    const int firstMonth = firstEver.year() < d.year() ? 1 : firstEver.month();
    EXPECT_NEAR(a.averageInvoicesPerPeriod, double(yearUpToNow) / (d.month() - firstMonth + 1), 1e-9);

    // Receivable and payable: the positive balances in the right direction of the company's parties.
    double receivable = 0, payable = 0;
    for (const auto& r : rows(QStringLiteral("SELECT type, total_balance, type_of_balance FROM parties WHERE deleted_at IS NULL"))) {
        const double b = r.readReal(QStringLiteral("total_balance"));
        // A zero or negative balance is skipped and not subtracted from the others.
        if (b <= 0)
            continue;
        // Party type and balance direction must agree: type 1 with direction 1 is owed to the
        // company, type 2 with direction 2 is owed by it. Other pairs count for neither.
        if (r.readInt(QStringLiteral("type")) == 1 && r.readInt(QStringLiteral("type_of_balance")) == 1)
            receivable += b;
        if (r.readInt(QStringLiteral("type")) == 2 && r.readInt(QStringLiteral("type_of_balance")) == 2)
            payable += b;
    }
    // Makes sure that the comparison below is not just zero against zero.
    EXPECT_GT(receivable, 0);
    EXPECT_NEAR(a.totalReceivable, receivable, 1e-6);
    EXPECT_NEAR(a.totalPayable, payable, 1e-6);

    // The map is ordered by year and month, so walking both in step checks the order of the series
    // as well as its amounts. The sizes are compared first, which keeps the iterator inside the
    // map.
    auto expectSeries = [](const std::vector<MonthlyChartRow>& got, const std::map<std::pair<int, int>, double>& want) {
        ASSERT_EQ(got.size(), want.size());
        auto it = want.begin();
        for (const auto& row : got) {
            ASSERT_TRUE(row.date.has_value());
            EXPECT_EQ(row.date->toLocalTime().date().month(), it->first.second);
            // Month labels are English short names whatever the locale of the machine.
            EXPECT_EQ(row.month, QLocale(QLocale::English).monthName(it->first.second, QLocale::ShortFormat));
            EXPECT_NEAR(row.amount, it->second, 1e-6);
            ++it;
        }
    };
    expectSeries(repository->getMonthlySalesData(), salesByMonth);
    expectSeries(repository->getMonthlyPurchaseData(), purchasesByMonth);

    // The newest five bills, newest first, numbered "# " + number.
    const auto recent = repository->getRecentInvoices();
    // Bill i is dated 2i days back, so the newest five are S0 to S4. The size is asserted before
    // the fixed indexes are used.
    ASSERT_EQ(recent.size(), 5u);
    EXPECT_EQ(recent[0].invoiceNumber, QStringLiteral("# S0"));
    EXPECT_EQ(recent[4].invoiceNumber, QStringLiteral("# S4"));
    for (std::size_t i = 1; i < recent.size(); ++i)
        EXPECT_GE(recent[i - 1].date, recent[i].date);
    EXPECT_EQ(repository->getRecentPurchases().front().purchaseNumber, QStringLiteral("# P0"));

    // Due bills: those with a due date and an open balance, both kinds, earliest first.
    qint64 dueWanted = 0;
    // UNION ALL matters: a plain UNION would merge the two rows into one whenever both counts are
    // equal. The column name n comes from the first SELECT and holds for both rows.
    for (const auto& r : rows(QStringLiteral("SELECT COUNT(*) AS n FROM sales WHERE type = 2 AND due_date IS NOT NULL AND balance_amount > 0 AND deleted_at IS NULL "
                                             "UNION ALL SELECT COUNT(*) FROM purchases WHERE type = 2 AND due_date IS NOT NULL AND balance_amount > 0 AND deleted_at IS NULL")))
        dueWanted += r.readInt(QStringLiteral("n"));
    const auto due = repository->getUpcomingDueBills();
    EXPECT_EQ(qint64(due.size()), dueWanted);
    EXPECT_TRUE(std::is_sorted(due.begin(), due.end(), [](const DueBill& x, const DueBill& y) { return x.dueDate < y.dueDate; }));
    // The count alone would not show which kinds are in the list, so a purchase with its
    // supplier's name is looked for.
    EXPECT_TRUE(std::any_of(due.begin(), due.end(), [](const DueBill& b) { return b.side == DocumentSide::purchase && b.partyName == QStringLiteral("supp-1"); }));

    const DashboardStatistics s = repository->getDashboardStatistics();
    // These come from the fixture's own rows; saving 33 bills must not have added parties or
    // items.
    EXPECT_EQ(s.totalCustomers, 2);
    EXPECT_EQ(s.totalSuppliers, 1);
    EXPECT_EQ(s.totalItems, 3);
}

// East of UTC the first hours after local midnight already belong to the new day and month.
TEST_F(DashboardTest, TodayAndThisMonthAreTheLocalCalendarDayAndMonth)
{
    // Set before the first local time is built, because the conversions below depend on the zone
    // in force.
    ScopedTimeZone zone("Asia/Kolkata");
    const QDate first(2026, 3, 1);
    const QDateTime now(first, QTime(2, 0), Qt::LocalTime); // 20:30 UTC on 28 February
    // Confirms the premise of the test: by UTC it is still February.
    ASSERT_EQ(now.toUTC().date(), QDate(2026, 2, 28));
    const QString early = saveSaleBill(700, QStringLiteral("E1"));
    // Four bills around the limits: 700 at 00:30 today, 300 at 23:59 yesterday, 50 at 23:59 today,
    // and 9 at the first instant of tomorrow.
    dateLedger(early, QDateTime(first, QTime(0, 30), Qt::LocalTime));
    const QString yesterday = saveSaleBill(300, QStringLiteral("Y1"));
    dateLedger(yesterday, QDateTime(first.addDays(-1), QTime(23, 59), Qt::LocalTime));
    const QString lateToday = saveSaleBill(50, QStringLiteral("L1"));
    dateLedger(lateToday, QDateTime(first, QTime(23, 59), Qt::LocalTime));
    const QString tomorrow = saveSaleBill(9, QStringLiteral("T1"));
    dateLedger(tomorrow, QDateTime(first.addDays(1), QTime(0, 0), Qt::LocalTime));

    const RevenueAnalytics a = pinned(now)->getRevenueAnalytics(RevenueFilterPeriod::day);
    // 700 + 50: the bill of 23:59 counts although it lies after `now`, while midnight already
    // belongs to the next day.
    EXPECT_DOUBLE_EQ(a.todayRevenue, 750);
    // Adds the 9 of 2 March, which is in the same month. Yesterday's 300 falls in February and
    // stays out, which leaves three bills.
    EXPECT_DOUBLE_EQ(a.monthlyRevenue, 759);
    EXPECT_EQ(a.invoiceCount, 3);
    // Per day this month: up to now only the 00:30 bill, on the month's one day so far.
    EXPECT_DOUBLE_EQ(a.averageInvoicesPerPeriod, 1.0);

    const auto series = pinned(now)->getMonthlySalesData();
    // Only the two months with bills appear. March holds 759, so the chart too takes bills dated
    // after `now`.
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].month, QStringLiteral("Feb"));
    EXPECT_DOUBLE_EQ(series[0].amount, 300);
    EXPECT_EQ(series[1].month, QStringLiteral("Mar"));
    EXPECT_DOUBLE_EQ(series[1].amount, 759);
}

TEST(DashboardPeriods, SpansAndPeriodCounts)
{
    // `date` is the present day, `first` the day of the first bill, and `periods` the units
    // touched from one to the other, both ends included. 28 February to 1 March 2024 is 3 days
    // because of the leap day. 31 December 2024 to 2 January 2025 is 2 months, and 31 December
    // 2024 to 10 June 2026 is 3 years.
    struct Case {
        QDate date;
        RevenueFilterPeriod period;
        std::optional<QDate> spanStart;
        QDate first;
        qint64 periods;
    } cases[] = {
        {QDate(2024, 6, 10), RevenueFilterPeriod::day, QDate(2024, 6, 1), QDate(2024, 6, 1), 10},
        {QDate(2024, 6, 10), RevenueFilterPeriod::day, QDate(2024, 6, 1), QDate(2024, 6, 10), 1},
        {QDate(2024, 3, 1), RevenueFilterPeriod::day, QDate(2024, 3, 1), QDate(2024, 2, 28), 3},
        {QDate(2024, 6, 10), RevenueFilterPeriod::month, QDate(2024, 1, 1), QDate(2024, 1, 31), 6},
        {QDate(2024, 6, 10), RevenueFilterPeriod::month, QDate(2024, 1, 1), QDate(2024, 6, 9), 1},
        {QDate(2025, 1, 2), RevenueFilterPeriod::month, QDate(2025, 1, 1), QDate(2024, 12, 31), 2},
        {QDate(2026, 6, 10), RevenueFilterPeriod::year, std::nullopt, QDate(2024, 12, 31), 3},
        {QDate(2026, 6, 10), RevenueFilterPeriod::year, std::nullopt, QDate(2026, 6, 10), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.date.toString() + QLatin1Char(' ') + revenueFilterPeriodText(c.period)));
        const QDateTime at(c.date, QTime(12, 0), Qt::LocalTime);
        const auto start = DashboardStatisticsRepository::averageSpanStart(c.period, at);
        // A year average has no start, since it covers all time. Comparing presence first makes it
        // correct to read the expected date below.
        ASSERT_EQ(start.has_value(), c.spanStart.has_value());
        if (start)
            EXPECT_EQ(*start, QDateTime(*c.spanStart, QTime(0, 0), Qt::LocalTime));
        // `first` is used as given, even when it lies before the start of the span. Limiting it to
        // the span is not part of this function.
        EXPECT_EQ(DashboardStatisticsRepository::periodsBetween(c.period, c.first, c.date), c.periods);
    }
    // On 15 June the six-month window starts on 1 December and the chart on 1 January.
    const auto w = DashboardStatisticsRepository::windowsAt(QDateTime(QDate(2025, 6, 15), QTime(9, 0), Qt::LocalTime));
    EXPECT_EQ(w.sixMonthsStart.date(), QDate(2024, 12, 1));
    EXPECT_EQ(w.chartStart.date(), QDate(2025, 1, 1));
    // The end of the month is the first day of the next one, not the last day of this one.
    EXPECT_EQ(w.monthEnd.date(), QDate(2025, 7, 1));
}

// "Avg Day/Month/Year Invoices" is the average number of sale bills per day, month or year: the
// bills of this month, this year or all time up to now, over the periods since the first of them.
TEST_F(DashboardTest, AverageInvoicesArePerTheChosenPeriod)
{
    const QDateTime now(QDate(2026, 6, 10), QTime(15, 30), Qt::LocalTime);
    // Ten o'clock unless stated, which lies before the 15:30 of `now`, so a bill dated today
    // counts as already made.
    const auto at = [](int y, int m, int d, int h = 10) { return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::LocalTime); };
    struct Scenario {
        const char* name;
        std::vector<QDateTime> bills;
        // Written as bills over periods, so the two numbers behind each average can be read from
        // the table.
        double perDay, perMonth, perYear;
    };
    const std::vector<Scenario> scenarios = {
        // This month up to now: 1, 8, 10, 10 June over 10 days; this year: those and May (2) and
        // March (1) over January to June; all time: also November 2025 (2) and January 2024 over
        // 2024 to 2026. The bill of 20 June is not yet.
        {"two and a half years of trade",
         {at(2026, 6, 10, 9), at(2026, 6, 10, 11), at(2026, 6, 8), at(2026, 6, 1, 0), at(2026, 6, 20), at(2026, 5, 15), at(2026, 5, 15, 12),
          at(2026, 3, 3), at(2025, 11, 11), at(2025, 11, 11, 12), at(2024, 1, 5)},
         4.0 / 10, 7.0 / 6, 10.0 / 3},
        // A quiet start of the month in a shop that traded before still counts its days.
        {"a quiet start of the month", {at(2026, 6, 8), at(2026, 6, 10, 9), at(2025, 12, 1)}, 2.0 / 10, 2.0 / 6, 3.0 / 2},
        // A shop that began in April: its months begin in April, its days on its first day.
        {"a shop that began this spring", {at(2026, 4, 20), at(2026, 6, 3), at(2026, 6, 10, 9)}, 2.0 / 10, 3.0 / 3, 3},
        {"the first day", {at(2026, 6, 10, 9), at(2026, 6, 10, 11)}, 2, 2, 2},
        {"only a bill dated later", {at(2026, 6, 20)}, 0, 0, 0},
        {"no bills", {}, 0, 0, 0},
    };
    // One repository serves all scenarios, so each result must follow the rows as they are now and
    // not a figure kept from the scenario before.
    auto repository = pinned(now);
    // Runs on across the scenarios, which keeps the bill numbers distinct.
    int n = 0;
    for (const Scenario& sc : scenarios) {
        SCOPED_TRACE(sc.name);
        // Hides the ledger rows of the previous scenario by marking them deleted. The sales
        // themselves stay, so the averages must come from ledger rows that are not deleted.
        database->customStatement(QStringLiteral("UPDATE transactions SET deleted_at = 1 WHERE sale_id IS NOT NULL"), {},
                                  {QStringLiteral("transactions")});
        for (const QDateTime& when : sc.bills)
            dateLedger(saveSaleBill(100, QStringLiteral("AV%1").arg(++n)), when);
        EXPECT_NEAR(repository->getRevenueAnalytics(RevenueFilterPeriod::day).averageInvoicesPerPeriod, sc.perDay, 1e-9);
        EXPECT_NEAR(repository->getRevenueAnalytics(RevenueFilterPeriod::month).averageInvoicesPerPeriod, sc.perMonth, 1e-9);
        EXPECT_NEAR(repository->getRevenueAnalytics(RevenueFilterPeriod::year).averageInvoicesPerPeriod, sc.perYear, 1e-9);
    }
}

// With no company chosen, the queries must give empty results rather than the rows of some
// company, and a watch must give its one zero value and then end.
TEST_F(DashboardTest, WithoutACompanyEverythingIsZeroAndNothingIsRead)
{
    SessionManager::setCompanyId(QString());
    auto repository = getIt().get<DashboardStatisticsRepository>();
    EXPECT_EQ(repository->getDashboardStatistics(), DashboardStatistics{});
    const RevenueAnalytics a = repository->getRevenueAnalytics(RevenueFilterPeriod::year);
    EXPECT_EQ(a.todayRevenue + a.monthlyRevenue + a.totalReceivable + a.averageInvoicesPerPeriod, 0.0);
    EXPECT_TRUE(repository->getMonthlySalesData().empty());
    EXPECT_TRUE(repository->getRecentInvoices().empty());
    EXPECT_TRUE(repository->getLowStockItems().empty());
    EXPECT_TRUE(repository->getUpcomingDueBills().empty());
    int values = 0;
    // The callback is counted because the zero value must arrive once. The update below really
    // changes party rows, yet must not bring a second value.
    auto sub = repository->watchDashboardStatistics([&](const DashboardStatistics& s) {
        ++values;
        EXPECT_EQ(s, DashboardStatistics{});
    });
    database->customStatement(QStringLiteral("UPDATE parties SET name = name || '!'"), {}, {QStringLiteral("parties")});
    QCoreApplication::processEvents();
    EXPECT_EQ(values, 1);
    // The subscription is already inactive though nobody cancelled it.
    EXPECT_FALSE(sub.active());
}

// The counters follow item changes as well as party changes, once per commit.
TEST_F(DashboardTest, TheCountersStreamFollowsItemsAndParties)
{
    auto repository = getIt().get<DashboardStatisticsRepository>();
    std::vector<DashboardStatistics> seen;
    auto sub = repository->watchDashboardStatistics([&](const DashboardStatistics& s) { seen.push_back(s); });
    // The first value is delivered during the watch call itself, before the event loop has run.
    ASSERT_EQ(seen.size(), 1u);
    ItemModel i{.id = QStringLiteral("item-new"), .companyId = kCompany, .name = QStringLiteral("New item"), .sellingPrice = 5,
                .createdAt = QDateTime::currentDateTime()};
    repo<ItemRepository>()->insertItem(i);
    QCoreApplication::processEvents();
    // Exactly one more value for the insert. The fixture's 3 items become 4.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back().totalItems, 4);
    // Marks the party deleted without removing the row. The statement goes past the repositories,
    // so the table name passed with it is what wakes the watch; customers drop from 2 to 1.
    database->customStatement(QStringLiteral("UPDATE parties SET deleted_at = 1 WHERE id = 'cust-2'"), {}, {QStringLiteral("parties")});
    QCoreApplication::processEvents();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.back().totalCustomers, 1);
}

TEST_F(DashboardTest, ReceivableAndPayableTakeOnlyPositiveBalancesInTheirDirection)
{
    // The rows change one condition at a time from a pair that counts: wrong direction, negative
    // balance, no balance, no direction, and a party type that is neither 1 nor 2.
    struct Case {
        qint64 type;
        std::optional<double> balance;
        std::optional<qint64> direction;
        double receivable, payable;
    } cases[] = {
        {1, 500, 1, 500, 0}, {1, 500, 2, 0, 0}, {1, -500, 1, 0, 0}, {1, std::nullopt, 1, 0, 0},
        {1, 500, std::nullopt, 0, 0}, {2, 400, 2, 0, 400}, {2, 400, 1, 0, 0}, {3, 900, 1, 0, 0},
    };
    // Zeroes the other parties too, so that the totals below can only come from cust-2.
    database->customStatement(QStringLiteral("UPDATE parties SET total_balance = 0"), {}, {QStringLiteral("parties")});
    auto repository = getIt().get<DashboardStatisticsRepository>();
    for (const Case& c : cases) {
        // The same party is rewritten for each case, so nothing adds up from one case to the next.
        // An empty optional is stored as NULL.
        database->customStatement(QStringLiteral("UPDATE parties SET type = ?, total_balance = ?, type_of_balance = ? WHERE id = 'cust-2'"),
                                  {db::toSql(c.type), db::toSql(c.balance), db::toSql(c.direction)}, {QStringLiteral("parties")});
        const RevenueAnalytics a = repository->getRevenueAnalytics(RevenueFilterPeriod::month);
        // In the failure text a missing balance is printed as -1.
        EXPECT_DOUBLE_EQ(a.totalReceivable, c.receivable) << c.type << " " << c.balance.value_or(-1);
        EXPECT_DOUBLE_EQ(a.totalPayable, c.payable) << c.type << " " << c.balance.value_or(-1);
    }
}

TEST_F(DashboardTest, LowStockListsRowsAtOrBelowTenLowestFirst)
{
    // Removes the fixture's stock rows, so the list holds nothing but the rows below.
    database->customStatement(QStringLiteral("DELETE FROM warehouses_items"), {}, {QStringLiteral("warehouses_items")});
    // 10.0 sits on the limit and is listed, 10.01 is just above it and is not. item-b has one row
    // on each side: the limit applies to each stock row, not to the item's sum, and only the row
    // with -3 is listed.
    struct Row {
        const char* id;
        const char* item;
        double qty;
    } rowsIn[] = {{"w1", "item-a", 10.0}, {"w2", "item-b", 10.01}, {"w3", "svc", 2.9}, {"w4", "item-b", -3}};
    for (const Row& r : rowsIn)
        database->customStatement(QStringLiteral("INSERT INTO warehouses_items (id, warehouse_id, item_id, available_quantity, created_at, updated_at) VALUES (?, 'wh-1', ?, ?, 0, 0)"),
                                  {db::toSql(r.id), db::toSql(r.item), db::toSql(r.qty)}, {QStringLiteral("warehouses_items")});
    const auto low = getIt().get<DashboardStatisticsRepository>()->getLowStockItems();
    ASSERT_EQ(low.size(), 3u);
    EXPECT_EQ(low[0], (LowStockItem{QStringLiteral("item-b"), QStringLiteral("item-b"), -3}));
    // 2.9 is shown as 2: the quantity loses its fraction and is not rounded up.
    EXPECT_EQ(low[1], (LowStockItem{QStringLiteral("svc"), QStringLiteral("svc"), 2}));
    EXPECT_EQ(low[2], (LowStockItem{QStringLiteral("item-a"), QStringLiteral("item-a"), 10}));
}

TEST_F(DashboardTest, BillNumbersCarryTheirPrefixOrFallBack)
{
    // A prefix only changes the numbers of bills linked to it, so it is inserted here and then
    // tied to a single sale.
    database->customStatement(QStringLiteral("INSERT INTO prefix_settings (id, company_id, prefix, type, financial_year_id, created_at) VALUES ('px', ?, 'INV-', 2, 'fy-1', 0)"),
                              {db::toSql(kCompany)}, {QStringLiteral("prefix_settings")});
    const QString withPrefix = saveSaleBill(10, QStringLiteral("12"), 0, QDateTime::currentDateTime().addDays(2));
    database->customStatement(QStringLiteral("UPDATE sales SET prefix_id = 'px' WHERE id = ?"), {db::toSql(withPrefix)}, {QStringLiteral("sales")});
    const QString plain = saveSaleBill(20, QStringLiteral("13"));
    const QString none = saveSaleBill(30, QStringLiteral("14"));
    // Without a receipt number in the ledger the list shows plain "N/A", with no "# " in front.
    database->customStatement(QStringLiteral("UPDATE transactions SET receipt_no = NULL WHERE sale_id = ?"), {db::toSql(none)}, {QStringLiteral("transactions")});
    const QDateTime base = QDateTime::currentDateTime();
    // Ten seconds apart, because the list is newest first and bills saved together would have no
    // dependable order.
    dateLedger(withPrefix, base.addSecs(-30));
    dateLedger(plain, base.addSecs(-20));
    dateLedger(none, base.addSecs(-10));
    const auto recent = getIt().get<DashboardStatisticsRepository>()->getRecentInvoices();
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[0].invoiceNumber, QStringLiteral("N/A"));
    EXPECT_EQ(recent[1].invoiceNumber, QStringLiteral("# 13"));
    EXPECT_EQ(recent[2].invoiceNumber, QStringLiteral("# INV-12"));
    const auto due = getIt().get<DashboardStatisticsRepository>()->getUpcomingDueBills();
    // Only the first bill was given a due date. Its number carries the prefix here as it does in
    // the recent list.
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].billNumber, QStringLiteral("# INV-12"));
    EXPECT_EQ(due[0].partyName, QStringLiteral("cust-1"));
}

// Money received only: an account's opening balance (written by the account form, or an older
// row known only by its narration) is not revenue, and neither is money paid out.
TEST_F(DashboardTest, RevenueByAccountCountsMoneyReceivedOnly)
{
    auto accounts = std::shared_ptr<AddBankAccountCubit>(makeAddBankAccountCubit(getIt()));
    BankAccountForm bank;
    bank.name = QStringLiteral("HDFC Current");
    bank.openingBalance = 50000;
    bank.asOfDate = QDateTime(QDate(2026, 4, 1), QTime(0, 0));
    waitForTask(accounts->saveAccount(bank));
    ASSERT_TRUE(std::holds_alternative<AddBankAccountSaved>(accounts->state()));
    accounts->close();
    // The form does not hand back the new id, so it is looked up by the account's name.
    const QString bankId = rows(QStringLiteral("SELECT id FROM accounts WHERE name = 'HDFC Current'")).front().readText(QStringLiteral("id"));
    // The opening balance is stored as money in, like a real receipt. Without a rule to leave it
    // out, it would be counted as revenue, and this check makes sure that the rule is really put
    // to the test.
    ASSERT_EQ(scalar(QStringLiteral("SELECT SUM(amount) FROM account_transactions WHERE account_id = ? AND type = 1"), {db::toSql(bankId)}), 50000);
    // The flag says 1 here, while an opening balance carries 2, and there is no transaction. Only
    // the narration tells that this row is not a receipt.
    database->customStatement(QStringLiteral("INSERT INTO account_transactions (id, account_id, date, type, amount, is_opening_balance, narration, created_by, created_at) "
                                             "VALUES ('old-opening', 'acc-cash', 0, 1, 2000, 1, 'Opening Balance', 'user-1', 0)"),
                              {}, {QStringLiteral("account_transactions")});

    // One sale of 1,000 paid into two accounts, 300 in cash and 700 to the bank.
    SaleCubit sales(documentHolderStoresOf(getIt()));
    SaleModel header = saleHeader(2, 1000, QStringLiteral("R1"));
    waitForTask(sales.createSaleOrder({saleLine(QStringLiteral("svc"), 1, 1000)}, Json::array(),
                                      {pay(1, 300, QStringLiteral("acc-cash")), pay(3, 700, bankId)}, header));
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales.state())) << failureOf(sales).toStdString();
    // Fully paid, so it records money going out, which must not appear in the revenue.
    savePurchaseBill(400, QStringLiteral("P1"), 400);

    const auto revenue = getIt().get<DashboardStatisticsRepository>()->getRevenueByAccountType();
    ASSERT_EQ(revenue.size(), 2u);
    // The account type column carries the account's name. With both openings counted, the amounts
    // would be 50,700 and 2,300; without them 700 of 1,000 is 70 percent.
    EXPECT_EQ(revenue[0].accountType, QStringLiteral("HDFC Current"));
    EXPECT_DOUBLE_EQ(revenue[0].amount, 700);
    EXPECT_DOUBLE_EQ(revenue[0].percentage, 70);
    EXPECT_EQ(revenue[1].accountType, QStringLiteral("acc-cash"));
    EXPECT_DOUBLE_EQ(revenue[1].amount, 300);
    EXPECT_DOUBLE_EQ(revenue[1].percentage, 30);
}

TEST_F(DashboardTest, RevenueByAccountIsLargestFirstWithShares)
{
    saveSaleBill(300, QStringLiteral("A1"), 300);
    const auto rowsOut = getIt().get<DashboardStatisticsRepository>()->getRevenueByAccountType();
    ASSERT_FALSE(rowsOut.empty());
    double total = 0, share = 0;
    for (std::size_t i = 0; i < rowsOut.size(); ++i) {
        total += rowsOut[i].amount;
        share += rowsOut[i].percentage;
        if (i > 0)
            EXPECT_GE(rowsOut[i - 1].amount, rowsOut[i].amount);
    }
    // The shares are parts of the money received, so together they make 100 whatever the number of
    // accounts.
    EXPECT_NEAR(share, 100.0, 1e-9);
    // Sums all money into the cash account without looking for opening balances, so it matches
    // only while that account has none.
    const double cashIn = scalar(QStringLiteral("SELECT SUM(at.amount) FROM account_transactions at WHERE at.account_id = 'acc-cash' AND at.type = 1 AND at.deleted_at IS NULL"));
    // If another account came first, 0 would be compared and the check would fail, so this also
    // proves that cash leads the list.
    EXPECT_NEAR(rowsOut.front().accountType == QStringLiteral("acc-cash") ? rowsOut.front().amount : 0, cashIn, 1e-6);
}

namespace {

// The dashboard's figures worked out from the stored rows with a plain walk in C++: the sale and
// purchase bills' ledger rows by local calendar day, and the money received per account.
struct LedgerFigures {
    double today = 0, month = 0, sixMonths = 0;
    qint64 monthCount = 0;
    // Average bills per period, one entry for each period that can be chosen.
    std::map<RevenueFilterPeriod, double> averages;
    // Keyed by year and month, so the map order is the order of the chart.
    std::map<std::pair<int, int>, double> sales, purchases;
    std::map<QString, double> received;
};

} // namespace

// After every kind of write the figures follow the rows: each one read in a single walk of the
// bills equals the same figure summed row by row here.
TEST_F(DashboardTest, FiguresFollowSavesEditsDeletesAndReturns)
{
    const QDateTime now(QDate(2026, 6, 10), QTime(15, 30), Qt::LocalTime);
    auto repository = pinned(now);
    // Reads the database again at each call, so the expected figures follow the latest write. It
    // uses none of the repository's results, otherwise an error there would confirm itself.
    auto figuresFromRows = [&] {
        LedgerFigures f;
        const QDate d = now.date();
        const QDate chartStart = QDate(d.year(), d.month(), 1).addMonths(-5);
        std::optional<QDate> first;
        std::vector<QDate> upToNow;
        for (const auto& r : rows(QStringLiteral("SELECT t.amount, t.transaction_date, tt.module_type FROM transactions t "
                                                 "JOIN transaction_types tt ON tt.id = t.transaction_type_id WHERE t.deleted_at IS NULL"))) {
            const double amount = r.readReal(QStringLiteral("amount"));
            const QDateTime when = r.readDateTime(QStringLiteral("transaction_date")).toLocalTime();
            const qint64 module = r.readInt(QStringLiteral("module_type"));
            const QDate day = when.date();
            // Comes before the filter on sale bills, because the purchase series needs module 2 as
            // well.
            if (day >= chartStart && (module == 5 || module == 2))
                (module == 5 ? f.sales : f.purchases)[{day.year(), day.month()}] += amount;
            if (module != 5)
                continue;
            const bool inMonth = day.year() == d.year() && day.month() == d.month();
            f.today += day == d ? amount : 0;
            f.month += inMonth ? amount : 0;
            f.monthCount += inMonth ? 1 : 0;
            // Only what has happened up to `now` enters the six-month sum and the averages; today
            // and the month above also take later bills.
            if (when <= now) {
                f.sixMonths += day >= QDate(d.year(), d.month(), 1).addMonths(-6) ? amount : 0;
                first = first ? std::min(*first, day) : day;
                upToNow.push_back(day);
            }
        }
        for (RevenueFilterPeriod p : {RevenueFilterPeriod::day, RevenueFilterPeriod::month, RevenueFilterPeriod::year}) {
            // For years the span starts before any possible bill, so nothing is cut off.
            const QDate spanStart = p == RevenueFilterPeriod::day ? QDate(d.year(), d.month(), 1)
                                    : p == RevenueFilterPeriod::month ? QDate(d.year(), 1, 1)
                                                                      : QDate(1, 1, 1);
            const qint64 n = std::count_if(upToNow.begin(), upToNow.end(), [&](const QDate& x) { return x >= spanStart; });
            // The later of first bill and span start. A shop older than the span counts from the
            // span's start, a younger one from its first bill. With no bill at all, today avoids
            // reading an empty optional.
            const QDate from = first ? std::max(*first, spanStart) : d;
            // Both ends count: 1 to 10 June is 10 days, January to June 6 months, and November
            // 2025 to June 2026 gives 2 years.
            const qint64 periods = p == RevenueFilterPeriod::day     ? from.daysTo(d) + 1
                                   : p == RevenueFilterPeriod::month ? (d.year() - from.year()) * 12 + d.month() - from.month() + 1
                                                                     : d.year() - from.year() + 1;
            f.averages[p] = first ? double(n) / double(periods) : 0.0;
        }
        for (const auto& r : rows(QStringLiteral("SELECT a.name, at.amount, at.is_opening_balance, at.transaction_id, at.narration FROM account_transactions at "
                                                 "JOIN accounts a ON a.id = at.account_id WHERE at.type = 1 AND at.deleted_at IS NULL"))) {
            // Value 2 marks an opening balance, which is not money received.
            if (r.readInt(QStringLiteral("is_opening_balance")) == 2)
                continue;
            // Older rows lack the mark. Both conditions are needed: a receipt that belongs to a
            // transaction still counts, even if its narration reads the same.
            if (db::isNull(r.value(QStringLiteral("transaction_id"))) && r.readText(QStringLiteral("narration")) == QLatin1String("Opening Balance"))
                continue;
            f.received[r.readText(QStringLiteral("name"))] += r.readReal(QStringLiteral("amount"));
        }
        return f;
    };
    // Compares the repository's figures with a fresh walk of the rows. The step name appears in
    // any failure, since the same checks run after each write.
    auto expectFigures = [&](const char* step) {
        SCOPED_TRACE(step);
        const LedgerFigures want = figuresFromRows();
        const RevenueAnalytics a = repository->getRevenueAnalytics(RevenueFilterPeriod::month);
        EXPECT_NEAR(a.todayRevenue, want.today, 1e-6);
        EXPECT_NEAR(a.monthlyRevenue, want.month, 1e-6);
        EXPECT_EQ(a.invoiceCount, want.monthCount);
        EXPECT_NEAR(a.averageMonthlySales, want.sixMonths / 6.0, 1e-6);
        // The other figures are read once for the month, but the average depends on the chosen
        // period and is asked for each of them.
        for (const auto& [period, average] : want.averages)
            EXPECT_NEAR(repository->getRevenueAnalytics(period).averageInvoicesPerPeriod, average, 1e-9) << revenueFilterPeriodText(period).toStdString();
        auto expectSeries = [](const std::vector<MonthlyChartRow>& got, const std::map<std::pair<int, int>, double>& series) {
            ASSERT_EQ(got.size(), series.size());
            auto it = series.begin();
            for (const MonthlyChartRow& row : got) {
                ASSERT_TRUE(row.date.has_value());
                EXPECT_EQ(row.date->toLocalTime().date().month(), it->first.second);
                EXPECT_NEAR(row.amount, it->second, 1e-6);
                ++it;
            }
        };
        expectSeries(repository->getMonthlySalesData(), want.sales);
        expectSeries(repository->getMonthlyPurchaseData(), want.purchases);
        // Collected by name, because the order of accounts is not the point here. Equal sizes and
        // a lookup of each expected name together rule out missing and surplus accounts.
        std::map<QString, double> received;
        for (const AccountRevenueRow& row : repository->getRevenueByAccountType())
            received[row.accountType] = row.amount;
        ASSERT_EQ(received.size(), want.received.size());
        for (const auto& [name, amount] : want.received)
            EXPECT_NEAR(received[name], amount, 1e-6) << name.toStdString();
    };

    // Bills this month, earlier this year, last year and dated next month; a purchase or two.
    struct Bill {
        double total, paid;
        QDateTime when;
    };
    // Of these, 1,200, 450.50 and 999.99 fall in June, so the month is 2,650.49 with 3 bills. The
    // averages drop 999.99 and 640, which lie ahead: 2 bills over 10 days, 3 over 6 months and 5
    // over 2 years. Both November bills lie before the chart and the six-month window.
    const std::vector<Bill> bills = {{1200, 200, now.addSecs(-3600)},         {450.5, 0, now.addDays(-3)},
                                     {999.99, 999.99, now.addDays(5)},        {300, 100, now.addMonths(-2)},
                                     {75.25, 0, now.addMonths(-7)},           {640, 640, now.addMonths(1).addDays(2)},
                                     {88, 0, QDateTime(QDate(2025, 11, 3), QTime(9, 0), Qt::LocalTime)}};
    std::vector<QString> saleIds;
    for (std::size_t i = 0; i < bills.size(); ++i) {
        saleIds.push_back(saveSaleBill(bills[i].total, QStringLiteral("F%1").arg(i), bills[i].paid));
        dateLedger(saleIds.back(), bills[i].when);
    }
    const QString purchase = savePurchaseBill(520, QStringLiteral("FP1"), 120);
    // Dated in May, so the purchase chart gets a month of its own that the later delete can
    // affect.
    dateLedger(purchase, now.addMonths(-1));
    dateLedger(savePurchaseBill(80, QStringLiteral("FP2")), now.addDays(-1));
    expectFigures("after the saves");

    {
        SaleCubit sales(documentHolderStoresOf(getIt()));
        SaleModel header = *repo<SaleRepository>()->getById(saleIds[1]);
        // The header must agree with its line, 2 at 305 each, and the balance equals the total
        // because nothing is paid.
        header.totalAmount = header.totalAmountWithTax = 610;
        header.balanceAmount = 610;
        waitForTask(sales.updateSale(header, {saleLine(QStringLiteral("svc"), 2, 305)}, {}, Json::array(), {}));
        ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales.state())) << failureOf(sales).toStdString();
        // Dated again after the edit, so the bill stays on 7 June whatever date the update gave
        // its ledger row.
        dateLedger(saleIds[1], now.addDays(-3));
    }
    expectFigures("after an edit");

    {
        SaleCubit sales(documentHolderStoresOf(getIt()));
        // This was the only sale dated today, so today's revenue has to fall back. An empty result
        // means the delete failed, and the cubit's state then explains it.
        ASSERT_TRUE(waitForTask(sales.deleteSaleOrder(saleIds[0])).has_value()) << failureOf(sales).toStdString();
        PurchaseCubit purchases(documentHolderStoresOf(getIt()));
        ASSERT_TRUE(waitForTask(purchases.deletePurchaseOrder(purchase)).has_value()) << failureOfPurchase(purchases).toStdString();
    }
    expectFigures("after deletes");

    {
        SaleCubit returns(documentHolderStoresOf(getIt()));
        // Type 3 is a return, saved through the same call as a bill. Its balance is 0 because the
        // whole 150 is settled in cash.
        SaleModel header = saleHeader(3, 150, QStringLiteral("FR1"));
        header.balanceAmount = 0;
        waitForTask(returns.createSaleOrder({saleLine(QStringLiteral("svc"), 1, 150)}, Json::array(), {pay(1, 150, QStringLiteral("acc-cash"))}, header));
        ASSERT_TRUE(std::holds_alternative<SaleSuccess>(returns.state())) << failureOf(returns).toStdString();
        // Placed one minute before `now`, inside today and this month, so a return wrongly taken
        // as a sale bill would show in several figures at once.
        dateLedger(*returns.lastSavedId(), now.addSecs(-60));
    }
    expectFigures("after a return");
    // The bills of the figures are all there: this month's, the months before and the one ahead.
    EXPECT_FALSE(repository->getMonthlySalesData().empty());
    // Shows that the comparisons above ended on real amounts and not on zero against zero: the 610
    // and 999.99 bills of June are still there.
    EXPECT_GT(repository->getRevenueAnalytics(RevenueFilterPeriod::month).monthlyRevenue, 0);
}
