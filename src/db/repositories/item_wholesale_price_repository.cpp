/*
 * Stores the quantity-based prices of items and caches the live ones per item. Reads fill the
 * cache, and each write drops the entry of the item it names, so a new write method has to do the
 * same.
 */
#include "db/repositories/item_wholesale_price_repository.h"
#include "db/repositories/sync_marks.h"

#include "db/app_database.h"
#include "db/tables/item_wholesale_prices_table.h"

ItemWholesalePriceRepository::ItemWholesalePriceRepository(AppDatabase& database)
    : m_db(database)
{
}

// Rejects a row that lacks either timestamp. One such row makes the whole getByItemId call throw,
// and nothing is cached then.
ItemWholesalePriceModel ItemWholesalePriceRepository::fromRow(const ItemWholesalePrice& r)
{
    if (!r.createdAt || !r.updatedAt)
        throw db::RowMappingException(QStringLiteral("Wholesale price %1 lacks created_at or updated_at").arg(r.id));
    ItemWholesalePriceModel m;
    m.id = r.id;
    m.itemId = r.itemId;
    m.minQuantity = r.minQuantity;
    m.price = r.price;
    m.isSynced = r.isSynced;
    m.createdAt = r.createdAt;
    m.updatedAt = *r.updatedAt;
    m.deletedAt = r.deletedAt;
    return m;
}

qint64 ItemWholesalePriceRepository::insert(const ItemWholesalePriceModel& m)
{
    m_cache.remove(m.itemId.value_or(QString()));
    ItemWholesalePricesCompanion c;
    c.id = m.id;
    c.itemId = m.itemId.value_or(QString());
    c.minQuantity = m.minQuantity;
    c.price = m.price;
    c.isSynced = m.isSynced;
    c.createdAt = m.createdAt;
    c.updatedAt = std::optional<QDateTime>(m.updatedAt);
    c.deletedAt = m.deletedAt;
    return m_db.insert(m_db.itemWholesalePrices(), c);
}

// Leaves created_at alone and returns the number of rows changed, 0 when the id is unknown.
int ItemWholesalePriceRepository::update(const ItemWholesalePriceModel& m)
{
    m_cache.remove(m.itemId.value_or(QString()));
    auto& t = m_db.itemWholesalePrices();
    ItemWholesalePricesCompanion c;
    c.itemId = m.itemId.value_or(QString());
    c.minQuantity = m.minQuantity;
    c.price = m.price;
    c.isSynced = m.isSynced;
    c.updatedAt = std::optional<QDateTime>(m.updatedAt);
    c.deletedAt = m.deletedAt;
    return m_db.update(t, c, t.id().equals(m.id));
}

// Relies on the count from update: 0 means that no row has this id, so the price is inserted.
void ItemWholesalePriceRepository::upsert(const ItemWholesalePriceModel& m)
{
    if (update(m) == 0)
        insert(m);
}

std::vector<ItemWholesalePriceModel> ItemWholesalePriceRepository::getByItemId(const QString& itemId)
{
    if (const auto it = m_cache.constFind(itemId); it != m_cache.constEnd())
        return *it;
    auto& t = m_db.itemWholesalePrices();
    std::vector<ItemWholesalePriceModel> out;
    for (const auto& r : m_db.select(t).where(t.itemId().equals(itemId) && t.deletedAt().isNull()).get())
        out.push_back(fromRow(r));
    // An empty list is cached too, so items without wholesale prices do not query the table again.
    m_cache.insert(itemId, out);
    return out;
}

// Marks the prices as deleted instead of removing the rows; getByItemId filters such rows out.
void ItemWholesalePriceRepository::deleteByItemId(const QString& itemId)
{
    m_cache.remove(itemId);
    auto& t = m_db.itemWholesalePrices();
    sync_marks::markDeleted(m_db, t, t.itemId().equals(itemId));
}
