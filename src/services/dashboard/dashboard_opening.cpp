#include "services/dashboard/dashboard_opening.h"

#include "db/app_database.h"

#include <mutex>

namespace dashboard_opening {

namespace {

// Written by the thread that has the database on loan, taken on the UI thread.
std::mutex g_lock;
std::optional<Read> g_kept;

} // namespace

QString changeMark(AppDatabase& database)
{
    const auto rows = database.customSelect(
        QStringLiteral("SELECT total_changes() AS written, (SELECT data_version FROM pragma_data_version) AS committed"));
    if (rows.empty())
        return QString();
    // The connection's schema generation tells this connection from any other one of the process
    // (a file opened again starts its counts afresh).
    return QStringLiteral("%1/%2/%3")
        .arg(database.connection().schemaGeneration())
        .arg(rows.front().readInt(QStringLiteral("written")))
        .arg(rows.front().readInt(QStringLiteral("committed")));
}

void keep(Read read)
{
    const std::lock_guard guard(g_lock);
    g_kept = std::move(read);
}

void drop()
{
    const std::lock_guard guard(g_lock);
    g_kept.reset();
}

bool kept()
{
    const std::lock_guard guard(g_lock);
    return g_kept.has_value();
}

template <class T>
std::optional<T> take(std::optional<T> Read::*part, AppDatabase& database, const std::optional<QString>& company, const QDateTime& now)
{
    const std::lock_guard guard(g_lock);
    if (!g_kept || !((*g_kept).*part))
        return std::nullopt;
    const Read& r = *g_kept;
    const qint64 age = r.at.msecsTo(now);
    const bool holds = r.database == &database && company && *company == r.company && now.date() == r.at.date() && age >= 0
                       && age <= kKeptForMs && changeMark(database) == r.changeMark;
    if (!holds) {
        g_kept.reset();
        return std::nullopt;
    }
    std::optional<T> out = std::move((*g_kept).*part);
    ((*g_kept).*part).reset();
    return out;
}

template std::optional<DashboardStatistics> take(std::optional<DashboardStatistics> Read::*, AppDatabase&, const std::optional<QString>&,
                                                 const QDateTime&);
template std::optional<RevenueAnalytics> take(std::optional<RevenueAnalytics> Read::*, AppDatabase&, const std::optional<QString>&,
                                              const QDateTime&);
template std::optional<std::vector<MonthlyChartRow>> take(std::optional<std::vector<MonthlyChartRow>> Read::*, AppDatabase&,
                                                          const std::optional<QString>&, const QDateTime&);
template std::optional<std::vector<AccountRevenueRow>> take(std::optional<std::vector<AccountRevenueRow>> Read::*, AppDatabase&,
                                                            const std::optional<QString>&, const QDateTime&);
template std::optional<std::vector<RecentInvoice>> take(std::optional<std::vector<RecentInvoice>> Read::*, AppDatabase&,
                                                        const std::optional<QString>&, const QDateTime&);
template std::optional<std::vector<RecentPurchase>> take(std::optional<std::vector<RecentPurchase>> Read::*, AppDatabase&,
                                                         const std::optional<QString>&, const QDateTime&);
template std::optional<std::vector<LowStockItem>> take(std::optional<std::vector<LowStockItem>> Read::*, AppDatabase&,
                                                       const std::optional<QString>&, const QDateTime&);
template std::optional<std::vector<DueBill>> take(std::optional<std::vector<DueBill>> Read::*, AppDatabase&, const std::optional<QString>&,
                                                  const QDateTime&);

} // namespace dashboard_opening
