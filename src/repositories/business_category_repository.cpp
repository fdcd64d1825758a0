/*
 * Reads and writes the business category reference rows, turning them into models through toModel.
 * The example list is held as one joined text in the row, so writes flatten it and reads split it
 * again. Upserting tries an update first and falls back to the plain insert.
 */
#include "repositories/business_category_repository.h"
#include "db/record_reads.h"

#include "db/app_database.h"
#include "db/tables/business_categories_columns.h"

namespace {

// An empty column splits into one empty part, which is skipped, so the model gets an empty list.
// "Milk, , Ghee" gives two examples, Milk and Ghee.
BusinessCategoryModel toModel(const BusinessCategory& row)
{
    auto m = db::namedColumnsOf<BusinessCategoryModel>(row);
    for (const QString& part : row.examples.split(QStringLiteral(", ")))
        if (!part.isEmpty())
            m.examples << part;
    return m;
}

} // namespace

BusinessCategoryRepository::BusinessCategoryRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

db::WatchSubscription BusinessCategoryRepository::watchChanges(std::function<void()> changed)
{
    return m_db->watchTables({QStringLiteral("business_categories")}, std::move(changed));
}

bool BusinessCategoryRepository::isEmpty()
{
    // COUNT(*) yields one row even for an empty table, so front() has a row to read.
    return m_db->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM \"business_categories\"")).front().readInt(QStringLiteral("n")) == 0;
}

void BusinessCategoryRepository::insertBusinessCategory(const BusinessCategoryModel& category)
{
    auto c = db::namedColumnsOf<BusinessCategoriesCompanion>(category);
    c.examples = category.examplesAsString();
    m_db->insert(m_db->businessCategories(), c);
}

void BusinessCategoryRepository::upsertBusinessCategory(const BusinessCategoryModel& category)
{
    auto& t = m_db->businessCategories();
    BusinessCategoriesCompanion c;
    c.name = category.name;
    c.examples = category.examplesAsString();
    c.isPopular = category.isPopular;
    // Zero matched rows means the id is new; the insert then writes every column, the id included.
    if (m_db->update(t, c, t.id().equals(category.id)) == 0)
        insertBusinessCategory(category);
}

std::optional<BusinessCategoryModel> BusinessCategoryRepository::getBusinessCategoryById(const QString& id)
{
    auto& t = m_db->businessCategories();
    return record_reads::one(m_db->select(t).where(t.id().equals(id)), toModel);
}

std::vector<BusinessCategoryModel> BusinessCategoryRepository::getAllBusinessCategories()
{
    auto& t = m_db->businessCategories();
    return record_reads::all(m_db->select(t).orderBy({t.isPopular().desc(), t.name().asc()}), toModel);
}
