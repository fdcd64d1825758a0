#include "db/repositories/stock_internal_transfer_item_repository.h"
#include "db/repositories/sync_marks.h"
#include "db/record_reads.h"

#include "db/repositories/record_rows.h"

#include "db/app_database.h"
#include "db/tables/stock_internal_transfer_item_table.h"

StockInternalTransferItemRepository::StockInternalTransferItemRepository(AppDatabase& database)
    : m_db(database)
{
}

StockInternalTransferItemModel StockInternalTransferItemRepository::fromRow(const StockInternalTransferItemData& r)
{
    StockInternalTransferItemModel m;
    m.id = r.id;
    m.stockInternalTransferId = r.stockInternalTransferId;
    m.itemId = r.itemId;
    m.quantity = r.quantity;
    m.remark = r.remark;
    m.unit = r.unit;
    record_rows::marksToModel(r, m);
    return m;
}

static StockInternalTransferItemCompanion lineCompanion(const StockInternalTransferItemModel& m)
{
    auto c = StockInternalTransferItemCompanion::insert(m.id, m.stockInternalTransferId, m.itemId, m.quantity, m.createdAt,
                                                        m.updatedAt);
    c.remark = m.remark;
    c.unit = m.unit;
    c.isSynced = m.isSynced;
    c.deletedAt = m.deletedAt;
    return c;
}

void StockInternalTransferItemRepository::insertTransferItem(const StockInternalTransferItemModel& m)
{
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
    sync_marks::markSyncedNow(m_db, t, t.stockInternalTransferId().equals(transferId));
}
