/*
 * Joins the watched counters with the revenue figures of m_period into one published state. The
 * main watch feeds onStatistics, while a period change reads both parts directly in
 * loadDashboardData. Both use m_period, so later watch values keep the chosen period. The two sync
 * counts stay outside the state and have their own signal.
 */
#include "cubit/dashboard/dashboard_statistics_cubit.h"

#include "db/conflicts_repository.h"
#include "repositories/local_activity_log_repository.h"
#include "repositories/dashboard_statistics_repository.h"
#include "platform/logger/logger.h"

#include <exception>

DashboardStatisticsCubit::DashboardStatisticsCubit(std::shared_ptr<DashboardStatisticsRepository> repository,
                                                   std::shared_ptr<ConflictsRepository> conflicts,
                                                   std::shared_ptr<LocalActivityLogRepository> activityLogs, QObject* parent)
    : Cubit(DashboardStatisticsInitial{}, parent)
    , m_repository(std::move(repository))
    , m_conflicts(std::move(conflicts))
    , m_activityLogs(std::move(activityLogs))
{
}

DashboardStatisticsCubit::~DashboardStatisticsCubit()
{
    // The watch callbacks hold a bare this, so the watches must end before the members go.
    close();
}

void DashboardStatisticsCubit::startWatchingDashboardData()
{
    // Old watches end before new ones open, so a restart does not deliver values twice; on a
    // closed holder nothing opens again.
    m_subscription.cancel();
    m_conflictWatch.cancel();
    m_logWatch.cancel();
    if (isClosed())
        return;
    try {
        m_subscription = WatchHandle(m_repository->watchDashboardStatistics(
            [this](const DashboardStatistics& s) { onStatistics(s); },
            [this](const QString& error) {
                loggerDavuveZaz().error(QStringLiteral("[DashboardStatistics] Error watching dashboard data: ") + error);
                emitState(DashboardStatisticsError{QStringLiteral("Failed to watch dashboard data")});
            }));
    } catch (const std::exception& e) {
        // A watch that fails to open publishes the same state as one that fails later, and the
        // sync counts below are still started.
        loggerDavuveZaz().error(QStringLiteral("[DashboardStatistics] Error watching dashboard data: ") + QString::fromUtf8(e.what()));
        emitState(DashboardStatisticsError{QStringLiteral("Failed to watch dashboard data")});
    }
    // The sync counts: a failing count is logged and reads as 0 rather than hiding the figures.
    try {
        if (m_conflicts)
            m_conflictWatch = WatchHandle(m_conflicts->watchPendingCount([this](int n) {
                // Repeated values are dropped: after 0, the values 0, 3, 3, 4 signal twice.
                if (isClosed() || n == m_pendingConflicts)
                    return;
                // Stored before the signal, so a listener that asks pendingConflicts() gets the
                // new count.
                m_pendingConflicts = n;
                emit syncCountsChanged();
            }));
        if (m_activityLogs)
            m_logWatch = WatchHandle(m_activityLogs->watchUnsyncedCount([this](int n) {
                if (isClosed() || n == m_unsyncedLogs)
                    return;
                m_unsyncedLogs = n;
                emit syncCountsChanged();
            }));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[DashboardStatistics] Error watching sync counts: ") + QString::fromUtf8(e.what()));
    }
}

void DashboardStatisticsCubit::onStatistics(const DashboardStatistics& statistics)
{
    if (isClosed())
        return;
    try {
        // The watch delivers the counters only; the revenue figures are read again for each value.
        RevenueAnalytics analytics = m_repository->getRevenueAnalytics(m_period);
        emitState(DashboardDataLoaded{statistics, std::move(analytics), m_period});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[DashboardStatistics] Error loading analytics in watch: ") + QString::fromUtf8(e.what()));
        emitState(DashboardStatisticsError{QStringLiteral("Failed to load dashboard data")});
    }
}

void DashboardStatisticsCubit::loadDashboardData(RevenueFilterPeriod period)
{
    // Set before the reads and kept even when they fail, so the next watch value uses the new
    // period.
    m_period = period;
    emitState(DashboardStatisticsLoading{});
    try {
        DashboardStatistics statistics = m_repository->getDashboardStatistics();
        RevenueAnalytics analytics = m_repository->getRevenueAnalytics(m_period);
        emitState(DashboardDataLoaded{statistics, std::move(analytics), m_period});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[DashboardStatistics] Error loading dashboard data: ") + QString::fromUtf8(e.what()));
        emitState(DashboardStatisticsError{QStringLiteral("Failed to load dashboard data")});
    }
}

void DashboardStatisticsCubit::changePeriod(RevenueFilterPeriod period)
{
    // After a failed load the period is already current, so a retry has to call loadDashboardData
    // itself.
    if (period == m_period)
        return;
    loadDashboardData(period);
}

void DashboardStatisticsCubit::close()
{
    // This runs twice when DashboardCore is destroyed, from its destructor and then from this
    // class's own, so it must bear a second call.
    m_subscription.cancel();
    m_conflictWatch.cancel();
    m_logWatch.cancel();
    Cubit::close();
}
