#pragma once

#include "sync/sync_outbox.h"

#include "db/database_engine.h"
#include "models/unit_model.h"

#include <QHash>
#include <QStringList>

#include <QCoro/QCoroTask>
#include <functional>
#include <optional>
#include <vector>

class AppDatabase;
class UnitConversationRepository;
struct Unit;

// The `units` table, with a cache of the unit lists offered for an item (by conversion id, else
// unit id; at most 500 keys, oldest dropped first). The cache is emptied after every committed
// change of `units` or `unit_conversations`, so a changed unit or conversion is read again.
class UnitRepository {
public:
    static constexpr int kCacheLimit = 500;

    explicit UnitRepository(AppDatabase& database);

    static UnitModel fromRow(const Unit& row);

    // Inserted not synced; an id left out gets a new UUID.
    void insertUnit(const UnitModel& unit);
    // Update by id keeping the larger version, stored synced; else insert.
    void upsertUnit(const UnitModel& unit);
    std::optional<UnitModel> getUnitById(const QString& id);
    // The company's live units; isSynced always reads false.
    std::vector<UnitModel> getUnitsByCompany(const QString& companyId);
    // The conversion's primary and secondary units, else the item's unit, else nothing.
    std::vector<UnitModel> getUnitsForStockAdjustment(const std::optional<QString>& conversionId,
                                                      UnitConversationRepository& conversations,
                                                      const std::optional<QString>& unitId);
    int cacheSize() const { return int(m_cache.size()); }
    // Calls `changed` after every committed change of `units` (an edit here, a pull) until the
    // subscription ends.
    db::WatchSubscription watchChanges(std::function<void()> changed);

    void markUnitSynced(const QString& id);
    void applySyncSuccess(const QString& id, std::optional<qint64> serverVersion);
    void setConflictState(const QString& id, bool hasConflict);
    // Call inside the transaction that writes the unit: queues it with its next version for
    // "/units/sync" and returns the send to run after the commit (SyncOutbox::sendStaged). Throws on
    // database failures.
    StagedRecord stageUnitSync(UnitModel unit);

private:
    AppDatabase& m_db;
    QHash<QString, std::vector<UnitModel>> m_cache;
    QStringList m_cacheOrder;
    db::WatchSubscription m_invalidation;
};
