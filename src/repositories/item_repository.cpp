/*
 * Stores and reads a company's items: single rows, joined lists with category and unit, a stock
 * view for one warehouse, and writes for edits, bulk inserts and sync state. The list, its watch
 * and its count all start from one select, listSelect, so a change to its joins or filter reaches
 * the three together. Writes go through companionOf, which leaves out the id and creation time;
 * the insert paths must put both back before writing. Row mapping goes through fromRow, and some
 * reads then clear fields on purpose. Changes to sync state and deletion marks are handed to
 * sync_marks.
 */
#include "repositories/item_repository.h"

#include "db/insert_follow_ups.h"

#include "repositories/sync_marks.h"
#include "utils/search_text.h"

#include "db/app_database.h"
#include "db/bulk_insert.h"
#include "db/item_search.h"
#include "repositories/category_repository.h"
#include "repositories/item_wholesale_price_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/unit_repository.h"
#include "db/tables/categories_table.h"
#include "db/tables/items_columns.h"
#include "db/tables/units_table.h"
#include "db/tables/warehouses_items_table.h"
#include "db/text_list_arg.h"
#include "platform/logger/logger.h"

#include <QHash>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// The columns an insert and an edit both write: all the model names but its id and its creation,
// which only an insert gives; an item of no kind is a product and no line item.
ItemsCompanion companionOf(const ItemModel& m)
{
    auto c = db::namedColumnsOf<ItemsCompanion>(m);
    c.id = {};
    c.createdAt = {};
    c.itemType = m.itemType.value_or(1);
    c.isLineItem = m.isLineItem.value_or(0);
    return c;
}

// The condition names columns of categories and units as well as items, so it only works in a
// select that joins both tables, as listSelect does.
db::Expr listFilter(AppDatabase& db, const ItemListFilter& f, bool searchGiven = true)
{
    auto& i = db.items();
    auto& c = db.categories();
    auto& u = db.units();
    db::Expr where = i.companyId().equals(f.companyId) && i.deletedAt().isNull();
    // An absent category and an empty one both mean no restriction by category.
    if (f.categoryId && !f.categoryId->isEmpty())
        where = where && i.categoryId().equals(*f.categoryId);
    // Trimming only decides whether there is a search at all; the text matched is the bounded one,
    // not a trimmed copy.
    const QString search = SearchText::bounded(f.search).text;
    // The alternatives stay grouped in their own parentheses: without them, a match on a unit or
    // category name would let in items of other companies and deleted ones. An item with no
    // category or unit can still match by its own name or serial number.
    if (searchGiven && !search.trimmed().isEmpty())
        where = where
            && (i.name().contains(search) || i.serialNo().contains(search) || c.name().contains(search)
                || u.name().contains(search));
    return where;
}

// A sort column not named here falls back to the item's name.
db::OrderTerm orderingTerm(ItemsTable& i, ItemSortColumn column, bool ascending)
{
    db::OrderTerm t = column == ItemSortColumn::sellingPrice ? i.sellingPrice().asc()
        : column == ItemSortColumn::purchasePrice            ? i.purchasePrice().asc()
        : column == ItemSortColumn::updatedAt                ? i.updatedAt().asc()
                                                             : i.name().asc();
    // The terms above are built ascending and the direction is set here for whichever was chosen,
    // so ascending = false gives descending = true.
    t.descending = !ascending;
    return t;
}

// Left joins keep the items that have no category or no unit. getTotalItemsCount counts the rows
// of this select, so a join added here must not give more than one row per item, or the count and
// the pages would both repeat items.
db::JoinedSelect listSelect(AppDatabase& db, const ItemListFilter& f)
{
    auto& i = db.items();
    auto& c = db.categories();
    auto& u = db.units();
    return db.selectJoined(i)
        .leftJoin(c, c.id().equalsColumn(i.categoryId()))
        .leftJoin(u, u.id().equalsColumn(i.unitId()))
        .where(listFilter(db, f));
}

std::vector<ItemWithRelational> mapList(AppDatabase& db, const std::vector<db::JoinedRow>& rows)
{
    std::vector<ItemWithRelational> out;
    out.reserve(rows.size());
    for (const auto& r : rows) {
        ItemWithRelational w;
        w.item = ItemRepository::fromRow(r.read(db.items()));
        // Where the left join found no category, readOrNull gives nothing and the field stays
        // unset; the unit below works the same way.
        if (auto c = r.readOrNull(db.categories()))
            w.category = CategoryRepository::fromRow(*c);
        if (auto u = r.readOrNull(db.units()))
            w.unit = UnitRepository::fromRow(*u);
        out.push_back(std::move(w));
    }
    return out;
}

} // namespace

