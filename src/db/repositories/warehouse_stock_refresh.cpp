#include "db/repositories/warehouse_stock_refresh.h"

#include "db/app_database.h"
#include "db/bulk_insert.h"
#include "db/repositories/warehouses_items_repository.h"
#include "db/tables/warehouses_items_table.h"
#include "db/warehouse_stock_sums.h"

#include <algorithm>
#include <cmath>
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
        std::map<QString, std::vector<WarehousesItem>> rowsByItem;
        for (auto& r : database.select(t).where(t.warehouseId().equals(warehouseId) && t.itemId().isIn(std::vector<QString>(items.begin(), items.end()))).get()) {
            auto& rows = rowsByItem[r.itemId];
            rows.push_back(std::move(r));
        }
        const QDateTime now = db::localNow();
        // The time as the file gives it back (whole seconds).
        const QDateTime stored = db::dateTimeFromSql(db::toSql(now));
        std::vector<WarehousesItemsCompanion> missing;
        std::vector<db::SqlValue> changed;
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
                changed.push_back(db::toSql(row.id));
                changed.push_back(db::SqlValue(quantity));
                row.availableQuantity = quantity;
                row.updatedAt = stored;
            }
            out[itemId] = live == rows.end() ? std::nullopt : std::optional(WarehousesItemsRepository::fromRow(row));
        }
        if (!changed.empty()) {
            QStringList tuples;
            for (std::size_t i = 0; i < changed.size() / 2; ++i)
                tuples << QStringLiteral("(?, ?)");
            std::vector<db::SqlValue> args{db::toSql(now)};
            args.insert(args.end(), changed.begin(), changed.end());
            database.customStatement(QStringLiteral("UPDATE warehouses_items SET available_quantity = x.q, updated_at = ?1 FROM (SELECT column1 AS id, "
                                                    "column2 AS q FROM (VALUES %1)) x WHERE warehouses_items.id = x.id")
                                         .arg(tuples.join(QStringLiteral(", "))),
                                     args, {t.actualTableName()});
        }
        if (!missing.empty())
            db::insertRows(database, t, missing);
    };
    if (database.inTransaction())
        refresh();
    else
        database.transaction(refresh);
    return out;
}
