#pragma once

#include "db/database_engine.h"
#include "models/warehouse_model.h"

#include <functional>
#include <optional>
#include <vector>

class AppDatabase;
struct WarehousesItem;

// The `warehouses_items` table: one item's available quantity (base unit) in one warehouse.
// Single-row reads throw db::DatabaseException when several rows match the pair.
class WarehousesItemsRepository {
public:
    explicit WarehousesItemsRepository(AppDatabase& database);

    static WarehousesItemsModel fromRow(const WarehousesItem& row);

    void insertWarehouseItem(const WarehousesItemsModel& row);
    // The live row of the item and warehouse, or none.
    std::optional<WarehousesItemsModel> getWarehouseItem(const QString& itemId, const QString& warehouseId);
    // Adds a signed change to the pair's row (deleted or not), creating the row when missing.
    void updateStock(const QString& itemId, const QString& warehouseId, double change);
    // Sets the pair's quantity (absolute), not synced; creates no row.
    void updateWarehouseStock(const QString& itemId, const QString& warehouseId, double quantity);
    // Update of the pair's quantity (not synced, created_at and deleted_at kept); inserts when
    // missing unless updateOnly.
    void upsert(const WarehousesItemsModel& row, bool updateOnly = false);
    // upsert for the server's copy of a stock row: the item's row in the warehouse also takes the
    // server's id (a row this device made from its movements before the server's came has one of
    // its own), unless another row holds that id already.
    void takeServerRow(const WarehousesItemsModel& row);
    // Brings the pair's quantity in line with what its stock movements add up to, in one
    // transaction, and returns the pair's live row (created when missing). The movements are the
    // record of the stock: every writer of a movement (documents, adjustments, transfers, the
    // item's opening stock, movements received from the server) calls this after writing it.
    // With `keepWithoutMovements` a pair that has no stock-moving movement at all keeps the
    // quantity it holds (a stock row the server sent for stock it knows from elsewhere).
    std::optional<WarehousesItemsModel> refreshFromMovements(const QString& itemId, const QString& warehouseId,
                                                             bool keepWithoutMovements = false);
    double getTotalAvailableStockForItem(const QString& itemId, const std::optional<QString>& warehouseId = std::nullopt);
    // Live total over the item's rows (all warehouses when the id is blank).
    db::WatchSubscription watchTotalAvailableStockForItem(const QString& itemId, const std::optional<QString>& warehouseId,
                                                          std::function<void(double)> onTotal);
    // One transaction; a duplicate id fails them all.
    void insertWarehouseItemsBulk(const std::vector<WarehousesItemsModel>& rows);
    void deleteByItemId(const QString& itemId);

private:
    AppDatabase& m_db;
};
