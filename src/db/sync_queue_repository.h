#pragma once

#include "db/sql_value.h"
#include "db/tables/sync_queue_table.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <vector>

class AppDatabase;

// The sync queue (`sync_queue`): bodies that could not be sent yet, replayed in insertion order.
// Rows are queued and deleted, never changed. Each row keeps the id of the record its body carries
// (`record_id`, indexed), so that the bodies of one record are found without reading every payload. Database errors reach the caller as db::DatabaseException.
class SyncQueueRepository {
public:
    // The id of the record a queued body of `type` carries (none when the body names none): the
    // sync types' id paths decide where it sits.
    using CarriedId = std::function<std::optional<QString>(const nlohmann::ordered_json& body, const QString& type)>;

    SyncQueueRepository(AppDatabase& database, CarriedId carriedId);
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
    // The same rows with their bodies left out (an empty payload): a long queue's heads, for a
    // replay that reads each body as it comes to it.
    std::vector<SyncQueueData> getAllWithoutBodies();
    // The row `id`, if it is still queued.
    std::optional<SyncQueueData> getById(const QString& id);
    // The rows of one type, in queue order.
    std::vector<SyncQueueData> getByType(const QString& type);
    void deleteSyncQueue(const QString& id);

    // A row queued before the queue kept record ids: its id, type and body text.
    struct RowWithoutRecordId {
        QString id;
        QString type;
        QString payload;
    };
    std::vector<RowWithoutRecordId> rowsWithoutRecordId();
    void setRecordId(const QString& id, const QString& recordId);
    // The rows of `types` carrying the record `recordId`, in queue order; with `beforeRowId`, only
    // those queued before that row.
    std::vector<SyncQueueData> rowsOfRecord(const QStringList& types, const QString& recordId, const QString& beforeRowId = {});
    // The rows of `type` carrying any record of `recordIds` (a JSON array of ids, each once), in
    // queue order.
    std::vector<SyncQueueData> rowsOfRecords(const QString& type, const QString& recordIds);
    // Gives the row `id` a new body text (its record's version raised above replaced bodies').
    void setPayload(const QString& id, const QString& payload);
    // Deletes the queued "cheque" rows whose body's cheque.id is `chequeId`, so that only the
    // newest body of a cheque waits. Rows that do not decode are skipped; never fails on a bad row.
    void deleteChequeQueueEntries(const QString& chequeId);

    // True when a queued row of `type` carries the record `id` (as the CarriedId reader finds it). Pulls call it before overwriting a local
    // record: a record with a queued body keeps its local copy until the queue delivers it.
    bool hasUnsentChanges(const QString& type, const QString& id);
    // The same over several types (for example {"item", "item_delete"}).
    bool hasUnsentChanges(const QStringList& types, const QString& id);

private:
    // The rows a statement over the queue selects, as records.
    std::vector<SyncQueueData> queuedRows(const QString& sql, const std::vector<db::SqlValue>& args = {});

    AppDatabase& m_db;
    CarriedId m_carriedId;
};