ItemRepository::ItemRepository(AppDatabase& database, Parts parts)
    : m_db(database)
    , m_parts(std::move(parts))
{
}

ItemModel ItemRepository::fromRow(const Item& r, bool withLineItem)
{
    auto m = db::namedColumnsOf<ItemModel>(r);
    // Cleared so that the reader sees the flag as not given. companionOf writes 0 for an unset
    // flag, which matters if a model read this way is later saved.
    if (!withLineItem)
        m.isLineItem = std::nullopt;
    return m;
}

// Looks the row up by id alone, without checking deletedAt, so an item marked deleted is still
// returned. Nothing is returned when the id is unknown.
std::optional<ItemModel> ItemRepository::getSingleItem(const QString& id)
{
    auto& t = m_db.items();
    const auto row = m_db.select(t).where(t.id().equals(id)).getSingleOrNull();
    if (!row)
        return std::nullopt;
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemRepository getSingleItem row:") + row->toString());
    return fromRow(*row, false);
}

// The result doesn't follow the order or number of the ids given: asking for b, a, b gives a, then
// b, and an id with no row is left out. Items marked deleted are included, since only the id is
// compared.
std::vector<ItemModel> ItemRepository::getItemsByIds(const std::vector<QString>& ids)
{
    std::vector<ItemModel> out;
    if (ids.empty())
        return out;
    // Each id once, in the order of the ids' bytes (the order the key's index gives them). The
    // join looks each up in the key in turn, driven by the ids' JSON array: `id IN (...)` would
    // copy them into a scratch b-tree first.
    std::vector<std::pair<QByteArray, QString>> keyed;
    // The UTF-8 bytes are kept beside each id because QString compares UTF-16 units, which orders
    // some characters differently: U+FF5E sorts before U+1F600 by UTF-8 bytes but after it by
    // UTF-16 units.
    keyed.reserve(ids.size());
    for (const QString& id : ids)
        keyed.emplace_back(id.toUtf8(), id);
    std::sort(keyed.begin(), keyed.end());
    // std::unique drops only neighbouring duplicates, so it relies on the sort just before it.
    keyed.erase(std::unique(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first == b.first; }), keyed.end());
    QStringList asked;
    asked.reserve(qsizetype(keyed.size()));
    for (const auto& [bytes, id] : keyed)
        asked << id;
    // In SQLite, CROSS JOIN stops the planner from swapping the tables, so the array stays the
    // outer loop and the rows come in its order without an ORDER BY. The ids are bound as one
    // argument, so the statement's text is the same for any number of them.
    static const QString sql = QStringLiteral("SELECT i.* FROM json_each(?1) j CROSS JOIN items i ON i.id = j.value");
    auto& t = m_db.items();
    const auto rows = m_db.customSelect(sql, {db::textListArg(asked)});
    out.reserve(rows.size());
    for (const auto& row : rows)
        out.push_back(fromRow(t.map(row), false));
    return out;
}

void ItemRepository::insertItem(const ItemModel& m)
{
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemRepository insertItem"));
    ItemsCompanion c = companionOf(m);
    // companionOf emptied these two, so an insert has to give them again from the model.
    c.id = m.id;
    c.createdAt = m.createdAt;
    m_db.insert(m_db.items(), c);
}

// Returns the number of rows changed, which upsertItem uses to tell whether the item exists. The
// creation time isn't written, even if the model carries a different one.
int ItemRepository::updateItem(const ItemModel& m)
{
    auto& t = m_db.items();
    ItemsCompanion c = companionOf(m);
    // An edit without a serial number stores an empty text; insertItem makes no such replacement.
    if (!m.serialNo)
        c.serialNo = std::optional<QString>(QString());
    // The version written is the one keptVersion returns for this id and the model's version,
    // replacing what companionOf copied.
    c.version = sync_marks::keptVersion(m_db, t, m.id, m.version);
    return m_db.update(t, c, t.id().equals(m.id));
}

// SQLite counts a matched row as changed even when its values stay the same, so 0 means that no
// row has this id and an insert is due.
void ItemRepository::upsertItem(const ItemModel& m)
{
    if (updateItem(m) == 0)
        insertItem(m);
}

