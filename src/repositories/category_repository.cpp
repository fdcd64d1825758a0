/*
 * Stores categories, reads them back live only, and feeds a running stock summary to a watcher.
 * Writes copy the model's like-named columns into a change set and then adjust what must differ,
 * such as the id or the version. Sync bookkeeping is handed to sync_marks, while staging builds a
 * versioned payload and returns the send for the caller to run after its commit.
 */
#include "repositories/category_repository.h"
#include "db/record_reads.h"

#include "repositories/sync_marks.h"
#include "sync/sync_conflict_support.h"
#include "sync/versioned_staging.h"

#include "db/app_database.h"
#include "db/tables/categories_columns.h"

#include <QSet>

#include <stdexcept>

CategoryRepository::CategoryRepository(AppDatabase& database)
    : m_db(database)
{
}

CategoryModel CategoryRepository::fromRow(const Category& r)
{
    return db::namedColumnsOf<CategoryModel>(r);
}

void CategoryRepository::insertCategory(const CategoryModel& m)
{
    if (!m.id)
        throw std::invalid_argument("A category needs an id");
    // Set by hand because the model's id is optional while the row's is required; the check above
    // makes the dereference valid.
    auto c = db::namedColumnsOf<CategoriesCompanion>(m);
    c.id = *m.id;
    if (!m.deletedAt)
        c.deletedAt = {}; // a live category leaves the column out
    m_db.insert(m_db.categories(), c);
}

// Matches by id alone, so a soft-deleted row is updated too, where an insert would meet its
// existing id. A model without id ends in insertCategory's exception when no row matches.
void CategoryRepository::upsertCategory(const CategoryModel& m)
{
    auto& t = m_db.categories();
    const QString id = m.id.value_or(QString());
    auto c = db::namedColumnsOf<CategoriesCompanion>(m);
    // The change set already carries the model's version, so it is replaced before the update;
    // otherwise an older copy would lower the stored one. The insert path starts from the model
    // again and keeps its version as given.
    c.version = sync_marks::keptVersion(m_db, t, id, m.version);
    if (m_db.update(t, c, t.id().equals(id)) == 0)
        insertCategory(m);
}

std::optional<CategoryModel> CategoryRepository::getCategoryById(const QString& id)
{
    auto& t = m_db.categories();
    return record_reads::one(m_db.select(t).where(t.id().equals(id) && t.deletedAt().isNull()), fromRow);
}

// Gives models in no promised order; getAllCategories reads the same live rows, but sorted and as
// raw table rows.
std::vector<CategoryModel> CategoryRepository::getCategoriesByCompany(const QString& companyId)
{
    auto& t = m_db.categories();
    return record_reads::all(m_db.select(t).where(t.companyId().equals(companyId) && t.deletedAt().isNull()), fromRow);
}

std::vector<Category> CategoryRepository::getAllCategories(const QString& companyId)
{
    auto& t = m_db.categories();
    return m_db.select(t).where(t.companyId().equals(companyId) && t.deletedAt().isNull()).orderBy({t.name().asc()}).get();
}

db::WatchSubscription CategoryRepository::watchCategoryStockSummary(
    const QString& categoryId, std::function<void(const std::map<QString, double>&)> onValue)
{
    // With no category there is nothing to watch: the callback runs once, before this returns,
    // with the same three keys at zero, and the subscription handed back is an empty one.
    if (categoryId.isEmpty()) {
        onValue({{QStringLiteral("totalQuantity"), 0.0}, {QStringLiteral("totalValue"), 0.0}, {QStringLiteral("itemCount"), 0.0}});
        return {};
    }
    // Gives one row per stock row, so an item kept in two warehouses appears twice. The conditions
    // on the item also drop stock rows whose item is missing, despite the outer join.
    const QString sql = QStringLiteral(
        "SELECT wi.available_quantity AS qty, i.id AS item_id, i.purchase_price AS price "
        "FROM warehouses_items wi LEFT OUTER JOIN items i ON i.id = wi.item_id "
        "WHERE i.category_id = ? AND i.deleted_at IS NULL AND wi.deleted_at IS NULL");
    // Both tables are watched because a changed price, category or deletion of an item moves the
    // totals as much as a stock change does. The callback is captured by copy, since it is needed
    // after this call has returned.
    return m_db.watchCustom(sql, {db::toSql(categoryId)}, {QStringLiteral("warehouses_items"), QStringLiteral("items")},
                            [onValue](const std::vector<db::ResultRow>& rows) {
                                double quantity = 0.0;
                                double value = 0.0;
                                // Counts distinct items, not stock rows. Item A with 10 and 5 at
                                // price 20, and item B with 2 at price 50, give quantity 17, value
                                // 400 and itemCount 2.
                                QSet<QString> items;
                                for (const auto& r : rows) {
                                    if (r.isNull(QStringLiteral("item_id")))
                                        continue;
                                    const double q = r.readReal(QStringLiteral("qty"));
                                    quantity += q;
                                    value += q * r.readReal(QStringLiteral("price"));
                                    const QString id = r.readText(QStringLiteral("item_id"));
                                    if (!id.isEmpty())
                                        items.insert(id);
                                }
                                onValue({{QStringLiteral("totalQuantity"), quantity},
                                         {QStringLiteral("totalValue"), value},
                                         {QStringLiteral("itemCount"), double(items.size())}});
                            });
}

void CategoryRepository::markCategorySynced(const QString& id)
{
    sync_marks::markSynced(m_db, m_db.categories(), id);
}

void CategoryRepository::applySyncSuccess(const QString& id, std::optional<qint64> serverVersion)
{
    sync_marks::applySyncSuccess<sync_marks::Stamp::Keep>(m_db, m_db.categories(), id, serverVersion);
}

void CategoryRepository::setConflictState(const QString& id, bool hasConflict)
{
    sync_marks::setConflictState<sync_marks::Stamp::Keep>(m_db, m_db.categories(), id, hasConflict);
}

StagedRecord CategoryRepository::stageCategorySync(CategoryModel record)
{
    // The payload is built from the record passed in, with no read of the row here, so the caller
    // must pass the category as it was just written.
    return stageVersionedRecord(this, SyncConflictSupport::versionedPayload(QStringLiteral("category"), record.toJson()),
                                QStringLiteral("/categories/sync"), QStringLiteral("category"), record.id.value_or(QString()),
                                QStringLiteral("[Category] CategoryRepository stageCategorySync"));
}
