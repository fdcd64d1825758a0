#include "db/conflicts_repository.h"
#include "db/record_reads.h"

#include "db/app_database.h"

namespace {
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
    ConflictsCompanion c;
    c.status = status;
    m_db.update(t, c, t.id().equals(id));
}

int ConflictsRepository::pendingCount()
{
    return static_cast<int>(record_reads::countOf(m_db.customSelect(kCountSql, {kPending})));
}

db::WatchSubscription ConflictsRepository::watchPendingCount(std::function<void(int)> onCount)
{
    return record_reads::watchCount(m_db, kCountSql, {kPending}, {QStringLiteral("conflicts")},
                                    [onCount](qint64 n) { onCount(static_cast<int>(n)); });
}
