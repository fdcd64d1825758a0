/*
 * Stores rows of the conflicts table and reports the pending ones as a list, a count or a watched
 * count. A row leaves all three once resolve gives it another status.
 */
#include "db/repositories/conflicts_repository.h"

#include "db/app_database.h"

namespace {
// Shared by the single count and the watched one, so both count by the same rule.
const QString kCountSql = QStringLiteral("SELECT COUNT(*) AS n FROM conflicts WHERE status = ?");
}

ConflictsRepository::ConflictsRepository(AppDatabase& database)
    : m_db(database)
{
}

void ConflictsRepository::upsert(const ConflictsCompanion& conflict)
{
    m_db.insertOnConflictUpdate(m_db.conflicts(), conflict);
}

std::vector<Conflict> ConflictsRepository::getPending()
{
    auto& t = m_db.conflicts();
    return m_db.select(t).where(t.status().equals(kPending)).orderBy({t.createdAt().desc()}).get();
}

std::optional<Conflict> ConflictsRepository::findById(const QString& id)
{
    auto& t = m_db.conflicts();
    return m_db.select(t).where(t.id().equals(id)).getSingleOrNull();
}

void ConflictsRepository::resolve(const QString& id, const QString& status)
{
    auto& t = m_db.conflicts();
    // Only the status is set, so the other columns keep their values. An id with no row changes
    // nothing.
    ConflictsCompanion c;
    c.status = status;
    m_db.update(t, c, t.id().equals(id));
}

int ConflictsRepository::pendingCount()
{
    const auto rows = m_db.customSelect(kCountSql, {kPending});
    return rows.empty() ? 0 : static_cast<int>(rows.front().readInt(QStringLiteral("n")));
}

db::WatchSubscription ConflictsRepository::watchPendingCount(std::function<void(int)> onCount)
{
    // The table name in the third argument ties the watch to changes of conflicts; a query on
    // further tables would have to list them too.
    return m_db.watchCustom(kCountSql, {kPending}, {QStringLiteral("conflicts")},
                            [onCount](const std::vector<db::ResultRow>& rows) {
                                onCount(rows.empty() ? 0 : static_cast<int>(rows.front().readInt(QStringLiteral("n"))));
                            });
}
