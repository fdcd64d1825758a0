#pragma once

#include "db/tables/sync_queue_table.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class AppDatabase;

// The sync queue (`sync_queue`): bodies that could not be sent yet, replayed in insertion order.
// Rows are queued and deleted, never changed. Each row keeps the id of the record its body carries
// (`record_id`, indexed), so that the bodies of one record are found without reading every payload. Database errors reach the caller as db::DatabaseException.
class SyncQueueRepository {
public:
    explicit SyncQueueRepository(AppDatabase& database);
    virtual ~SyncQueueRepository() = default;

    // Inserts one row; `payload` is the JSON text of the body as it was (or would have been) posted,
    // `recordId` the id of the record it carries (empty for a body that names none; none: the
    // outbox works it out at its next look-up).
    void insertSyncQueue(const QString& id, const QString& payload, const QString& type,
                         const std::optional<QString>& recordId = std::nullopt);
    // The row insertSyncQueue writes.
    static SyncQueueCompanion rowOf(const QString& id, const QString& payload, const QString& type,
                                    const std::optional<QString>& recordId = std::nullopt);
    // Such rows, in their order, many to a statement: the rows of an insertSyncQueue each. Call
    // inside the transaction that writes their records (a failing row fails it).
    void insertSyncQueueRows(const std::vector<SyncQueueCompanion>& rows);
    // Every row, in the order the rows were queued.
    std::vector<SyncQueueData> getAll();
    // The row `id`, if it is still queued.
    std::optional<SyncQueueData> getById(const QString& id);
    // The rows of one type, in queue order.
    std::vector<SyncQueueData> getByType(const QString& type);
    void deleteSyncQueue(const QString& id);
    // Deletes the queued "cheque" rows whose body's cheque.id is `chequeId`, so that only the
    // newest body of a cheque waits. Rows that do not decode are skipped; never fails on a bad row.
    void deleteChequeQueueEntries(const QString& chequeId);

    // True when a queued row of `type` carries the record `id` (found where the type's registered
    // id path says, else under "<type>.id" or "id"). Pulls call it before overwriting a local
    // record: a record with a queued body keeps its local copy until the queue delivers it.
    bool hasUnsentChanges(const QString& type, const QString& id);
    // The same over several types (for example {"item", "item_delete"}).
    bool hasUnsentChanges(const QStringList& types, const QString& id);

private:
    AppDatabase& m_db;
};
