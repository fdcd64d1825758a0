/*
 * Keeps the local activity log and tracks which entries still have to be synced. Entries are
 * inserted, read back through getUnsynced and flagged by markSynced, which lowers the count that
 * unsyncedCount and watchUnsyncedCount take from one shared statement.
 */
#include "repositories/local_activity_log_repository.h"
#include "db/record_reads.h"

#include "db/app_database.h"

namespace {
const QString kUnsyncedCountSql = QStringLiteral("SELECT COUNT(*) AS n FROM local_activity_logs WHERE is_synced = 0");
}

LocalActivityLogRepository::LocalActivityLogRepository(AppDatabase& database)
    : m_db(database)
{
}

void LocalActivityLogRepository::insert(const LocalActivityLogsCompanion& row)
{
    m_db.insert(m_db.localActivityLogs(), row);
}

std::vector<LocalActivityLog> LocalActivityLogRepository::getAll()
{
    auto& t = m_db.localActivityLogs();
    return m_db.select(t).orderBy({t.performedAt().desc()}).get();
}

std::vector<LocalActivityLog> LocalActivityLogRepository::getUnsynced()
{
    auto& t = m_db.localActivityLogs();
    // Oldest first, the reverse of getAll, so entries come in the order they were performed.
    return m_db.select(t).where(t.isSynced().equals(false)).orderBy({t.performedAt().asc()}).get();
}

void LocalActivityLogRepository::markSynced(const QStringList& ids)
{
    if (ids.isEmpty())
        return;
    auto& t = m_db.localActivityLogs();
    LocalActivityLogsCompanion c;
    // The only column set, so the update leaves the rest of the entry alone. The ids are flagged
    // all together or not at all, and an unknown id changes nothing.
    c.isSynced = true;
    m_db.transaction([&] {
        for (const auto& id : ids)
            m_db.update(t, c, t.id().equals(id));
    });
}

int LocalActivityLogRepository::unsyncedCount()
{
    return static_cast<int>(record_reads::countOf(m_db.customSelect(kUnsyncedCountSql)));
}

bool LocalActivityLogRepository::hasRowsOfOtherUsers(const QString& userId)
{
    // The NULL test is needed because in SQL `NULL != ?` is not true; without it, entries that
    // have no user would be missed.
    const auto rows = m_db.customSelect(
        QStringLiteral("SELECT COUNT(*) AS n FROM \"local_activity_logs\" WHERE \"user_id\" IS NULL OR \"user_id\" != ?"), {userId});
    return !rows.empty() && rows.front().readInt(QStringLiteral("n")) > 0;
}

db::WatchSubscription LocalActivityLogRepository::watchUnsyncedCount(std::function<void(int)> onCount)
{
    // The table is named beside the raw SQL to tell the watch which table the count depends on.
    return record_reads::watchCount(m_db, kUnsyncedCountSql, {}, {QStringLiteral("local_activity_logs")},
                                    [onCount](qint64 n) { onCount(static_cast<int>(n)); });
}
