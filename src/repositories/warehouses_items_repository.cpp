/*
 * Keeps the available quantity of an item in a warehouse, addressed by the pair of item and
 * warehouse more than by row id. The quantity can be shifted by a difference, set outright, or
 * recomputed from the stock movements by refreshFromMovements, which takes their sum as the truth
 * and overwrites what the row holds. Writers find a pair's row even when it is soft-deleted, so
 * that no second row arises beside it; getWarehouseItem sees live rows alone. Totals are summed
 * from the rows on demand and not stored.
 */
#include "repositories/warehouses_items_repository.h"
#include "repositories/sync_marks.h"
#include "db/record_reads.h"

#include "db/app_database.h"
#include "db/bulk_insert.h"
#include "repositories/stock_transaction_repository.h"
#include "db/tables/warehouses_items_columns.h"

#include <algorithm>
#include <cmath>

namespace {

WarehousesItemsCompanion insertCompanion(const WarehousesItemsModel& m)
{
    return db::namedColumnsOf<WarehousesItemsCompanion>(m);
}

} // namespace

WarehousesItemsRepository::WarehousesItemsRepository(AppDatabase& database)
    : m_db(database)
{
}

WarehousesItemsModel WarehousesItemsRepository::fromRow(const WarehousesItem& r)
{
    return db::namedColumnsOf<WarehousesItemsModel>(r);
}

void WarehousesItemsRepository::insertWarehouseItem(const WarehousesItemsModel& m)
{
    m_db.insert(m_db.warehousesItems(), insertCompanion(m));
}

std::optional<WarehousesItemsModel> WarehousesItemsRepository::getWarehouseItem(const QString& itemId, const QString& warehouseId)
{
    auto& t = m_db.warehousesItems();
    return record_reads::one(m_db.select(t)
                                 .where(t.itemId().equals(itemId) && t.warehouseId().equals(warehouseId) && t.deletedAt().isNull()),
                             fromRow);
}

void WarehousesItemsRepository::updateStock(const QString& itemId, const QString& warehouseId, double change)
{
    auto& t = m_db.warehousesItems();
    // The deletion mark is not tested, so a deleted row is found and reused instead of getting a
    // twin.
    const auto row = m_db.select(t).where(t.itemId().equals(itemId) && t.warehouseId().equals(warehouseId)).getSingleOrNull();
    const QDateTime now = db::localNow();
    if (!row) {
        auto c = WarehousesItemsCompanion::insert(db::newUuidV4(), warehouseId, itemId, now, now);
        // The first change becomes the whole quantity: a change of -3 without a row creates one
        // holding -3. With 10 in the row the same change leaves 7.
        c.availableQuantity = change;
        c.isSynced = false;
        m_db.insert(t, c);
        return;
    }
    WarehousesItemsCompanion c;
    c.availableQuantity = row->availableQuantity + change;
    c.updatedAt = now;
    m_db.update(t, c, t.id().equals(row->id));
}

void WarehousesItemsRepository::updateWarehouseStock(const QString& itemId, const QString& warehouseId, double quantity)
{
    auto& t = m_db.warehousesItems();
    WarehousesItemsCompanion c;
    c.availableQuantity = quantity;
    c.isSynced = false;
    c.updatedAt = db::localNow();
    // A pair without a row matches nothing, and the quantity is then dropped without a sign to the
    // caller.
    m_db.update(t, c, t.itemId().equals(itemId) && t.warehouseId().equals(warehouseId));
}

void WarehousesItemsRepository::upsert(const WarehousesItemsModel& m, bool updateOnly)
{
    auto& t = m_db.warehousesItems();
    WarehousesItemsCompanion c;
    c.availableQuantity = m.availableQuantity;
    c.isSynced = false;
    c.updatedAt = db::localNow();
    // An existing row takes just the quantity from the model; its id and other columns stay. When
    // nothing was updated, the model is inserted whole, with its own id, dates and sync flag,
    // unless updateOnly forbids it.
    if (m_db.update(t, c, t.itemId().equals(m.itemId) && t.warehouseId().equals(m.warehouseId)) == 0 && !updateOnly)
        insertWarehouseItem(m);
}

void WarehousesItemsRepository::takeServerRow(const WarehousesItemsModel& m)
{
    auto& t = m_db.warehousesItems();
    // Runs first so that the pair surely has a row before its id is looked at. If the row was
    // missing, it was inserted with the server's id already.
    upsert(m, false);
    // This one lookup covers two cases: the pair's row has the id already, or another row holds it
    // and taking it would make a duplicate. An empty id leaves the local one in place.
    if (m.id.isEmpty() || m_db.select(t).where(t.id().equals(m.id)).getSingleOrNull())
        return;
    WarehousesItemsCompanion c;
    // Example: this device made the row as "a1" and the server calls it "s9". With no "s9" in the
    // table, the pair's row is renamed to "s9" and keeps the quantity just written.
    c.id = m.id;
    m_db.update(t, c, t.itemId().equals(m.itemId) && t.warehouseId().equals(m.warehouseId));
}

