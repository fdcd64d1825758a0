/*
 * Keeps the warehouses of a company: lists and looks them up, writes edits and copies with a
 * version, handles the default flag, and stages changes for sending. A soft delete stamps the row
 * and leaves it in the table, so the company list and the default lookup filter on `deleted_at`
 * while the lookup by id does not. Sync results go through the shared sync_marks helpers. isInUse
 * looks beyond this table, at the stock and documents that refer to a warehouse.
 */
#include "repositories/warehouse_repository.h"
#include "db/record_reads.h"

#include "repositories/sync_marks.h"
#include "sync/sync_conflict_support.h"
#include "sync/versioned_staging.h"

#include "db/app_database.h"
#include "db/tables/warehouses_columns.h"

namespace {

// The columns an edit of a warehouse writes: what the form shows and the sync mark.
WarehousesCompanion editedColumns(const WarehouseModel& m)
{
    // Columns not set here, such as the company, the version and the deletion mark, keep their
    // stored values in an update. A new field on the form has to be added here, or its edits are
    // not written.
    WarehousesCompanion c;
    c.name = m.name;
    c.type = m.type;
    c.phoneNo = m.phoneNo;
    c.emailId = m.emailId;
    c.address = m.address;
    c.isDefault = m.isDefault;
    c.isSynced = m.isSynced;
    return c;
}

} // namespace

WarehouseRepository::WarehouseRepository(AppDatabase& database)
    : m_db(database)
{
}

WarehouseModel WarehouseRepository::fromRow(const Warehouse& r)
{
    return db::namedColumnsOf<WarehouseModel>(r);
}

std::vector<WarehouseModel> WarehouseRepository::getWarehousesByCompany(const QString& companyId)
{
    auto& t = m_db.warehouses();
    return record_reads::all(m_db.select(t).where(t.companyId().equals(companyId) && t.deletedAt().isNull()), fromRow);
}

void WarehouseRepository::insertWarehouse(const WarehouseModel& m)
{
    m_db.insert(m_db.warehouses(), db::namedColumnsOf<WarehousesCompanion>(m));
}

void WarehouseRepository::upsertWarehouse(const WarehouseModel& m)
{
    auto& t = m_db.warehouses();
    auto c = db::namedColumnsOf<WarehousesCompanion>(m);
    c.id = {}; // the update finds the row by it
    // Must run before the update, since it compares the model's version with the stored one. With
    // 7 stored and 5 in the model the row keeps 7, while the other columns still come from the
    // model.
    c.version = sync_marks::keptVersion(m_db, t, m.id, m.version);
    // No updated row means the id is unknown; the insert then takes the model as it is, with its
    // own id and version.
    if (m_db.update(t, c, t.id().equals(m.id)) == 0)
        insertWarehouse(m);
}

std::optional<WarehouseModel> WarehouseRepository::getWarehouseById(const QString& id)
{
    auto& t = m_db.warehouses();
    return record_reads::one(m_db.select(t).where(t.id().equals(id)), fromRow);
}

void WarehouseRepository::updateWarehouse(const WarehouseModel& m)
{
    auto& t = m_db.warehouses();
    WarehousesCompanion c = editedColumns(m);
    // The time comes from the model and not from the clock, so the caller sets it before the call.
    // An unknown id updates nothing and is not reported.
    c.updatedAt = m.updatedAt;
    m_db.update(t, c, t.id().equals(m.id));
}

std::optional<WarehouseModel> WarehouseRepository::getDefaultWarehouse(const QString& companyId)
{
    auto& t = m_db.warehouses();
    const auto rows = m_db.select(t)
                          .where(t.companyId().equals(companyId) && t.isDefault().equals(true) && t.deletedAt().isNull())
                          .get();
    if (rows.empty())
        return std::nullopt;
    // Nothing here stops several live rows from carrying the flag. The query sets no order, so
    // with two of them it is not fixed which one is returned.
    return fromRow(rows.front());
}

void WarehouseRepository::unsetDefaultWarehouse(const QString& companyId)
{
    auto& t = m_db.warehouses();
    WarehousesCompanion c;
    c.isDefault = false;
    // Matches whichever warehouses are default at this moment, so it has to run before a new
    // default is set; run afterwards it would clear the new one too.
    m_db.update(t, c, t.companyId().equals(companyId) && t.isDefault().equals(true) && t.deletedAt().isNull());
}

void WarehouseRepository::softDeleteWarehouse(const QString& id)
{
    WarehousesCompanion c;
    // The row stays, so documents that name the warehouse can still find it by id.
    c.deletedAt = std::optional<QDateTime>(db::localNow());
    m_db.update(m_db.warehouses(), c, m_db.warehouses().id().equals(id));
}

void WarehouseRepository::markWarehouseSynced(const QString& id)
{
    sync_marks::markSynced(m_db, m_db.warehouses(), id);
}

void WarehouseRepository::applySyncSuccess(const QString& id, std::optional<qint64> serverVersion)
{
    sync_marks::applySyncSuccess<sync_marks::Stamp::Keep>(m_db, m_db.warehouses(), id, serverVersion);
}

void WarehouseRepository::setConflictState(const QString& id, bool hasConflict)
{
    sync_marks::setConflictState<sync_marks::Stamp::Keep>(m_db, m_db.warehouses(), id, hasConflict);
}

StagedRecord WarehouseRepository::stageWarehouseSync(WarehouseModel record)
{
    // The version handling is left to the shared staging helper; this call supplies the model as
    // JSON, the endpoint, the record's kind and id, and a label.
    return stageVersionedRecord(this, SyncConflictSupport::versionedPayload(QStringLiteral("warehouse"), record.toJson()),
                                QStringLiteral("/warehouses/sync"), QStringLiteral("warehouse"), record.id,
                                QStringLiteral("[Warehouse] WarehouseRepository stageWarehouseSync"));
}

bool WarehouseRepository::isInUse(const QString& id)
{
    // Quantities are compared by size: a stock of -3 counts as in use, while a rounding remainder
    // of 0.0000000001 does not. Movements, transfers, sales and purchases count by their mere
    // existence, whatever their amount. Soft-deleted rows are ignored throughout.
    static const char* const kChecks[] = {
        "SELECT COUNT(*) AS n FROM warehouses_items WHERE warehouse_id = ? AND deleted_at IS NULL AND ABS(available_quantity) > 1e-9",
        "SELECT COUNT(*) AS n FROM batches WHERE warehouse_id = ? AND deleted_at IS NULL AND ABS(quantity) > 1e-9",
        "SELECT COUNT(*) AS n FROM stock_transaction WHERE warehouse_id = ? AND deleted_at IS NULL",
        "SELECT COUNT(*) AS n FROM stock_internal_transfer WHERE (from_warehouse_id = ?1 OR to_warehouse_id = ?1) AND deleted_at IS NULL",
        "SELECT COUNT(*) AS n FROM sales WHERE warehouse_id = ? AND deleted_at IS NULL",
        "SELECT COUNT(*) AS n FROM purchases WHERE warehouse_id = ? AND deleted_at IS NULL",
    };
    for (const char* sql : kChecks) {
        // One value is bound per query. The transfer query names it ?1 in both places, so the same
        // id is tested as source and as destination.
        const auto rows = m_db.customSelect(QString::fromLatin1(sql), {db::toSql(id)});
        // The first hit ends the search, so the remaining tables are not read.
        if (!rows.empty() && rows.front().readInt(QStringLiteral("n")) > 0)
            return true;
    }
    return false;
}
