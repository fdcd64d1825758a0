#include "repositories/item_repository_pos_extension.h"
#include "db/record_reads.h"

#include "db/app_database.h"
#include "db/expression.h"
#include "db/item_search.h"
#include "repositories/category_repository.h"
#include "repositories/item_repository.h"
#include "repositories/unit_repository.h"
#include "db/tables/categories_table.h"
#include "db/tables/items_table.h"
#include "db/tables/units_table.h"
#include "db/text_list_arg.h"
#include "platform/logger/logger.h"

#include <map>

namespace {

// The sellable items of a company with the optional category and search filters, as SQL text
// with its bound values: the items are `i`. A search reads the items' search store (a literal
// substring of the lowered name, code or HSN code) instead of testing every item.
struct Filter {
    QString from = QStringLiteral("\"items\" i");
    QString where;
    std::vector<db::SqlValue> args;
};

Filter sellable(const QString& companyId, const std::optional<QString>& categoryId, const std::optional<QString>& searchQuery)
{
    Filter f;
    if (searchQuery && !searchQuery->trimmed().isEmpty()) {
        item_search::Match m = item_search::matching(*searchQuery);
        f.from = m.from;
        f.where = m.where + QStringLiteral(" AND ");
        f.args = std::move(m.args);
    }
    f.where += QStringLiteral("i.company_id = ? AND i.deleted_at IS NULL AND COALESCE(i.is_line_item, 0) = 0");
    f.args.push_back(db::toSql(companyId));
    if (categoryId && !categoryId->isEmpty()) {
        f.where += QStringLiteral(" AND i.category_id = ?");
        f.args.push_back(db::toSql(*categoryId));
    }
    return f;
}

} // namespace

DuplicateBarcodeError::DuplicateBarcodeError(QString code, QStringList itemNames)
    : std::runtime_error(QStringLiteral("The code %1 is held by more than one item: %2").arg(code, itemNames.join(QStringLiteral(", "))).toStdString())
    , m_code(std::move(code))
    , m_itemNames(std::move(itemNames))
{
}

ItemRepositoryPosExtension::ItemRepositoryPosExtension(AppDatabase& database)
    : m_db(database)
{
}

std::vector<PosCatalogueRow> ItemRepositoryPosExtension::fetchItemsForPOS(const QString& companyId, int offset, const QString& warehouseId,
                                                                          const std::optional<QString>& categoryId,
                                                                          const std::optional<QString>& searchQuery)
{
    loggerDavuveZaz().info(QStringLiteral("[POS] ItemRepository fetchItemsForPOS"));
    const Filter f = sellable(companyId, categoryId, searchQuery);
    // The page's items first (newest first), then the stock of the warehouse of those 20 only,
    // by a sub-select (a second stock row of the same item and warehouse does not list the item
    // twice).
    std::vector<db::SqlValue> args = f.args;
    args.push_back(db::toSql(qint64(kPageSize)));
    args.push_back(db::toSql(qint64(std::max(0, offset))));
    args.push_back(db::toSql(warehouseId));
    const auto page = m_db.customSelect(
        QStringLiteral("WITH p AS (SELECT i.id AS id, i.created_at AS created_at, i.rowid AS r FROM ") + f.from + QStringLiteral(" WHERE ")
            + f.where
            + QStringLiteral(" ORDER BY i.created_at DESC, i.rowid DESC LIMIT ? OFFSET ?) "
                             "SELECT p.id AS id, (SELECT wi.available_quantity FROM warehouses_items wi WHERE wi.item_id = p.id AND "
                             "wi.warehouse_id = ? ORDER BY wi.updated_at DESC LIMIT 1) AS qty FROM p ORDER BY p.created_at DESC, p.r DESC"),
        args);
    if (page.empty())
        return {};

    std::vector<QString> ids;
    for (const auto& r : page)
        ids.push_back(r.readText(QStringLiteral("id")));
    auto& it = m_db.items();
    std::map<QString, ItemModel> items;
    std::vector<QString> categoryIds, unitIds;
    for (const auto& row : m_db.select(it).where(it.id().isIn(ids)).get()) {
        ItemModel m = ItemRepository::fromRow(row);
        if (m.categoryId)
            categoryIds.push_back(*m.categoryId);
        if (m.unitId)
            unitIds.push_back(*m.unitId);
        items.emplace(m.id, std::move(m));
    }
    std::map<QString, CategoryModel> categories;
    if (!categoryIds.empty()) {
        auto& ct = m_db.categories();
        for (const auto& row : m_db.select(ct).where(ct.id().isIn(categoryIds)).get())
            categories.emplace(row.id, CategoryRepository::fromRow(row));
    }
    std::map<QString, UnitModel> units;
    if (!unitIds.empty()) {
        auto& ut = m_db.units();
        for (const auto& row : m_db.select(ut).where(ut.id().isIn(unitIds)).get())
            units.emplace(row.id, UnitRepository::fromRow(row));
    }

    std::vector<PosCatalogueRow> out;
    out.reserve(page.size());
    for (const auto& r : page) {
        auto found = items.find(r.readText(QStringLiteral("id")));
        if (found == items.end())
            continue;
        PosCatalogueRow row;
        row.item.item = found->second;
        if (found->second.categoryId)
            if (auto c = categories.find(*found->second.categoryId); c != categories.end())
                row.item.category = c->second;
        if (found->second.unitId)
            if (auto u = units.find(*found->second.unitId); u != units.end())
                row.item.unit = u->second;
        row.availableQuantity = r.readReal(QStringLiteral("qty"));
        out.push_back(std::move(row));
    }
    return out;
}

