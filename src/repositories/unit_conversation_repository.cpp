/*
 * Stores rows that pair a primary with a secondary unit and reads them back, either bare or joined
 * with the secondary unit. Every read here skips soft-deleted conversions, whereas the update in
 * upsertConversation matches by id alone. Writes copy the model's fields by name into a companion,
 * and an upsert that updates nothing hands the model on to insertConversation.
 */
#include "repositories/unit_conversation_repository.h"
#include "db/record_reads.h"
#include "repositories/sync_marks.h"

#include "db/app_database.h"
#include "repositories/unit_repository.h"
#include "db/tables/unit_conversations_columns.h"
#include "db/tables/units_table.h"

UnitConversationRepository::UnitConversationRepository(AppDatabase& database)
    : m_db(database)
{
}

UnitConversationModel UnitConversationRepository::fromRow(const UnitConversation& r)
{
    return db::namedColumnsOf<UnitConversationModel>(r);
}

void UnitConversationRepository::insertConversation(const UnitConversationModel& m)
{
    m_db.insert(m_db.unitConversations(), db::namedColumnsOf<UnitConversationsCompanion>(m), db::InsertMode::InsertOrReplace);
}

void UnitConversationRepository::upsertConversation(const UnitConversationModel& m)
{
    auto& t = m_db.unitConversations();
    auto c = db::namedColumnsOf<UnitConversationsCompanion>(m);
    c.id = {}; // the update finds the row by it
    // Zero updated rows means that no row, live or deleted, has the id, so the replacing insert
    // finds nothing under that id to overwrite.
    if (m_db.update(t, c, t.id().equals(m.id)) == 0)
        insertConversation(m);
}

std::optional<UnitConversationWithUnit> UnitConversationRepository::getConversationById(const QString& id)
{
    auto& t = m_db.unitConversations();
    auto& u = m_db.units();
    // The unit's deletion test sits in the join condition, so a conversion whose unit is deleted
    // still comes back with the unit's side null; the readOrNull check below then turns it into
    // none.
    const auto rows = m_db.selectJoined(t)
                          .leftJoin(u, u.id().equalsColumn(t.secondaryUnitId()) && u.deletedAt().isNull())
                          .where(t.id().equals(id) && t.deletedAt().isNull())
                          .get();
    if (rows.empty())
        return std::nullopt;
    const auto unit = rows.front().readOrNull(u);
    if (!unit)
        return std::nullopt;
    return UnitConversationWithUnit{fromRow(rows.front().read(t)), UnitRepository::fromRow(*unit)};
}

// The pair is directional: a row with primary A and secondary B is found for (A, B) but not for
// (B, A).
std::vector<UnitConversationModel> UnitConversationRepository::getConversationsForUnits(const QString& primaryUnitId,
                                                                                       const QString& secondaryUnitId)
{
    auto& t = m_db.unitConversations();
    return record_reads::all(m_db.select(t)
                                 .where(t.primaryUnitId().equals(primaryUnitId) && t.secondaryUnitId().equals(secondaryUnitId)
                                        && t.deletedAt().isNull()), fromRow);
}

std::vector<UnitConversationModel> UnitConversationRepository::getConversationsWherePrimary(const QString& unitId)
{
    auto& t = m_db.unitConversations();
    return record_reads::all(m_db.select(t).where(t.primaryUnitId().equals(unitId) && t.deletedAt().isNull()), fromRow);
}

void UnitConversationRepository::markConversationSynced(const QString& id)
{
    sync_marks::markSynced(m_db, m_db.unitConversations(), id);
}
