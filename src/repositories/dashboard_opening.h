#pragma once

#include "models/dashboard_models.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class AppDatabase;

// What the start-up read for the dashboard while the splash screen waited, kept for the dashboard
// that opens next so that it does not read it all again. Each part is handed over once, and only
// while it still says what a read would: the same file and company, the same day, a moment ago,
// and not a row of the file changed since (by this connection or any other).
namespace dashboard_opening {

struct Read {
    QString company;
    QDateTime at; // the local "now" the parts were read at
    QString changeMark;
    std::optional<DashboardStatistics> statistics;
    std::optional<RevenueAnalytics> revenue; // for the month, the period the dashboard opens with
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

// Runs `use` on what is kept, under its lock, when `wanted` says it holds what is asked for and it
// still holds for a read of `company` on `database` at the local `now` (the file is asked only
// then). A kept read that no longer holds is dropped whole.
void useKept(AppDatabase& database, const std::optional<QString>& company, const QDateTime& now,
             const std::function<bool(const Read&)>& wanted, const std::function<void(Read&)>& use);

// Hands over the kept `part` once when it still holds (see useKept); none otherwise.
template <class T>
std::optional<T> take(std::optional<T> Read::*part, AppDatabase& database, const std::optional<QString>& company, const QDateTime& now)
{
    std::optional<T> out;
    useKept(
        database, company, now, [&](const Read& r) { return (r.*part).has_value(); },
        [&](Read& r) { out = std::exchange(r.*part, std::nullopt); });
    return out;
}

} // namespace dashboard_opening