std::vector<ItemWithAvailableQuantity> ItemRepository::fetchItemsWithAvailableQtyByWarehouse(
    const QString& companyId, int limit, int offset, const std::optional<QString>& search, const QString& warehouseId,
    const std::vector<QString>& itemIds)
{
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemRepository fetchItemsWithAvailableQtyByWarehouse"));
    auto& i = m_db.items();
    auto& c = m_db.categories();
    auto& w = m_db.warehousesItems();
    // An item with no stock row in this warehouse passes the last test, because the left join
    // gives it nulls. An item whose stock row there is marked deleted is left out entirely.
    db::Expr where = i.companyId().equals(companyId) && i.deletedAt().isNull() && w.deletedAt().isNull();
    if (!itemIds.empty())
        where = where && i.id().isIn(itemIds);
    if (search && !search->trimmed().isEmpty()) {
        const QString text = SearchText::bounded(*search).text;
        where = where && (i.name().contains(text) || i.serialNo().contains(text));
    }
    // The warehouse is tested in the join, not in the where clause: there it would drop each item
    // that has no stock row in this warehouse.
    auto select = m_db.selectJoined(i)
                      .leftJoin(c, c.id().equalsColumn(i.categoryId()))
                      .leftJoin(w, w.itemId().equalsColumn(i.id()) && w.warehouseId().equals(warehouseId))
                      .where(where)
                      .orderBy({i.updatedAt().desc()});
    // When ids are given, limit and offset are ignored: 30 ids with a limit of 10 can give 30
    // rows.
    if (itemIds.empty())
        select.limit(limit, offset);
    const auto& units = m_parts.units;
    const auto& conversions = m_parts.conversions;
    const auto& taxGroups = m_parts.taxGroups;
    const auto& prices = m_parts.prices;
    std::vector<ItemWithAvailableQuantity> out;
    for (const auto& r : select.get()) {
        ItemWithAvailableQuantity row;
        row.item.item = fromRow(r.read(i));
        if (auto category = r.readOrNull(c))
            row.item.category = CategoryRepository::fromRow(*category);
        // Without a stock row the quantity keeps the default of a new ItemWithAvailableQuantity.
        if (auto stock = r.readOrNull(w))
            row.availableQuantity = stock->availableQuantity;
        const ItemModel& item = row.item.item;
        // Units, tax group and wholesale prices are asked for separately for each row, so the work
        // grows with the page size or the number of ids.
        row.units = units->getUnitsForStockAdjustment(item.unitConversationId, *conversions, item.unitId);
        // A tax group that fails to load is logged and the item is still returned without it. The
        // unit and price lookups are outside the try, so an exception from them ends the whole
        // fetch.
        if (item.taxGroupId && !item.taxGroupId->isEmpty()) {
            try {
                row.taxGroup = taxGroups->getById(*item.taxGroupId);
            } catch (const std::exception& e) {
                loggerDavuveZaz().warning(QStringLiteral("Failed to load tax group ") + *item.taxGroupId + QStringLiteral(": ")
                                          + QString::fromUtf8(e.what()));
            }
        }
        row.wholesalePrices = prices->getByItemId(item.id);
        out.push_back(std::move(row));
    }
    return out;
}

// Names come in the order of the ids asked, with repeats kept, but ids that are deleted, unknown
// or of another company are skipped. Asking for b, x, b where x is unknown gives b's name twice,
// so positions in the result can't be matched to positions in itemIds. The whole company's items
// are read to build the lookup.
std::vector<QString> ItemRepository::getItemNamesByIds(const QString& companyId, const std::vector<QString>& itemIds)
{
    if (itemIds.empty())
        return {};
    QHash<QString, QString> names;
    for (const auto& item : getItemsByCompany(companyId))
        names.insert(item.id, item.name);
    std::vector<QString> out;
    for (const auto& id : itemIds)
        if (const auto it = names.constFind(id); it != names.constEnd())
            out.push_back(*it);
    return out;
}

std::vector<ItemRepository::CodeAndName> ItemRepository::getItemCodesAndNames(const QString& companyId)
{
    const auto rows = m_db.customSelect(QStringLiteral("SELECT serial_no, name FROM items WHERE company_id = ? AND deleted_at IS NULL"),
                                        {db::toSql(companyId)});
    std::vector<CodeAndName> out;
    out.reserve(rows.size());
    for (const auto& r : rows)
        out.push_back({r.readText(QStringLiteral("serial_no")), r.readText(QStringLiteral("name"))});
    return out;
}

