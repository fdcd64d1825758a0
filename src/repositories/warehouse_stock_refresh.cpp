#include "repositories/warehouse_stock_refresh.h"

#include "db/app_database.h"
#include "db/bulk_insert.h"
#include "repositories/warehouses_items_repository.h"
#include "db/tables/warehouses_items_table.h"
#include "db/text_list_arg.h"
#include "db/warehouse_stock_sums.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

std::map<QString, std::optional<WarehousesItemsModel>> refreshWarehouseStock(AppDatabase& database, const QStringList& itemIds,
                                                                            const QString& warehouseId)
{
    std::map<QString, std::optional<WarehousesItemsModel>> out;
    QStringList items;
    for (const QString& id : itemIds)
        if (!id.isEmpty() && !items.contains(id))
            items << id;
    if (items.isEmpty() || warehouseId.isEmpty())
        return out;
    auto refresh = [&] {
        const std::map<QString, double> moved = warehouse_stock_sums::stock(database, warehouseId, items);
        auto& t = database.warehousesItems();
        // Each item looked up in the (item, warehouse) index in turn, driven by the items' JSON
        // array (`item_id IN (...)` would copy them into a scratch b-tree first); an item's rows
        // come in the index's order either way.
        static const QString rowsSql = QStringLiteral("SELECT w.* FROM json_each(?1) j CROSS JOIN warehouses_items w "
                                                      "ON w.item_id = j.value AND w.warehouse_id = ?2");
        std::map<QString, std::vector<WarehousesItem>> rowsByItem;
        for (const auto& r : database.customSelect(rowsSql, {db::textListArg(items), db::toSql(warehouseId)})) {
            WarehousesItem row = t.map(r);
            auto& rows = rowsByItem[row.itemId];
            rows.push_back(std::move(row));
        }
        const QDateTime now = db::localNow();
        // The time as the file gives it back (whole seconds).
        const QDateTime stored = db::dateTimeFromSql(db::toSql(now));
        std::vector<WarehousesItemsCompanion> missing;
        std::vector<std::pair<QString, double>> changed;
        for (const QString& itemId : items) {
            const auto m = moved.find(itemId);
            const double quantity = m != moved.end() ? m->second : 0.0;
            const auto found = rowsByItem.find(itemId);
            if (found == rowsByItem.end()) {
                const QString id = db::newUuidV4();
                auto c = WarehousesItemsCompanion::insert(id, warehouseId, itemId, now, now);
                c.availableQuantity = quantity;
                c.isSynced = false;
                missing.push_back(c);
                WarehousesItemsModel made;
                made.id = id;
                made.warehouseId = warehouseId;
                made.itemId = itemId;
                made.availableQuantity = quantity;
                made.isSynced = false;
                made.createdAt = stored;
                made.updatedAt = stored;
                out[itemId] = made;
                continue;
            }
            const auto& rows = found->second;
            const auto liveRows = std::count_if(rows.begin(), rows.end(), [](const WarehousesItem& r) { return !r.deletedAt; });
            if (liveRows > 1)
                throw db::DatabaseException(QStringLiteral("Expected at most one row, got %1").arg(liveRows));
            // The live row carries the stock; a pair has one row (writers look it up first).
            const auto live = std::find_if(rows.begin(), rows.end(), [](const WarehousesItem& r) { return !r.deletedAt; });
            WarehousesItem row = live != rows.end() ? *live : rows.front();
            if (std::abs(row.availableQuantity - quantity) > 1e-9) {
                changed.emplace_back(row.id, quantity);
                row.availableQuantity = quantity;
                row.updatedAt = stored;
            }
            out[itemId] = live == rows.end() ? std::nullopt : std::optional(WarehousesItemsRepository::fromRow(row));
        }
        // One prepared single-row update per changed row: an update of many rows from a list of
        // values would store the list in a scratch b-tree first.
        static const QString updateSql = QStringLiteral("UPDATE warehouses_items SET available_quantity = ?2, updated_at = ?3 WHERE id = ?1");
        const db::SqlValue at = db::toSql(now);
        const QStringList writes{t.actualTableName()};
        for (const auto& [id, quantity] : changed)
            database.customStatement(updateSql, {db::toSql(id), db::SqlValue(quantity), at}, writes);
        if (!missing.empty())
            db::insertRows(database, t, missing);
    };
    if (database.inTransaction())
        refresh();
    else
        database.transaction(refresh);
    return out;
}
