/*
 * Keeps the batches of purchase lines, recognising a row by purchase, line and batch rather than
 * by the model's own id. A single upsert asks storedId for the row and overwrites it, or hands the
 * model to the list insert, which does the same matching for many rows at once. Deletion only
 * stamps rows, so they stay in the table and are still matched by later writes.
 */
#include "repositories/purchase_item_batch_repository.h"
#include "db/record_reads.h"

#include "repositories/document_batch_rows.h"
#include "repositories/transaction_repository_support.h"
#include "db/tables/purchase_item_batches_columns.h"

using namespace txn_support;

PurchaseItemBatchRepository::PurchaseItemBatchRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

PurchaseItemBatchesCompanion PurchaseItemBatchRepository::toCompanion(const PurchaseItemBatchModel& m)
{
    PurchaseItemBatchesCompanion c;
    document_batch_rows::toCompanion(m, c);
    return c;
}

PurchaseItemBatchModel PurchaseItemBatchRepository::toModel(const PurchaseItemBatche& r)
{
    PurchaseItemBatchModel m;
    document_batch_rows::toModel(r, m);
    return m;
}

std::vector<PurchaseItemBatchModel> PurchaseItemBatchRepository::getBatchesForPurchase(const QString& purchaseId)
{
    auto& b = m_db->purchaseItemBatches();
    // Read in the order of the document's index, then put in the order of item name and batch
    // number (see sortByItemAndBatch).
    auto rows = record_reads::all(m_db->select(b).where(b.purchaseId().equals(purchaseId) && b.deletedAt().isNull()), toModel);
    document_batch_rows::sortByItemAndBatch(rows);
    return rows;
}

std::optional<QString> PurchaseItemBatchRepository::storedId(const PurchaseItemBatchModel& m)
{
    auto& b = m_db->purchaseItemBatches();
    // Deleted rows are not filtered out: a soft-deleted row still holds its key and is written
    // over instead of gaining a twin. Where several rows match, the oldest is taken.
    const auto rows = m_db->select(b)
                          .where(b.purchaseId().equals(m.purchaseId) && b.purchaseItemId().equals(m.purchaseItemId)
                                 && b.batchId().equals(m.batchId))
                          .orderBy({b.createdAt().asc()})
                          .limit(1)
                          .get();
    return rows.empty() ? std::nullopt : std::optional(rows.front().id);
}

// The key is built twice, from the model and from the stored row. Both tuples must list the same
// fields in the same order, or a stored row goes unrecognised and a second one is added.
void PurchaseItemBatchRepository::insertPurchaseItemBatches(const std::vector<PurchaseItemBatchModel>& models, bool freshPurchase)
{
    // A row already stored for the same line and batch is written over (the oldest such row, as
    // storedId finds it); the others go in together.
    document_batch_rows::writeRows(
        *m_db, m_db->purchaseItemBatches(), models, [](const PurchaseItemBatchModel& m) { return m.purchaseId; },
        [](const PurchaseItemBatchModel& m) { return std::make_tuple(m.purchaseId, m.purchaseItemId, m.batchId); },
        [](const PurchaseItemBatchesTable& b) { return b.purchaseId(); },
        [](const PurchaseItemBatche& r) { return std::make_tuple(r.purchaseId, r.purchaseItemId, r.batchId); }, [] { return newUuid(); },
        freshPurchase);
}

void PurchaseItemBatchRepository::upsert(const PurchaseItemBatchModel& model)
{
    auto& b = m_db->purchaseItemBatches();
    const auto id = storedId(model);
    if (!id) {
        insertPurchaseItemBatches({model});
        return;
    }
    PurchaseItemBatchesCompanion c = toCompanion(model);
    // Left unset so the row keeps its first creation time, which storedId also sorts by.
    c.createdAt = db::Value<QDateTime>();
    c.updatedAt = now();
    m_db->update(b, c, b.id().equals(*id));
}

void PurchaseItemBatchRepository::softDeleteBatchesForPurchase(const QString& purchaseId)
{
    auto& b = m_db->purchaseItemBatches();
    const QDateTime at = now();
    PurchaseItemBatchesCompanion c;
    c.deletedAt = std::optional<QDateTime>(at);
    c.updatedAt = at;
    // Rows deleted earlier are skipped and keep their original deletion time.
    m_db->update(b, c, b.purchaseId().equals(purchaseId) && b.deletedAt().isNull());
}
