#include "db/repositories/stock_internal_transfer_repository.h"
#include "db/repositories/sync_marks.h"
#include "db/record_reads.h"

#include "db/repositories/record_rows.h"

#include "db/app_database.h"
#include "db/tables/stock_internal_transfer_table.h"
#include "db/tables/warehouses_table.h"
#include "services/session_manager.h"

StockInternalTransferRepository::StockInternalTransferRepository(AppDatabase& database)
    : m_db(database)
{
}

StockInternalTransferModel StockInternalTransferRepository::fromRow(const StockInternalTransferData& r)
{
    StockInternalTransferModel m;
    m.id = r.id;
    m.fromWarehouseId = r.fromWarehouseId;
    m.toWarehouseId = r.toWarehouseId;
    m.createdBy = r.createdBy;
    m.remark = r.remark;
    m.transferDate = r.transferDate;
    m.totalQuantity = r.totalQuantity;
    m.totalItems = r.totalItems;
    record_rows::marksToModel(r, m);
    return m;
}

static StockInternalTransferCompanion fullCompanion(const StockInternalTransferModel& m)
{
    auto c = StockInternalTransferCompanion::insert(m.id, m.fromWarehouseId, m.toWarehouseId, m.createdBy, m.createdAt, m.updatedAt);
    c.remark = m.remark;
    c.transferDate = m.transferDate;
    c.totalQuantity = m.totalQuantity;
    c.totalItems = m.totalItems;
    c.isSynced = m.isSynced;
    c.version = m.version;
    c.hasConflict = m.hasConflict;
    c.deletedAt = m.deletedAt;
    return c;
}

void StockInternalTransferRepository::insertTransfer(const StockInternalTransferModel& m)
{
    m_db.insert(m_db.stockInternalTransfer(), fullCompanion(m));
}

void StockInternalTransferRepository::upsert(const StockInternalTransferModel& m)
{
    m_db.insertOnConflictUpdate(m_db.stockInternalTransfer(), fullCompanion(m));
}

std::optional<StockInternalTransferModel> StockInternalTransferRepository::getTransferById(const QString& id)
{
    auto& t = m_db.stockInternalTransfer();
    return record_reads::one(m_db.select(t).where(t.id().equals(id)), fromRow);
}

std::vector<StockInternalTransferModel> StockInternalTransferRepository::getTransfers(const std::optional<QDateTime>& end,
                                                                                     const std::optional<QDateTime>& start,
                                                                                     const std::optional<QString>& warehouseId)
{
    const auto companyId = SessionManager::getCompanyId();
    if (!companyId)
        return {};
    auto& t = m_db.stockInternalTransfer();
    auto& w = m_db.warehouses();
    db::Expr where = t.deletedAt().isNull() && w.companyId().equals(*companyId);
    if (start)
        where = where && t.transferDate().isBiggerOrEqual(*start);
    if (end)
        where = where && t.transferDate().isSmallerOrEqual(*end);
    if (warehouseId)
        where = where && (t.fromWarehouseId().equals(*warehouseId) || t.toWarehouseId().equals(*warehouseId));
    std::vector<StockInternalTransferModel> out;
    for (const auto& r : m_db.selectJoined(t)
                             .innerJoin(w, w.id().equalsColumn(t.fromWarehouseId()))
                             .where(where)
                             .orderBy({t.transferDate().desc()})
                             .get())
        out.push_back(fromRow(r.read(t)));
    return out;
}

void StockInternalTransferRepository::softDeleteTransfer(const QString& id)
{
    sync_marks::markDeleted(m_db, m_db.stockInternalTransfer(), m_db.stockInternalTransfer().id().equals(id));
}

void StockInternalTransferRepository::markTransferSynced(const QString& id)
{
    sync_marks::markSyncedNow(m_db, m_db.stockInternalTransfer(), m_db.stockInternalTransfer().id().equals(id));
}

void StockInternalTransferRepository::applySyncSuccess(const QString& id, qint64 version)
{
    sync_marks::applySyncSuccess<sync_marks::Stamp::Now>(m_db, m_db.stockInternalTransfer(), id, std::optional<qint64>(version));
}
