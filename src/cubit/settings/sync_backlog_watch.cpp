#include "cubit/settings/sync_backlog_watch.h"

#include "repositories/local_activity_log_repository.h"
#include "service_locator.h"
#include "db/conflicts_repository.h"

void SyncBacklogWatch::start(std::function<void(int)> onPendingConflicts, std::function<void(int)> onUnsyncedLogs)
{
    if (getIt().isRegistered<ConflictsRepository>())
        m_conflicts = WatchHandle(getIt().get<ConflictsRepository>()->watchPendingCount(std::move(onPendingConflicts)));
    if (getIt().isRegistered<LocalActivityLogRepository>())
        m_logs = WatchHandle(getIt().get<LocalActivityLogRepository>()->watchUnsyncedCount(std::move(onUnsyncedLogs)));
}

void SyncBacklogWatch::cancel()
{
    m_conflicts.cancel();
    m_logs.cancel();
}
