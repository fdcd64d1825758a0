/*
 * Serves the item catalogue of the point of sale: a filtered page of items with stock, the count
 * that goes with it, and the look-up of a scanned code. The page and the count take their WHERE
 * clause from the same helper, so they agree on which items qualify. A page is found by a small
 * query for ids and quantities; full items, categories and units are then loaded in bulk and
 * joined in memory in page order.
 */
#include "db/repositories/item_repository_pos_extension.h"

#include "db/app_database.h"
#include "db/expression.h"
#include "db/repositories/category_repository.h"
#include "db/repositories/item_repository.h"
#include "db/repositories/unit_repository.h"
#include "db/tables/categories_table.h"
#include "db/tables/items_table.h"
#include "db/tables/units_table.h"
#include "utils/logger/logger.h"

#include <map>

namespace {

// The sellable items of a company with the optional category and search filters, as SQL text
// with its bound values. The search is a literal substring: the user's % and _ are escaped.
struct Filter {
    QString where;
    std::vector<db::SqlValue> args;
};

// Adds each condition together with its bound value, so text and args stay in step. The text
// refers to the items table as i, an alias the calling query has to declare.
Filter sellable(const QString& companyId, const std::optional<QString>& categoryId, const std::optional<QString>& searchQuery)
{
    Filter f;
    f.where = QStringLiteral("i.company_id = ? AND i.deleted_at IS NULL AND COALESCE(i.is_line_item, 0) = 0");
    f.args.push_back(db::toSql(companyId));
    // An empty category id counts as no filter, the same as an absent one.
    if (categoryId && !categoryId->isEmpty()) {
        f.where += QStringLiteral(" AND i.category_id = ?");
        f.args.push_back(db::toSql(*categoryId));
    }
    if (searchQuery && !searchQuery->trimmed().isEmpty()) {
        // Trimming only decides whether there is a search at all; spaces around a real search text
        // stay in the pattern. "Pen" becomes "%pen%", matched against lowercased columns.
        const QString pattern = QStringLiteral("%") + db::escapeLike(searchQuery->toLower()) + QStringLiteral("%");
        f.where += QStringLiteral(" AND (lower(i.name) LIKE ? ESCAPE '\\' OR lower(COALESCE(i.serial_no, '')) LIKE ? ESCAPE '\\'"
                                  " OR lower(COALESCE(i.hsn_code, '')) LIKE ? ESCAPE '\\')");
        // One binding for each of the three LIKE placeholders: name, serial number and HSN code.
        for (int k = 0; k < 3; ++k)
            f.args.push_back(db::toSql(pattern));
    }
    return f;
}

} // namespace

// The base class is initialised before the members, so the message is composed while code and
// itemNames still hold their values; the moves come afterwards.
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

// Returns at most kPageSize items, newest first. The rowid settles equal creation times, so that
// consecutive offsets do not repeat or skip such items.
std::vector<PosCatalogueRow> ItemRepositoryPosExtension::fetchItemsForPOS(const QString& companyId, int offset, const QString& warehouseId,
                                                                          const std::optional<QString>& categoryId,
                                                                          const std::optional<QString>& searchQuery)
{
    loggerDavuveZaz().info(QStringLiteral("[POS] ItemRepository fetchItemsForPOS"));
    const Filter f = sellable(companyId, categoryId, searchQuery);
    // One row per item: the stock of the warehouse is read by a sub-select (a second stock row of
    // the same item and warehouse does not list the item twice).
    std::vector<db::SqlValue> args{db::toSql(warehouseId)};
    // Values must follow the placeholders in the text: the warehouse in the sub-select, then the
    // filter, then limit and offset.
    args.insert(args.end(), f.args.begin(), f.args.end());
    args.push_back(db::toSql(qint64(kPageSize)));
    // A negative offset is read as the first page.
    args.push_back(db::toSql(qint64(std::max(0, offset))));
    const auto page = m_db.customSelect(
        QStringLiteral("SELECT i.id AS id, (SELECT wi.available_quantity FROM warehouses_items wi WHERE wi.item_id = i.id AND "
                       "wi.warehouse_id = ? ORDER BY wi.updated_at DESC LIMIT 1) AS qty FROM items i WHERE ")
            + f.where + QStringLiteral(" ORDER BY i.created_at DESC, i.rowid DESC LIMIT ? OFFSET ?"),
        args);
    if (page.empty())
        return {};

    std::vector<QString> ids;
    for (const auto& r : page)
        ids.push_back(r.readText(QStringLiteral("id")));
    auto& it = m_db.items();
    // The bulk query gives no order, so items are kept by id and picked out later in the order of
    // the page.
    std::map<QString, ItemModel> items;
    std::vector<QString> categoryIds, unitIds;
    // Collects the category and unit ids on the way, so each of those tables is queried at most
    // once per page instead of once per item.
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
        // An id from the page that the second query did not return is left out, so the result can
        // be shorter than the page.
        if (found == items.end())
            continue;
        PosCatalogueRow row;
        row.item.item = found->second;
        // A category or unit that cannot be found leaves its field unset; the item is still
        // listed.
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

// Counts across all pages. Pass the same category and search as for the page, or the count will
// not match the list.
int ItemRepositoryPosExtension::getTotalItemsCountForPOS(const QString& companyId, const std::optional<QString>& categoryId,
                                                         const std::optional<QString>& searchQuery)
{
    loggerDavuveZaz().info(QStringLiteral("[POS] ItemRepository getTotalItemsCountForPOS"));
    const Filter f = sellable(companyId, categoryId, searchQuery);
    const auto rows = m_db.customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM items i WHERE ") + f.where, f.args);
    return rows.empty() ? 0 : int(rows.front().readInt(QStringLiteral("n")));
}

// Finds a live item of the company whose serial number equals the code exactly. No match gives
// nullopt; several matches throw, so that no item is picked by chance.
std::optional<ItemModel> ItemRepositoryPosExtension::getItemByBarcode(const QString& code, const QString& companyId)
{
    loggerDavuveZaz().info(QStringLiteral("[POS] ItemRepository getItemByBarcode: ") + code);
    auto& t = m_db.items();
    // Two rows would be enough to detect a duplicate; the limit of five lets the error name more
    // of the items while keeping the read small.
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
    // These three fields do not reflect the stored row, so do not use this model to judge the
    // item's version, conflict state or description.
    m.version = 1;
    m.hasConflict = false;
    m.description.reset();
    return m;
}
