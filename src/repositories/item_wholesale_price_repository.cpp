/*
 * Stores the wholesale price slabs of items and serves an item's live slabs from memory after the
 * first read. getByItemId fills the cache, while insert, update and deleteByItemId drop the entry
 * of the item they are given before touching the table. A price without an item uses the empty
 * string both as its column value and as its cache key, so the two stay in step.
 */
#include "repositories/item_wholesale_price_repository.h"
#include "repositories/sync_marks.h"

#include "db/app_database.h"
#include "db/tables/item_wholesale_prices_columns.h"

namespace {

// The change set of a price: its columns by name, no item as an empty one.
ItemWholesalePricesCompanion rowOf(const ItemWholesalePriceModel& m)
{
    auto c = db::namedColumnsOf<ItemWholesalePricesCompanion>(m);
    c.itemId = m.itemId.value_or(QString());
    return c;
}

} // namespace

ItemWholesalePriceRepository::ItemWholesalePriceRepository(AppDatabase& database)
    : m_db(database)
{
}

ItemWholesalePriceModel ItemWholesalePriceRepository::fromRow(const ItemWholesalePrice& r)
{
    if (!r.createdAt || !r.updatedAt)
        throw db::RowMappingException(QStringLiteral("Wholesale price %1 lacks created_at or updated_at").arg(r.id));
    auto m = db::namedColumnsOf<ItemWholesalePriceModel>(r);
    m.updatedAt = *r.updatedAt;
    return m;
}

qint64 ItemWholesalePriceRepository::insert(const ItemWholesalePriceModel& m)
{
    m_cache.remove(m.itemId.value_or(QString()));
    return m_db.insert(m_db.itemWholesalePrices(), rowOf(m));
}

int ItemWholesalePriceRepository::update(const ItemWholesalePriceModel& m)
{
    m_cache.remove(m.itemId.value_or(QString()));
    auto& t = m_db.itemWholesalePrices();
    auto c = rowOf(m);
    c.id = {};
    c.createdAt = {}; // an update keeps the price's id and creation
    return m_db.update(t, c, t.id().equals(m.id));
}

void ItemWholesalePriceRepository::upsert(const ItemWholesalePriceModel& m)
{
    // SQLite counts matched rows even if their values stay the same, so 0 means that no row has
    // this id.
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
    // Reached only when every row could be mapped, so a throwing fromRow leaves nothing cached. An
    // empty list is cached too, which spares items without slabs a query on each call.
    m_cache.insert(itemId, out);
    return out;
}

void ItemWholesalePriceRepository::deleteByItemId(const QString& itemId)
{
    m_cache.remove(itemId);
    auto& t = m_db.itemWholesalePrices();
    sync_marks::markDeleted(m_db, t, t.itemId().equals(itemId));
}
