#pragma once

#include "models/item_model.h"

#include <QHash>

#include <vector>

class AppDatabase;
struct ItemWholesalePrice;

// The `item_wholesale_prices` table with a per-item cache of live slabs; every slab write through
// this repository drops the item's cache entry first. Reads throw db::RowMappingException for a
// slab without created_at or updated_at.
class ItemWholesalePriceRepository {
public:
    explicit ItemWholesalePriceRepository(AppDatabase& database);

    static ItemWholesalePriceModel fromRow(const ItemWholesalePrice& row);

    // Returns the new row's rowid.
    qint64 insert(const ItemWholesalePriceModel& price);
    // Rewrites item, quantity, price, sync flag, updated and deleted times; returns rows changed.
    int update(const ItemWholesalePriceModel& price);
    void upsert(const ItemWholesalePriceModel& price);
    std::vector<ItemWholesalePriceModel> getByItemId(const QString& itemId);
    // Soft-deletes every slab of the item (deleted ones too).
    void deleteByItemId(const QString& itemId);

private:
    AppDatabase& m_db;
    QHash<QString, std::vector<ItemWholesalePriceModel>> m_cache;
};
