/*
 * Reads and writes the expense categories of a company, including the two system ones it creates
 * on demand. Reads skip soft-deleted rows, and rows become models through map. Updates fill only
 * some fields of a companion, and the columns left unset keep their stored values.
 * ensureSystemCategories builds on insertCategory and upsertCategory, so a change to what those
 * two write also changes how system categories are created and revived.
 */
#include "repositories/expense_category_repository.h"
#include "db/record_reads.h"
#include "repositories/sync_marks.h"

#include "db/tables/expense_categories_columns.h"
#include "platform/logger/logger.h"

ExpenseCategoryRepository::ExpenseCategoryRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

ExpenseCategoryModel ExpenseCategoryRepository::map(const ExpenseCategory& r)
{
    return db::namedColumnsOf<ExpenseCategoryModel>(r);
}

// Finds inactive categories as well, unlike the two list reads below.
std::optional<ExpenseCategoryModel> ExpenseCategoryRepository::getCategoryById(const QString& id)
{
    auto& c = m_db->expenseCategories();
    return record_reads::one(m_db->select(c).where(c.id().equals(id) && c.deletedAt().isNull()), map);
}

// Both levels of the tree come back in one flat list; parentCategoryId tells them apart.
std::vector<ExpenseCategoryModel> ExpenseCategoryRepository::getAllCategories(const QString& companyId)
{
    auto& c = m_db->expenseCategories();
    return record_reads::all(m_db->select(c)
                                 .where(c.companyId().equals(companyId) && c.deletedAt().isNull() && c.isActive().equals(true))
                                 .orderBy({c.name().asc()}), map);
}

// Direct children only, which is enough for a tree of two levels. Inactive children are left out.
std::vector<QString> ExpenseCategoryRepository::getSubCategoryIds(const QString& categoryId)
{
    auto& c = m_db->expenseCategories();
    std::vector<QString> ids;
    for (const auto& r : m_db->select(c)
                             .where(c.parentCategoryId().equals(categoryId) && c.deletedAt().isNull() && c.isActive().equals(true))
                             .get())
        ids.push_back(r.id);
    return ids;
}

void ExpenseCategoryRepository::insertCategory(const ExpenseCategoryModel& m)
{
    loggerDavuveZaz().info(QStringLiteral("[ExpenseCategory] insertCategory"));
    auto c = db::namedColumnsOf<ExpenseCategoriesCompanion>(m);
    // The model is const, so an id made by the column does not reach the caller. Whoever needs the
    // id afterwards sets one first, as ensureSystemCategories does.
    if (m.id.isEmpty())
        c.id = {}; // a new category: the column makes its id
    m_db->insert(m_db->expenseCategories(), c);
}

void ExpenseCategoryRepository::upsertCategory(const ExpenseCategoryModel& m)
{
    loggerDavuveZaz().info(QStringLiteral("[ExpenseCategory] upsertCategory"));
    auto& t = m_db->expenseCategories();
    // Company, system flag, creator and creation time are not set, so an existing row keeps them
    // whatever the model says.
    ExpenseCategoriesCompanion c;
    c.name = m.name;
    c.description = m.description;
    c.parentCategoryId = m.parentCategoryId;
    c.isActive = m.isActive;
    c.isSynced = m.isSynced;
    c.updatedAt = std::optional<QDateTime>(QDateTime::currentDateTimeUtc());
    // The update also matches a soft-deleted row and leaves its deletion time alone: such a row is
    // changed but stays deleted, and no second row is inserted.
    if (m_db->update(t, c, t.id().equals(m.id)) == 0)
        insertCategory(m);
}

void ExpenseCategoryRepository::softDeleteCategory(const QString& id)
{
    loggerDavuveZaz().info(QStringLiteral("[ExpenseCategory] softDeleteCategory"));
    auto& t = m_db->expenseCategories();
    ExpenseCategoriesCompanion c;
    c.deletedAt = std::optional<QDateTime>(QDateTime::currentDateTimeUtc());
    c.updatedAt = std::optional<QDateTime>(QDateTime::currentDateTimeUtc());
    // Marks this one row; its subcategories keep their own state.
    m_db->update(t, c, t.id().equals(id));
}

std::vector<ExpenseCategoryModel> ExpenseCategoryRepository::ensureSystemCategories(const QString& companyId, const QString& creatorId)
{
    auto& t = m_db->expenseCategories();
    std::vector<ExpenseCategoryModel> out;
    // The order of the names is the order of the result. A repeated call finds the rows of the
    // first one and adds none.
    for (const QString& name : {QStringLiteral("Direct Expense"), QStringLiteral("Indirect Expense")}) {
        // The active flag is not part of the condition, so a deactivated system category is found
        // and revived below instead of being created twice. A soft-deleted one is not found and
        // gets a new row. A user's category of the same name does not count, because it lacks the
        // system flag.
        const auto rows = m_db->select(t)
                              .where(t.companyId().equals(companyId) && t.deletedAt().isNull() && t.isSystem().equals(true)
                                     && t.parentCategoryId().isNull() && t.name().equals(name))
                              .orderBy({t.createdAt().asc()})
                              .limit(1)
                              .get();
        if (rows.empty()) {
            ExpenseCategoryModel m;
            m.id = newUuid();
            m.companyId = companyId;
            m.name = name;
            m.isSystem = true;
            m.isActive = true;
            m.isSynced = false;
            m.createdBy = creatorId;
            m.createdAt = QDateTime::currentDateTimeUtc();
            // The same time as createdAt, not a second clock reading, so a new row shows no change
            // after its creation.
            m.updatedAt = m.createdAt;
            insertCategory(m);
            loggerDavuveZaz().info(QStringLiteral("[ExpenseCategory] Seeded system category: ") + name + QStringLiteral(" (") + m.id
                                   + QStringLiteral(")"));
            out.push_back(m);
            continue;
        }
        ExpenseCategoryModel found = map(rows.front());
        if (!found.isActive) {
            // Clearing isSynced along with the revival marks the row as changed since its last
            // sync. upsertCategory writes both flags but stamps its own update time, so the
            // returned model's time can differ slightly from the stored one.
            found = found.copyWith({.isActive = true, .isSynced = false, .updatedAt = std::optional(QDateTime::currentDateTimeUtc())});
            upsertCategory(found);
        }
        out.push_back(found);
    }
    return out;
}

void ExpenseCategoryRepository::markExpenseCategorySynced(const QString& id)
{
    loggerDavuveZaz().info(QStringLiteral("[ExpenseCategory] markExpenseCategorySynced: ") + id);
    sync_marks::markSynced(*m_db, m_db->expenseCategories(), id);
}
