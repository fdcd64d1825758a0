/*
 * Stores the headers of internal stock transfers and lists them for the company of the session.
 * The list takes its company from the source warehouse through a join, while the other methods
 * work by transfer id and do not look at the session. Deleting and syncing only change marks on
 * the row, through sync_marks.
 */
#include "repositories/stock_internal_transfer_repository.h"
#include "repositories/sync_marks.h"
#include "db/record_reads.h"

#include "db/app_database.h"
#include "db/tables/stock_internal_transfer_columns.h"
#include "db/tables/warehouses_table.h"
#include "session/session_manager.h"

StockInternalTransferRepository::StockInternalTransferRepository(AppDatabase& database)
    : m_db(database)
{
}

StockInternalTransferModel StockInternalTransferRepository::fromRow(const StockInternalTransferData& r)
{
    return db::namedColumnsOf<StockInternalTransferModel>(r);
}

static StockInternalTransferCompanion fullCompanion(const StockInternalTransferModel& m)
{
    return db::namedColumnsOf<StockInternalTransferCompanion>(m);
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

// The end of the period comes before the start. Both have the same type, so swapped arguments
// compile and simply select the wrong rows.
std::vector<StockInternalTransferModel> StockInternalTransferRepository::getTransfers(const std::optional<QDateTime>& end,
                                                                                     const std::optional<QDateTime>& start,
                                                                                     const std::optional<QString>& warehouseId)
{
    const auto companyId = SessionManager::getCompanyId();
    if (!companyId)
        return {};
    auto& t = m_db.stockInternalTransfer();
    auto& w = m_db.warehouses();
    // The base condition that holds for each listing; the filters below can only narrow it.
    db::Expr where = t.deletedAt().isNull() && w.companyId().equals(*companyId);
    if (start)
        where = where && t.transferDate().isBiggerOrEqual(*start);
    // The bound is a moment, not a day: with an end of 31 March 00:00, a transfer dated 31 March
    // 10:00 is left out.
    if (end)
        where = where && t.transferDate().isSmallerOrEqual(*end);
    // The warehouse may be at either end, but the company test still applies to the source. A
    // transfer into this warehouse from another company's warehouse is not listed.
    if (warehouseId)
        where = where && (t.fromWarehouseId().equals(*warehouseId) || t.toWarehouseId().equals(*warehouseId));
    std::vector<StockInternalTransferModel> out;
    // The inner join drops a transfer whose source warehouse has no row. Only the transfer's
    // columns are read back; the warehouse serves the condition alone.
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
