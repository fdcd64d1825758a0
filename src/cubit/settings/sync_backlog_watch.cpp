#include "cubit/settings/sync_backlog_watch.h"

#include "repositories/local_activity_log_repository.h"
#include "db/conflicts_repository.h"

SyncBacklogWatch::SyncBacklogWatch(std::shared_ptr<ConflictsRepository> conflicts, std::shared_ptr<LocalActivityLogRepository> logs)
    : m_conflictsStore(std::move(conflicts))
    , m_logsStore(std::move(logs))
{
}

void SyncBacklogWatch::start(std::function<void(int)> onPendingConflicts, std::function<void(int)> onUnsyncedLogs)
{
    if (m_conflictsStore)
        m_conflicts = WatchHandle(m_conflictsStore->watchPendingCount(std::move(onPendingConflicts)));
    if (m_logsStore)
        m_logs = WatchHandle(m_logsStore->watchUnsyncedCount(std::move(onUnsyncedLogs)));
}

void SyncBacklogWatch::cancel()
{
    m_conflicts.cancel();
    m_logs.cancel();
}