int ItemRepositoryPosExtension::getTotalItemsCountForPOS(const QString& companyId, const std::optional<QString>& categoryId,
                                                         const std::optional<QString>& searchQuery)
{
    loggerDavuveZaz().info(QStringLiteral("[POS] ItemRepository getTotalItemsCountForPOS"));
    const Filter f = sellable(companyId, categoryId, searchQuery);
    return int(record_reads::countOf(
        m_db.customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM ") + f.from + QStringLiteral(" WHERE ") + f.where, f.args)));
}

std::map<QString, double> ItemRepositoryPosExtension::availableQuantities(const QString& warehouseId, const std::vector<QString>& itemIds)
{
    std::map<QString, double> out;
    if (itemIds.empty())
        return out;
    // Each item once, looked up in the (item, warehouse) index in turn, driven by the items' JSON
    // array (`item_id IN (...)` would copy them into a scratch b-tree first); an item's rows come
    // in the index's order either way.
    QStringList items(itemIds.begin(), itemIds.end());
    items.removeDuplicates();
    // The newest row of an item is the one the catalogue shows. It is picked here rather than
    // sorted for in the statement, which would build a temporary tree at every bill.
    static const QString sql = QStringLiteral("SELECT wi.item_id AS item_id, wi.available_quantity AS qty, wi.updated_at AS at "
                                              "FROM json_each(?2) j CROSS JOIN warehouses_items wi ON wi.item_id = j.value AND wi.warehouse_id = ?1");
    const auto rows = m_db.customSelect(sql, {db::toSql(warehouseId), db::textListArg(items)});
    std::map<QString, qint64> newest;
    for (const auto& r : rows) {
        QString id = r.readText(QStringLiteral("item_id"));
        const qint64 at = r.readInt(QStringLiteral("at"));
        const auto seen = newest.find(id);
        if (seen != newest.end() && seen->second >= at)
            continue;
        newest.insert_or_assign(id, at);
        out.insert_or_assign(std::move(id), r.readReal(QStringLiteral("qty")));
    }
    return out;
}

std::optional<ItemModel> ItemRepositoryPosExtension::getItemByBarcode(const QString& code, const QString& companyId)
{
    loggerDavuveZaz().info(QStringLiteral("[POS] ItemRepository getItemByBarcode: ") + code);
    auto& t = m_db.items();
    const auto rows = m_db.select(t)
                          .where(t.companyId().equals(companyId) && t.serialNo().equals(code) && t.deletedAt().isNull())
                          .limit(5)
                          .get();
    if (rows.empty())
        return std::nullopt;
    if (rows.size() > 1) {
        QStringList names;
        for (const auto& r : rows)
            names << r.name;
        throw DuplicateBarcodeError(code, names);
    }
    ItemModel m = ItemRepository::fromRow(rows.front(), false);
    m.version = 1;
    m.hasConflict = false;
    m.description.reset();
    return m;
}
