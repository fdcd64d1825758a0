#include "dashboard/dashboard_fixture.h"

#include "repositories/transaction_repository_support.h"
#include "repositories/dashboard_opening.h"

#include <functional>

namespace {

// Everything the dashboard reads as it opens (the revenue's read stamp left out).
struct Opening {
    DashboardStatistics statistics;
    RevenueAnalytics revenue;
    std::vector<MonthlyChartRow> sales, purchases;
    std::vector<AccountRevenueRow> accounts;
    std::vector<RecentInvoice> invoices;
    std::vector<LowStockItem> lowStock;
    std::vector<RecentPurchase> recentPurchases;
    std::vector<DueBill> dueBills;
    bool operator==(const Opening&) const = default;
};

Opening readOpening(DashboardStatisticsRepository& r)
{
    Opening o;
    o.statistics = r.getDashboardStatistics();
    o.revenue = r.getRevenueAnalytics(RevenueFilterPeriod::month);
    o.revenue.lastUpdated = QDateTime();
    o.sales = r.getMonthlySalesData();
    o.purchases = r.getMonthlyPurchaseData();
    o.accounts = r.getRevenueByAccountType();
    o.invoices = r.getRecentInvoices();
    o.lowStock = r.getLowStockItems();
    o.recentPurchases = r.getRecentPurchases();
    o.dueBills = r.getUpcomingDueBills();
    return o;
}

} // namespace

// What the start reads beside the splash's wait is handed to the dashboard that opens next, each
// part once and without a statement of its own, while it still says what a read would. A bill
// saved meanwhile, another company, the next day or a long wait make the dashboard read afresh.
TEST_F(DashboardTest, WhatTheStartReadIsHandedToTheDashboardOnlyWhileItStillHolds)
{
    saveSaleBill(1500, QStringLiteral("D1"), 500, QDateTime::currentDateTime().addDays(3));
    savePurchaseBill(800, QStringLiteral("PB1"));
    const QDateTime at = QDateTime::currentDateTime();
    struct Case {
        const char* name;
        std::function<void()> between;
        QDateTime shownAt;
        QString company;
        bool handedOver;
    };
    const std::vector<Case> cases{
        {"nothing changed", {}, at.addMSecs(1500), kCompany, true},
        {"a bill saved meanwhile", [this] { saveSaleBill(250.5, QStringLiteral("D2")); }, at, kCompany, false},
        {"another company", {}, at, QStringLiteral("another-company"), false},
        {"the next day", {}, at.addDays(1), kCompany, false},
        {"the wait ran out", {}, at.addMSecs(dashboard_opening::kKeptForMs + 1), kCompany, false},
    };
    const auto ids = txn_support::companyAndChildIdsFrom(database);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DashboardStatisticsRepository start(database, ids, [at] { return at; }, [] { return std::optional<QString>(kCompany); });
        start.readWhatTheDashboardOpensWith();
        ASSERT_TRUE(dashboard_opening::kept());
        if (c.between)
            c.between();

        const QDateTime shownAt = c.shownAt;
        const QString company = c.company;
        DashboardStatisticsRepository shown(database, ids, [shownAt] { return shownAt; }, [company] { return std::optional<QString>(company); });
        QStringList statements;
        database->connection().setStatementObserver([&](const QString& sql, const std::vector<db::SqlValue>&) { statements << sql; });
        const Opening opened = readOpening(shown);
        database->connection().setStatementObserver({});
        const bool onlyTheMark = std::all_of(statements.begin(), statements.end(), [](const QString& s) { return s.contains(QStringLiteral("total_changes()")); });
        EXPECT_EQ(onlyTheMark, c.handedOver) << statements.join(QLatin1Char('\n')).toStdString();

        // The figures are what a read of the file gives now, and a part is handed over once only.
        const Opening afresh = readOpening(shown);
        EXPECT_EQ(opened, afresh);
        EXPECT_FALSE(dashboard_opening::take(&dashboard_opening::Read::recentInvoices, *database, std::optional<QString>(company), shownAt));
        if (std::string(c.name) == "a bill saved meanwhile") {
            ASSERT_EQ(opened.invoices.size(), 2u);
            EXPECT_DOUBLE_EQ(opened.revenue.todayRevenue, 1750.5);
        }
        dashboard_opening::drop();
    }
}