std::vector<ItemModel> ItemRepository::getItemsByCompany(const QString& companyId)
{
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemRepository getItemsByCompany"));
    auto& t = m_db.items();
    std::vector<ItemModel> out;
    for (const auto& r : m_db.select(t).where(t.companyId().equals(companyId) && t.deletedAt().isNull()).get()) {
        ItemModel m = fromRow(r, false);
        // These models carry neither a kind nor the line item flag. companionOf would write 1 and
        // 0 in their place, so saving one of them sets both columns to those defaults.
        m.itemType.reset();
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<ItemWithRelational> ItemRepository::fetchItemsWithCategoryPaginated(const ItemListFilter& f, int limit, int offset)
{
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemRepository fetchItemsWithCategoryPaginated"));
    const auto rows = listSelect(m_db, f).orderBy({orderingTerm(m_db.items(), f.sortBy, f.ascending)}).limit(limit, offset).get();
    return mapList(m_db, rows);
}

db::WatchSubscription ItemRepository::watchRecentItems(const ItemListFilter& f,
                                                       std::function<void(const std::vector<ItemWithRelational>&)> onRows)
{
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemRepository watchRecentItems"));
    // The callback captures a pointer to the database and not the repository itself, so the
    // subscription depends on the database staying alive, not on this object. It passes on at most
    // ten rows, the first in the filter's own sort order, which need not be by update time.
    AppDatabase* db = &m_db;
    return listSelect(m_db, f)
        .orderBy({orderingTerm(m_db.items(), f.sortBy, f.ascending)})
        .limit(10)
        .watch([db, onRows](const std::vector<db::JoinedRow>& rows) { onRows(mapList(*db, rows)); });
}

int ItemRepository::getTotalItemsCount(const ItemListFilter& f)
{
    // Counted by the library over the list's own joins and filter: reading every item's row to
    // count them took a third of a second on a shop of 10,000 items, at each opening of the list.
    const auto rows = listSelect(m_db, f).addColumn(db::Expr::raw(QStringLiteral("COUNT(*)")), QStringLiteral("n")).get();
    // A filter that matches nothing still gives one row holding 0; the check for no rows only
    // guards the call to front().
    const int n = rows.empty() ? 0 : int(db::intFromSql(rows.front().value(QStringLiteral("n"))));
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemRepository getTotalItemsCount list:") + QString::number(n));
    return n;
}

db::WatchSubscription ItemRepository::itemCountBasedOnCategory(const QString& categoryId, std::function<void(qint64)> onCount)
{
    // COUNT without GROUP BY gives exactly one row even for an empty category, which is why
    // front() needs no check. The last list names the table the query watches.
    return m_db.watchCustom(QStringLiteral("SELECT COUNT(*) AS n FROM items WHERE category_id = ? AND deleted_at IS NULL"),
                            {db::toSql(categoryId)}, {QStringLiteral("items")},
                            [onCount](const std::vector<db::ResultRow>& rows) { onCount(rows.front().readInt(QStringLiteral("n"))); });
}

// Meant for new items only: unlike upsertItem, it never tries an update first.
void ItemRepository::insertItemsBulk(const std::vector<ItemModel>& items)
{
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemRepository insertItemsBulk: %1 items").arg(items.size()));
    std::vector<ItemsCompanion> rows;
    rows.reserve(items.size());
    for (const auto& m : items) {
        ItemsCompanion c = companionOf(m);
        c.id = m.id;
        c.createdAt = m.createdAt;
        rows.push_back(std::move(c));
    }
    QStringList ids;
    ids.reserve(qsizetype(items.size()));
    for (const auto& m : items)
        ids << m.id;
    // One transaction covers the rows and the search work around them, so a failure part way
    // leaves neither behind.
    m_db.transaction([&] {
        item_search::insertInBulk(m_db, ids, [&] {
            // The items' ids were drawn for this write: no movement names them yet, so the stock
            // sums have no row of them to sum again after the insert (see itemsAdded).
            const db::insert_follow_ups::FreshKeys fresh(m_db, m_db.items().actualTableName());
            // The insert must stay inside the scope of `fresh`, which lasts until this lambda
            // ends.
            db::insertRows(m_db, m_db.items(), rows);
        });
    });
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemRepository insertItemsBulk complete"));
}

// The row is marked, not removed. The company, list and warehouse reads leave out items with
// deletedAt set, while getSingleItem and getItemsByIds still find them.
void ItemRepository::softDeleteItem(const QString& id)
{
    sync_marks::markDeleted(m_db, m_db.items(), m_db.items().id().equals(id));
}

void ItemRepository::markItemSynced(const QString& id)
{
    sync_marks::markSynced(m_db, m_db.items(), id);
}

void ItemRepository::applySyncSuccess(const QString& id, std::optional<qint64> serverVersion)
{
    sync_marks::applySyncSuccess<sync_marks::Stamp::Keep>(m_db, m_db.items(), id, serverVersion);
}

void ItemRepository::setConflictState(const QString& id, bool hasConflict)
{
    sync_marks::setConflictState<sync_marks::Stamp::Keep>(m_db, m_db.items(), id, hasConflict);
}
