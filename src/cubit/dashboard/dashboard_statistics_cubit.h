#pragma once

#include "cubit/cubit.h"
#include "cubit/dashboard/dashboard_statistics_state.h"
#include "cubit/watch_handle.h"

#include <memory>

class DashboardStatisticsRepository;
class ConflictsRepository;
class LocalActivityLogRepository;

// The dashboard's counters and revenue figures, kept current by the repository's watch: every
// value of the watch recomputes the revenue figures for the current period and publishes
// DashboardDataLoaded. It also keeps the live counts of pending conflicts and of activity-log
// rows not yet sent (syncCountsChanged). Failures publish DashboardStatisticsError with a fixed
// English text and are logged; the watch stays open, so the next change publishes figures again.
class DashboardStatisticsCubit : public Cubit<DashboardStatisticsState> {
    Q_OBJECT
public:
    // The two count sources are optional (none: the counts stay 0).
    DashboardStatisticsCubit(std::shared_ptr<DashboardStatisticsRepository> repository,
                             std::shared_ptr<ConflictsRepository> conflicts = nullptr,
                             std::shared_ptr<LocalActivityLogRepository> activityLogs = nullptr, QObject* parent = nullptr);
    ~DashboardStatisticsCubit() override;

    // Ends a running watch, then watches the counters (and the two sync counts) afresh. The first
    // value is published before this returns.
    void startWatchingDashboardData();
    // Makes `period` current and publishes Loading, then the figures for it (or the error).
    void loadDashboardData(RevenueFilterPeriod period);
    // Does nothing for the current period; otherwise loadDashboardData.
    void changePeriod(RevenueFilterPeriod period);
    RevenueFilterPeriod period() const { return m_period; }

    int pendingConflicts() const { return m_pendingConflicts; }
    int unsyncedActivityLogs() const { return m_unsyncedLogs; }

    // Ends the watches; nothing is published afterwards.
    void close();

signals:
    void syncCountsChanged();

private:
    void onStatistics(const DashboardStatistics& statistics);

    std::shared_ptr<DashboardStatisticsRepository> m_repository;
    std::shared_ptr<ConflictsRepository> m_conflicts;
    std::shared_ptr<LocalActivityLogRepository> m_activityLogs;
    RevenueFilterPeriod m_period = RevenueFilterPeriod::month;
    WatchHandle m_subscription;
    WatchHandle m_conflictWatch;
    WatchHandle m_logWatch;
    int m_pendingConflicts = 0;
    int m_unsyncedLogs = 0;
};
