#include "repositories/party_group_repository.h"
#include "db/record_reads.h"

#include "repositories/record_rows.h"

#include "repositories/sync_marks.h"

#include "db/app_database.h"
#include "db/tables/party_groups_columns.h"
#include "session/session_manager.h"

PartyGroupRepository::PartyGroupRepository(AppDatabase& database)
    : m_db(database)
{
}

PartyGroupModel PartyGroupRepository::fromRow(const PartyGroup& r)
{
    return db::namedColumnsOf<PartyGroupModel>(r);
}

void PartyGroupRepository::insert(const PartyGroupModel& g)
{
    m_db.insert(m_db.partyGroups(), record_rows::newRecordRow<PartyGroupsCompanion>(g));
}

void PartyGroupRepository::upsert(const PartyGroupModel& g)
{
    auto& t = m_db.partyGroups();
    const QString id = g.id.value_or(QString());
    auto c = db::namedColumnsOf<PartyGroupsCompanion>(g);
    c.version = sync_marks::keptVersion(m_db, t, id, g.version);
    if (m_db.update(t, c, t.id().equals(id)) == 0)
        insert(g);
}

std::vector<PartyGroupModel> PartyGroupRepository::getAll(qint64 partyType)
{
    const auto companyId = SessionManager::getCompanyId();
    if (!companyId)
        return {};
    auto& t = m_db.partyGroups();
    return record_reads::all(m_db.select(t)
                                 .where(t.deletedAt().isNull() && t.type().equals(partyType) && t.companyId().equals(*companyId)),
                             fromRow);
}

std::optional<PartyGroupModel> PartyGroupRepository::getById(const QString& id)
{
    auto& t = m_db.partyGroups();
    return record_reads::one(m_db.select(t).where(t.id().equals(id) && t.deletedAt().isNull()), fromRow);
}

void PartyGroupRepository::markSynced(const QString& id)
{
    sync_marks::markSynced(m_db, m_db.partyGroups(), id);
}

void PartyGroupRepository::applySyncSuccess(const QString& id, std::optional<qint64> serverVersion)
{
    sync_marks::applySyncSuccess<sync_marks::Stamp::Keep>(m_db, m_db.partyGroups(), id, serverVersion);
}

void PartyGroupRepository::setConflictState(const QString& id, bool hasConflict)
{
    sync_marks::setConflictState<sync_marks::Stamp::Keep>(m_db, m_db.partyGroups(), id, hasConflict);
}
