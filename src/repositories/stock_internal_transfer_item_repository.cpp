/*
 * Stores the lines of internal stock transfers, working mostly on all lines of one transfer at a
 * time. Deleting only marks the lines, so they remain in the table for a later sync, and
 * sync_marks does the marking for both deletion and sync.
 */
#include "repositories/stock_internal_transfer_item_repository.h"
#include "repositories/sync_marks.h"
#include "db/record_reads.h"

#include "db/app_database.h"
#include "db/tables/stock_internal_transfer_item_columns.h"

StockInternalTransferItemRepository::StockInternalTransferItemRepository(AppDatabase& database)
    : m_db(database)
{
}

StockInternalTransferItemModel StockInternalTransferItemRepository::fromRow(const StockInternalTransferItemData& r)
{
    return db::namedColumnsOf<StockInternalTransferItemModel>(r);
}

static StockInternalTransferItemCompanion lineCompanion(const StockInternalTransferItemModel& m)
{
    return db::namedColumnsOf<StockInternalTransferItemCompanion>(m);
}

void StockInternalTransferItemRepository::insertTransferItem(const StockInternalTransferItemModel& m)
{
    // A plain insert, for a line whose id is not in the table yet; upsert is the one that accepts
    // an existing id.
    m_db.insert(m_db.stockInternalTransferItem(), lineCompanion(m));
}

void StockInternalTransferItemRepository::upsert(const StockInternalTransferItemModel& m)
{
    m_db.insertOnConflictUpdate(m_db.stockInternalTransferItem(), lineCompanion(m));
}

std::vector<StockInternalTransferItemModel> StockInternalTransferItemRepository::getItemsByTransfer(const QString& transferId)
{
    auto& t = m_db.stockInternalTransferItem();
    return record_reads::all(m_db.select(t).where(t.stockInternalTransferId().equals(transferId) && t.deletedAt().isNull()),
                             fromRow);
}

void StockInternalTransferItemRepository::softDeleteStockInternalTransferItem(const QString& transferId)
{
    auto& t = m_db.stockInternalTransferItem();
    sync_marks::markDeleted(m_db, t, t.stockInternalTransferId().equals(transferId));
}

void StockInternalTransferItemRepository::markItemsSyncedByTransferId(const QString& transferId)
{
    auto& t = m_db.stockInternalTransferItem();
    // There is no test on deletedAt, so lines that were soft-deleted earlier are marked synced
    // together with the live ones.
    sync_marks::markSyncedNow(m_db, t, t.stockInternalTransferId().equals(transferId));
}