std::optional<WarehousesItemsModel> WarehousesItemsRepository::refreshFromMovements(const QString& itemId, const QString& warehouseId,
                                                                                   bool keepWithoutMovements)
{
    // Without both halves of the pair there is nothing to sum, and going on would create a row
    // with an empty key.
    if (itemId.isEmpty() || warehouseId.isEmpty())
        return std::nullopt;
    // At most one write follows the reads, so inside a caller's transaction (a document save) no
    // savepoint of its own is needed; the row is answered as it now stands without reading it again.
    auto refresh = [&]() -> std::optional<WarehousesItemsModel> {
        const WarehouseMovementTotal moved = StockTransactionRepository(m_db).getWarehouseMovementTotal(itemId, warehouseId);
        auto& t = m_db.warehousesItems();
        // Deleted rows are read as well, so that a pair whose row was deleted is not taken for a
        // missing one.
        const auto rows = m_db.select(t).where(t.itemId().equals(itemId) && t.warehouseId().equals(warehouseId)).get();
        const QDateTime now = db::localNow();
        // The time as the file gives it back (whole seconds).
        const QDateTime stored = db::dateTimeFromSql(db::toSql(now));
        // The row is created even when there are no movements, and also with keepWithoutMovements;
        // it then holds the movement total as it came.
        if (rows.empty()) {
            const QString id = db::newUuidV4();
            auto c = WarehousesItemsCompanion::insert(id, warehouseId, itemId, now, now);
            c.availableQuantity = moved.quantity;
            c.isSynced = false;
            m_db.insert(t, c);
            // Mirrors the inserted columns by hand. A column added to the insert above has to be
            // added here too, or the returned model differs from the stored row.
            WarehousesItemsModel made;
            made.id = id;
            made.warehouseId = warehouseId;
            made.itemId = itemId;
            made.availableQuantity = moved.quantity;
            made.isSynced = false;
            made.createdAt = stored;
            made.updatedAt = stored;
            return made;
        }
        const auto liveRows = std::count_if(rows.begin(), rows.end(), [](const WarehousesItem& r) { return !r.deletedAt; });
        // Two live rows would leave open which one carries the stock, so this stops before
        // writing. The exception also ends the transaction around it.
        if (liveRows > 1)
            throw db::DatabaseException(QStringLiteral("Expected at most one row, got %1").arg(liveRows));
        // The live row carries the stock; a pair has one row (writers look it up first).
        const auto live = std::find_if(rows.begin(), rows.end(), [](const WarehousesItem& r) { return !r.deletedAt; });
        // With deleted rows alone, the first of them is brought up to date, but none is returned
        // at the end.
        WarehousesItem row = live != rows.end() ? *live : rows.front();
        // Sums of doubles rarely match to the last bit, so differences up to 1e-9 cause no write
        // and leave updated_at alone. Example: the row holds 10 and the movements give 12.5, so
        // 12.5 is written. If the row holds 40, there are no movements and keepWithoutMovements is
        // set, the 40 stays.
        if ((moved.hasMovements || !keepWithoutMovements) && std::abs(row.availableQuantity - moved.quantity) > 1e-9) {
            WarehousesItemsCompanion c;
            c.availableQuantity = moved.quantity;
            c.updatedAt = now;
            m_db.update(t, c, t.id().equals(row.id));
            // The copy in memory follows the update, since it is what the caller gets.
            row.availableQuantity = moved.quantity;
            row.updatedAt = stored;
        }
        if (live == rows.end())
            return std::nullopt;
        return fromRow(row);
    };
    // A caller's open transaction is joined, so its rollback takes this write back too. Otherwise
    // the read of the movements and the write of the row get a transaction of their own.
    if (m_db.inTransaction())
        return refresh();
    return m_db.transaction(refresh);
}

double WarehousesItemsRepository::getTotalAvailableStockForItem(const QString& itemId, const std::optional<QString>& warehouseId)
{
    auto& t = m_db.warehousesItems();
    db::Expr where = t.itemId().equals(itemId) && t.deletedAt().isNull();
    // The condition grows step by step: without a warehouse the item's live rows in all warehouses
    // are added up. No matching row gives 0.
    if (warehouseId)
        where = where && t.warehouseId().equals(*warehouseId);
    double total = 0.0;
    for (const auto& r : m_db.select(t).where(where).get())
        total += r.availableQuantity;
    return total;
}

db::WatchSubscription WarehousesItemsRepository::watchTotalAvailableStockForItem(const QString& itemId,
                                                                                const std::optional<QString>& warehouseId,
                                                                                std::function<void(double)> onTotal)
{
    auto& t = m_db.warehousesItems();
    db::Expr where = t.itemId().equals(itemId);
    // A blank id, also one of spaces, means no warehouse was chosen, and the filter is left out.
    if (warehouseId && !warehouseId->trimmed().isEmpty())
        where = where && t.warehouseId().equals(*warehouseId);
    // The callback is captured by copy because it runs after this method has returned. The total
    // is built anew from the full list of rows at each call, so it cannot drift from the table.
    return m_db.select(t).where(where).watch([onTotal](const std::vector<WarehousesItem>& rows) {
        double total = 0.0;
        for (const auto& r : rows)
            total += r.availableQuantity;
        onTotal(total);
    });
}

void WarehousesItemsRepository::insertWarehouseItemsBulk(const std::vector<WarehousesItemsModel>& rows)
{
    // The conversion is done before the transaction opens, which keeps the transaction down to the
    // inserts.
    std::vector<WarehousesItemsCompanion> companions;
    companions.reserve(rows.size());
    for (const auto& m : rows)
        companions.push_back(insertCompanion(m));
    m_db.transaction([&] { db::insertRows(m_db, m_db.warehousesItems(), companions); });
}

void WarehousesItemsRepository::deleteByItemId(const QString& itemId)
{
    // Matches by item alone, so its rows in every warehouse are marked.
    sync_marks::markDeleted(m_db, m_db.warehousesItems(), m_db.warehousesItems().itemId().equals(itemId));
}
