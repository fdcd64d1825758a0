/*
 * Keeps the units and answers which of them a stock adjustment can use, given a conversion or a
 * single unit. Those answers are cached in memory under the id asked for, and a table watch set up
 * in the constructor empties the cache when units or conversions change. The other reads go to the
 * database each time. Local inserts leave a row unsynced, and the sync state is then moved on by
 * the marking methods and by stageUnitSync, which prepares a unit's versioned payload.
 */
#include "repositories/unit_repository.h"
#include "db/record_reads.h"

#include "repositories/record_rows.h"

#include "repositories/sync_marks.h"
#include "sync/sync_conflict_support.h"
#include "sync/versioned_staging.h"

#include "db/app_database.h"
#include "repositories/unit_conversation_repository.h"
#include "db/tables/units_columns.h"

UnitRepository::UnitRepository(AppDatabase& database)
    : m_db(database)
{
    // Both tables are watched because a cached list depends on the conversion row as well as on
    // the units it names. The map and its order list are cleared together, since eviction relies
    // on them holding the same keys.
    m_invalidation = m_db.watchTables({QStringLiteral("units"), QStringLiteral("unit_conversations")}, [this] {
        m_cache.clear();
        m_cacheOrder.clear();
    });
}

db::WatchSubscription UnitRepository::watchChanges(std::function<void()> changed)
{
    return m_db.watchTables({QStringLiteral("units")}, std::move(changed));
}

UnitModel UnitRepository::fromRow(const Unit& r)
{
    return db::namedColumnsOf<UnitModel>(r);
}

void UnitRepository::insertUnit(const UnitModel& m)
{
    auto c = record_rows::newRecordRow<UnitsCompanion>(m);
    c.isSynced = false;
    m_db.insert(m_db.units(), c);
}

void UnitRepository::upsertUnit(const UnitModel& m)
{
    auto& t = m_db.units();
    const QString id = m.id.value_or(QString());
    auto c = db::namedColumnsOf<UnitsCompanion>(m);
    c.version = sync_marks::keptVersion(m_db, t, id, m.version);
    // Holds for an updated row only: when no row matches, insertUnit builds its own companion and
    // stores the unit as unsynced.
    c.isSynced = true;
    if (m_db.update(t, c, t.id().equals(id)) == 0)
        insertUnit(m);
}

std::optional<UnitModel> UnitRepository::getUnitById(const QString& id)
{
    auto& t = m_db.units();
    return record_reads::one(m_db.select(t).where(t.id().equals(id) && t.deletedAt().isNull()), fromRow);
}

std::vector<UnitModel> UnitRepository::getUnitsByCompany(const QString& companyId)
{
    auto& t = m_db.units();
    std::vector<UnitModel> out;
    for (const auto& r : m_db.select(t).where(t.companyId().equals(companyId) && t.deletedAt().isNull()).get()) {
        UnitModel m = fromRow(r);
        // The models of this list report false whatever the row stores, so the stored flag can't
        // be read from them.
        m.isSynced = false;
        out.push_back(std::move(m));
    }
    return out;
}

// A non-empty conversion id wins and the unit id is then not tried, even if the conversion isn't
// found. The primary unit comes before the secondary. A deleted primary leaves just the secondary,
// but a deleted secondary gives an empty list, because getConversationById then returns none. With
// conversion id "" and unit id "u1" the key is "u1" and the list holds that one unit.
std::vector<UnitModel> UnitRepository::getUnitsForStockAdjustment(const std::optional<QString>& conversionId,
                                                                  UnitConversationRepository& conversations,
                                                                  const std::optional<QString>& unitId)
{
    const bool hasConversion = conversionId && !conversionId->isEmpty();
    const QString key = hasConversion ? *conversionId : unitId.value_or(QString());
    if (const auto it = m_cache.constFind(key); it != m_cache.constEnd())
        return *it;
    std::vector<UnitModel> units;
    if (hasConversion) {
        if (const auto conversion = conversations.getConversationById(*conversionId)) {
            if (auto primary = getUnitById(conversion->conversation.primaryUnitId))
                units.push_back(*primary);
            if (auto secondary = getUnitById(conversion->conversation.secondaryUnitId))
                units.push_back(*secondary);
        }
    } else if (unitId && !unitId->isEmpty()) {
        if (auto unit = getUnitById(*unitId))
            units.push_back(*unit);
    }
    // Empty results are cached too, so an unknown id is not queried again until a watched change.
    // Hits don't move a key in the order list, so the entry dropped beyond the limit is the oldest
    // inserted, not the least recently used.
    if (!key.isEmpty()) {
        m_cache.insert(key, units);
        m_cacheOrder.append(key);
        if (m_cacheOrder.size() > kCacheLimit)
            m_cache.remove(m_cacheOrder.takeFirst());
    }
    return units;
}

void UnitRepository::markUnitSynced(const QString& id)
{
    sync_marks::markSynced(m_db, m_db.units(), id);
}

void UnitRepository::applySyncSuccess(const QString& id, std::optional<qint64> serverVersion)
{
    sync_marks::applySyncSuccess<sync_marks::Stamp::Keep>(m_db, m_db.units(), id, serverVersion);
}

void UnitRepository::setConflictState(const QString& id, bool hasConflict)
{
    sync_marks::setConflictState<sync_marks::Stamp::Keep>(m_db, m_db.units(), id, hasConflict);
}

StagedRecord UnitRepository::stageUnitSync(UnitModel record)
{
    return stageVersionedRecord(this, SyncConflictSupport::versionedPayload(QStringLiteral("unit"), record.toJson()),
                                QStringLiteral("/units/sync"), QStringLiteral("unit"), record.id.value_or(QString()),
                                QStringLiteral("[Unit] UnitRepository stageUnitSync"));
}
