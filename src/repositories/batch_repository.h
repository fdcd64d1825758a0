#pragma once

#include "sync/sync_outbox.h"

#include "models/batch_model.h"

#include <QDateTime>

#include <QCoro/QCoroTask>
#include <optional>
#include <vector>

class AppDatabase;
struct Batch;

// What saveAllForItem stored, and the batches it soft-deleted: the caller stages their deletions
// in the same transaction (stageDeletions) and sends them after the commit.
struct BatchSaveResult {
    std::vector<BatchModel> stored;
    std::vector<QString> deletedIds;
    QDateTime deletedAt;
};

// The `batches` table (no version or conflict columns). Database errors reach the caller.
class BatchRepository {
public:
    explicit BatchRepository(AppDatabase& database);

    static BatchModel fromRow(const Batch& row);

    // Missing time stamps become now.
    void insert(const BatchModel& batch);
    // insert of each, in their order, in one transaction (nested in the caller's): the rows go
    // in together.
    void insertAll(const std::vector<BatchModel>& batches);
    // By id whatever its deleted_at: rewrites every column but id and created_at (updated_at now),
    // else inserts.
    void upsert(const BatchModel& batch);
    std::optional<BatchModel> getById(const QString& id);
    // The live batches of those ids in one read, each once, in the order of their first id;
    // unknown and deleted ones are left out.
    std::vector<BatchModel> getByIds(const std::vector<QString>& ids);
    // Live batches of the item, newest first.
    std::vector<BatchModel> getByItemId(const QString& itemId);
    // Takes each entry's quantity out of its batch, all or nothing in one transaction; false (and
    // nothing changed) when a batch is missing, deleted or short of what its entries take together
    // (batch_rule, to the thousandth). With `after`, that gets the
    // batches as they then stand, as getByIds of the entries' batch ids would read them back.
    bool reduceBatchQuantities(const std::vector<BatchModel>& entries, std::vector<BatchModel>* after = nullptr);
    // Gives the quantities back in one transaction; missing batches are passed over. Returns the
    // batches moved as they now stand (see adjustQuantities).
    std::vector<BatchModel> increaseBatchQuantities(const std::vector<BatchModel>& entries);
    // Adds a signed amount to one live batch and marks it not synced (unless `markUnsynced` is
    // false: a document's change, whose body carries the batch as it then stands).
    void adjustQuantity(const QString& batchId, double amount, bool markUnsynced = true);
    // adjustQuantity for each (batch, signed amount) in order, with one read of the batches and
    // one write of each: a batch named twice takes both amounts in their order; missing and deleted
    // batches are passed over. Returns the batches moved as they now stand, as getByIds of the
    // moves' batch ids would read them back.
    std::vector<BatchModel> adjustQuantities(const std::vector<std::pair<QString, double>>& moves, bool markUnsynced = true);
    // Makes the list the item's live batches: others are soft-deleted, new ones inserted, known
    // ones upserted. Opens no transaction and sends nothing.
    BatchSaveResult saveAllForItem(const QString& itemId, const std::vector<BatchModel>& batches);
    void softDelete(const QString& batchId, const QDateTime& at);
    void markBatchSynced(const QString& id);
    // Inside the transaction that soft-deletes: queue the deletion(s) for "/batches/sync-delete"
    // ("batch_delete") and return the sends to run after the commit (SyncOutbox::sendAll). Throw on
    // database failures.
    StagedRecord stageBatchDeleteSync(const QString& batchId, const QDateTime& deletedAt);
    std::vector<StagedRecord> stageDeletions(const BatchSaveResult& saved);

private:
    AppDatabase& m_db;
};
