#pragma once

#include "cubit/watch_handle.h"

#include <functional>
#include <memory>

class ConflictsRepository;
class LocalActivityLogRepository;

// The live counts a settings page shows beside its sync entries: pending conflicts and
// activity-log rows not yet sent. Each count is delivered at once and after every change;
// the watches end with this object (or cancel()).
class SyncBacklogWatch {
public:
    // Watches nothing: no count is delivered.
    SyncBacklogWatch() = default;
    // Either store may be null (none registered): its count is then not delivered.
    SyncBacklogWatch(std::shared_ptr<ConflictsRepository> conflicts, std::shared_ptr<LocalActivityLogRepository> logs);

    // Starts the conflicts watch, then the activity-log watch. A store that cannot be watched
    // throws; a watch started before it stays open.
    void start(std::function<void(int)> onPendingConflicts, std::function<void(int)> onUnsyncedLogs);
    void cancel();

private:
    std::shared_ptr<ConflictsRepository> m_conflictsStore;
    std::shared_ptr<LocalActivityLogRepository> m_logsStore;
    WatchHandle m_conflicts;
    WatchHandle m_logs;
};
