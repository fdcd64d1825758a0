#pragma once

#include "cubit/watch_handle.h"

#include <functional>

// The live counts a settings page shows beside its sync entries: pending conflicts and
// activity-log rows not yet sent. Each count is delivered at once and after every change;
// the watches end with this object (or cancel()).
class SyncBacklogWatch {
public:
    // Starts the conflicts watch, then the activity-log watch, each on the store registered
    // now (none registered: no count). A store that cannot be watched throws; a watch started
    // before it stays open.
    void start(std::function<void(int)> onPendingConflicts, std::function<void(int)> onUnsyncedLogs);
    void cancel();

private:
    WatchHandle m_conflicts;
    WatchHandle m_logs;
};
