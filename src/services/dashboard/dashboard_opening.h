#pragma once

#include "services/dashboard/dashboard_models.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class AppDatabase;

// What the start-up read for the dashboard while the splash screen waited, kept for the dashboard
// that opens next so that it does not read it all again. Each part is handed over once, and only
// while it still says what a read would: the same file and company, the same day, a moment ago,
// and not a row of the file changed since (by this connection or any other).
namespace dashboard_opening {

struct Read {
    const AppDatabase* database = nullptr;
    QString company;
    QDateTime at; // the local "now" the parts were read at
    QString changeMark;
    std::optional<DashboardStatistics> statistics;
    RevenueFilterPeriod revenuePeriod = RevenueFilterPeriod::month;
    std::optional<RevenueAnalytics> revenue;
    std::optional<std::vector<MonthlyChartRow>> monthlySales, monthlyPurchases;
    std::optional<std::vector<AccountRevenueRow>> accounts;
    std::optional<std::vector<RecentInvoice>> recentInvoices;
    std::optional<std::vector<RecentPurchase>> recentPurchases;
    std::optional<std::vector<LowStockItem>> lowStock;
    std::optional<std::vector<DueBill>> dueBills;
};

// How long a kept read may wait for the dashboard.
constexpr qint64 kKeptForMs = 30000;

// The file's change mark: it moves with every row this connection writes, every commit of
// another connection and every change of schema, and differs between any two connections.
QString changeMark(AppDatabase& database);

// Keeps `read` for the next dashboard (in place of any kept before).
void keep(Read read);
// Drops what is kept.
void drop();
// Whether anything is kept.
bool kept();

// Hands over the kept `part` once when it still holds for a read of `company` on `database` at
// the local `now`; none otherwise. A kept read that no longer holds is dropped whole.
template <class T>
std::optional<T> take(std::optional<T> Read::*part, AppDatabase& database, const std::optional<QString>& company, const QDateTime& now);

} // namespace dashboard_opening
