#include "repositories/sale_item_batch_repository.h"
#include "db/record_reads.h"

#include "repositories/document_batch_rows.h"
#include "repositories/transaction_repository_support.h"
#include "db/bulk_insert.h"
#include "db/tables/sale_item_batches_columns.h"

#include <algorithm>
#include <map>
#include <tuple>

using namespace txn_support;

namespace {

// The change set of a pick; the optional copies only when the model has them.
SaleItemBatchesCompanion rowOf(const SaleItemBatchModel& m)
{
    SaleItemBatchesCompanion c;
    document_batch_rows::toCompanion(m, c);
    return c;
}

}  // namespace

SaleItemBatchRepository::SaleItemBatchRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

SaleItemBatchModel SaleItemBatchRepository::toModel(const SaleItemBatche& r)
{
    SaleItemBatchModel m;
    document_batch_rows::toModel(r, m);
    return m;
}

std::vector<SaleItemBatchModel> SaleItemBatchRepository::getBatchesForSale(const QString& saleId)
{
    auto& b = m_db->saleItemBatches();
    // Read in the order of the document's index, then put in the order of item name and batch
    // number (see sortByItemAndBatch).
    auto rows = record_reads::all(m_db->select(b).where(b.saleId().equals(saleId) && b.deletedAt().isNull()), toModel);
    document_batch_rows::sortByItemAndBatch(rows);
    return rows;
}

std::optional<QString> SaleItemBatchRepository::storedId(const SaleItemBatchModel& m)
{
    auto& b = m_db->saleItemBatches();
    const auto rows = m_db->select(b)
                          .where(b.saleId().equals(m.saleId) && b.saleItemId().equals(m.saleItemId) && b.batchId().equals(m.batchId))
                          .orderBy({b.createdAt().asc()})
                          .limit(1)
                          .get();
    return rows.empty() ? std::nullopt : std::optional(rows.front().id);
}

void SaleItemBatchRepository::insertSaleItemBatches(const std::vector<SaleItemBatchModel>& models, bool freshSale)
{
    // A pick already stored for the same line and batch is written over (the oldest such row, as
    // storedId finds it); the others go in together.
    document_batch_rows::writeRows(
        *m_db, m_db->saleItemBatches(), models, [](const SaleItemBatchModel& m) { return m.saleId; },
        [](const SaleItemBatchModel& m) { return std::make_tuple(m.saleId, m.saleItemId, m.batchId); },
        [](const SaleItemBatchesTable& b) { return b.saleId(); },
        [](const SaleItemBatche& r) { return std::make_tuple(r.saleId, r.saleItemId, r.batchId); }, [] { return newUuid(); }, freshSale);
}

void SaleItemBatchRepository::upsert(const SaleItemBatchModel& model)
{
    auto& b = m_db->saleItemBatches();
    const auto id = storedId(model);
    if (!id) {
        insertSaleItemBatches({model});
        return;
    }
    SaleItemBatchesCompanion c = rowOf(model);
    c.createdAt = db::Value<QDateTime>();
    c.itemUnit = model.itemUnit.isEmpty() ? std::nullopt : std::optional<QString>(model.itemUnit);
    c.updatedAt = now();
    m_db->update(b, c, b.id().equals(*id));
}

void SaleItemBatchRepository::softDeleteBatchesForSale(const QString& saleId)
{
    auto& b = m_db->saleItemBatches();
    const QDateTime at = now();
    SaleItemBatchesCompanion c;
    c.deletedAt = std::optional<QDateTime>(at);
    c.updatedAt = at;
    m_db->update(b, c, b.saleId().equals(saleId) && b.deletedAt().isNull());
}
