/*
 * Keeps the states table in the local database, with reads that leave out soft-deleted rows.
 * Saving the server's copy tries an update first and falls back to a plain insert, and the name
 * look-up goes through the read by id.
 */
#include "repositories/state_repository.h"
#include "db/record_reads.h"

#include "db/app_database.h"
#include "repositories/record_rows.h"
#include "db/tables/states_columns.h"

namespace {

StateModel toModel(const State& row)
{
    return db::namedColumnsOf<StateModel>(row);
}

} // namespace

StateRepository::StateRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

void StateRepository::insert(const StateModel& state)
{
    m_db->insert(m_db->states(), record_rows::changeSetOf<StatesCompanion>(state));
}

void StateRepository::upsert(const StateModel& state)
{
    auto& t = m_db->states();
    auto c = db::namedColumnsOf<StatesCompanion>(state);
    // Set on the update's columns alone; the insert below builds its own set from the model.
    c.isSynced = true;
    if (m_db->update(t, c, t.id().equals(state.id.value_or(QString()))) == 0)
        insert(state);
}

std::optional<StateModel> StateRepository::getById(const QString& id)
{
    auto& t = m_db->states();
    return record_reads::one(m_db->select(t).where(t.id().equals(id) && t.deletedAt().isNull()), toModel);
}

QString StateRepository::fetchStateName(const QString& id)
{
    if (id.isEmpty())
        return {};
    auto state = getById(id);
    // A soft-deleted state also gives an empty name, because getById does not find it.
    return state ? state->name : QString();
}

std::vector<StateModel> StateRepository::getAll()
{
    auto& t = m_db->states();
    return record_reads::all(m_db->select(t).where(t.deletedAt().isNull()), toModel);
}
