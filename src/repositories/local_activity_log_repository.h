#pragma once

#include "db/database_engine.h"
#include "db/tables/local_activity_logs_table.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class AppDatabase;

// The device's activity log (`local_activity_logs`): one row per change a user made, of every
// company used on this device. Rows change only in `is_synced` and are never deleted. Database
// errors reach the caller.
class LocalActivityLogRepository {
public:
    explicit LocalActivityLogRepository(AppDatabase& database);
    virtual ~LocalActivityLogRepository() = default;

    void insert(const LocalActivityLogsCompanion& row);
    // Every row, newest performed_at first.
    std::vector<LocalActivityLog> getAll();
    // Rows not uploaded yet, oldest performed_at first.
    std::vector<LocalActivityLog> getUnsynced();
    // Sets is_synced on the rows with these ids; nothing for an empty list.
    void markSynced(const QStringList& ids);
    int unsyncedCount();
    // Whether any row was made by someone other than this user (a row without a user counts).
    bool hasRowsOfOtherUsers(const QString& userId);
    // The unsynced count now and after every change to the table.
    db::WatchSubscription watchUnsyncedCount(std::function<void(int)> onCount);

private:
    AppDatabase& m_db;
};
