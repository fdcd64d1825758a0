#pragma once

#include "db/database_engine.h"
#include "models/dashboard_models.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppDatabase;
namespace dashboard_opening {
struct Read;
}

// The read-only figures of the dashboard, straight from the local database. Every call reads the
// session's company afresh; without one it answers the zero or empty result and touches nothing.
// Document figures (bills, revenue, due bills) cover the company and its firms; parties, items,
// stock and accounts the company alone. "Today", "this month" and the chart months are local
// calendar days and months. Database failures throw db::DatabaseException, except in
// getRevenueByAccountType, which logs and answers an empty list.
class DashboardStatisticsRepository {
public:
    using CompanyIdsFn = std::function<std::vector<QString>(const QString& companyId)>;
    using Clock = std::function<QDateTime()>;

    using CompanyFn = std::function<std::optional<QString>()>;

    // `companyIds` widens a company to itself and its firms; `clock` gives the local now (tests
    // pin it); `company` gives the company read (the session's when none is given: the start-up
    // pins it for the reads it makes off the UI thread, where the session is not read).
    DashboardStatisticsRepository(std::shared_ptr<AppDatabase> database, CompanyIdsFn companyIds, Clock clock = {},
                                  CompanyFn company = {});

    // What the dashboard reads when it opens: the start-up runs it on a thread that has the
    // database on loan while the splash screen waits. The results are kept for the dashboard that
    // opens next (dashboard_opening.h), which takes each of them instead of reading it again while
    // nothing has been written since; the connection's cache holds the pages of any it reads
    // again. Failures are ignored (the dashboard's own reads meet them and report them).
    void readWhatTheDashboardOpensWith();

    static constexpr double kLowStockThreshold = 10.0;
    static constexpr int kRecentLimit = 5;

    DashboardStatistics getDashboardStatistics();
    // Delivers the counters now and again after every commit that changed parties, items, stock
    // or ledger rows (once per commit). A failing recount goes to `onError`; the watch stays.
    // Without a company: one zero value and an inactive subscription.
    db::WatchSubscription watchDashboardStatistics(std::function<void(const DashboardStatistics&)> onValue,
                                                   std::function<void(const QString&)> onError = {});
    // Today's and this month's sale bills, the receivables and payables, the average monthly
    // sales and the average number of sale bills per `period`: the bills of the span that holds
    // the periods (this month for days, this year for months, all time for years) up to now,
    // divided by the periods of that span begun so far, today's included. The span starts no
    // earlier than the first sale bill ever, so a new shop's bills are not spread over days or
    // months before it had any.
    RevenueAnalytics getRevenueAnalytics(RevenueFilterPeriod period);
    std::vector<MonthlyChartRow> getMonthlySalesData();
    std::vector<MonthlyChartRow> getMonthlyPurchaseData();
    std::vector<AccountRevenueRow> getRevenueByAccountType();
    std::vector<RecentInvoice> getRecentInvoices();
    std::vector<RecentPurchase> getRecentPurchases();
    std::vector<LowStockItem> getLowStockItems();
    // Every live sale and purchase bill with a due date and an open balance, earliest due first.
    std::vector<DueBill> getUpcomingDueBills();

    // The windows used for "today", "this month" and the averages, from a local now.
    struct Windows {
        QDateTime dayStart, dayEnd, monthStart, monthEnd, sixMonthsStart, chartStart;
    };
    static Windows windowsAt(const QDateTime& localNow);
    // The local start of the span the average per `period` is taken over: the 1st of this month
    // for days, 1 January for months, none (all time) for years.
    static std::optional<QDateTime> averageSpanStart(RevenueFilterPeriod period, const QDateTime& localNow);
    // The periods begun from the one holding `first` to the one holding `last`, both included.
    static qint64 periodsBetween(RevenueFilterPeriod period, const QDate& first, const QDate& last);

private:
    // The part of what the start-up read, when it still holds for this read.
    template <class T>
    std::optional<T> opened(std::optional<T> dashboard_opening::Read::*part);
    QDateTime now() const;
    std::optional<QString> companyId() const;
    std::vector<QString> scope(const QString& companyId) const;
    std::vector<QString> billTypeIds(ModuleType moduleType);
    // Every figure of the sale bills that getRevenueAnalytics shows, from one read of the bills
    // of the windows' span.
    struct SaleFigures {
        double today = 0, month = 0, sixMonths = 0;
        qint64 monthCount = 0;
        double averageInvoices = 0;
    };
    SaleFigures saleFigures(RevenueFilterPeriod period, const std::vector<QString>& ids, const std::vector<QString>& typeIds,
                            const QDateTime& localNow);
    std::vector<MonthlyChartRow> monthlySeries(ModuleType moduleType);
    struct RecentRow {
        QString id, number;
        QDateTime date;
        double amount = 0;
    };
    std::vector<RecentRow> recentBills(ModuleType moduleType, bool sale);
    std::vector<DueBill> dueBills(bool sale, const std::vector<QString>& ids);
    DashboardStatistics countsFor(const QString& companyId);

    std::shared_ptr<AppDatabase> m_db;
    CompanyIdsFn m_companyIds;
    Clock m_clock;
    CompanyFn m_company;
};
