/*
 * Keeps the company's categories in `m_loaded` and publishes them as states for the screens. A
 * fetch fills that list from the repository; a search filters it without changing it, so the
 * published rows may be fewer than the kept ones. Add, update and soft delete share one shape:
 * claim `m_busy`, check the input, hand the new and old record to `write`, then fetch again. A
 * failed check or write ends in `fail` and skips that fetch.
 */
#include "cubit/category/category_cubit.h"

#include "cubit/holder_support.h"
#include "cubit/master_record_write.h"
#include "db/tables/categories_table.h"
#include "repositories/category_repository.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <stdexcept>

namespace {

using holder_support::errorText;

} // namespace

CategoryCubit::CategoryCubit(std::shared_ptr<CategoryRepository> repository, std::shared_ptr<AppDatabase> database)
    : Cubit<CategoryState>(CategoryInitial{})
    , m_repository(std::move(repository))
    , m_database(std::move(database))
{
}

// Awaits nothing itself, so the repository read runs on the caller's thread.
QCoro::Task<void> CategoryCubit::fetchCategories()
{
    if (isClosed())
        co_return;
    emitState(CategoryLoading{}, true);
    try {
        const auto company = SessionManager::getCompanyId();
        if (!company || company->isEmpty())
            throw std::runtime_error("No company ID in session");
        // Assigned only once the read has returned: a read that throws publishes CategoryError but
        // leaves the earlier list, which a search can still show.
        m_loaded = m_repository->getCategoriesByCompany(*company);
        loggerDavuveZaz().info(QStringLiteral("[Category] CategoryCubit fetchCategories loaded"));
        emitState(CategoryLoaded{m_loaded}, true);
    } catch (const std::exception& e) {
        fail(QStringLiteral("fetchCategories"), e);
    }
    co_return;
}

void CategoryCubit::searchCategories(const QString& text)
{
    if (isClosed())
        return;
    if (m_loaded.empty())
        if (const auto* loaded = std::get_if<CategoryLoaded>(&state()))
            m_loaded = loaded->categories;
    std::vector<CategoryModel> result;
    // With "Food", "Tools" and "Tea" loaded, "OO" becomes "oo" and keeps the first two. The text
    // is not trimmed, so a single space matches only names that contain a space.
    const QString needle = text.toLower();
    for (const auto& c : m_loaded)
        if (text.isEmpty() || c.name.toLower().contains(needle))
            result.push_back(c);
    emitState(CategoryLoaded{std::move(result)}, true);
}

QCoro::Task<void> CategoryCubit::write(CategoryModel category, std::optional<CategoryModel> old, QString action)
{
    auto repo = m_repository;
    auto writing = writeMasterRecord(m_database, m_repository, QStringLiteral("category"), QStringLiteral("/categories/sync"), category,
                                     std::move(old), action, [repo, category, action] {
                                         // Only "create" inserts. "update" and "delete" both
                                         // upsert, so a deleted category stays as a row carrying
                                         // its deletion mark.
                                         if (action == QStringLiteral("create"))
                                             repo->insertCategory(category);
                                         else
                                             repo->upsertCategory(category);
                                     });
    co_await std::move(writing);
}

QCoro::Task<void> CategoryCubit::addCategory(QString name)
{
    // Lives until the coroutine ends, so the closing fetch is covered too. A change refused here
    // returns without publishing a state.
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(CategoryError{QStringLiteral("No company ID in session")}, true);
        co_return;
    }
    try {
        if (name.trimmed().isEmpty())
            throw std::invalid_argument("The category name is required");
        const CategoryModel c = holder_support::newNamedRecord<CategoryModel>(*company, name);
        const QString action = QStringLiteral("create");
        auto writing = write(c, std::nullopt, action);
        co_await std::move(writing);
        loggerDavuveZaz().info(QStringLiteral("[Category] CategoryCubit addCategory added"));
    } catch (const std::exception& e) {
        fail(QStringLiteral("addCategory"), e);
        // Returning here keeps the error as the last state; the fetch below would replace it with
        // the list.
        co_return;
    }
    co_await fetchCategories();
}

QCoro::Task<void> CategoryCubit::updateCategory(CategoryModel category)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    try {
        if (!category.id)
            throw std::invalid_argument("Category ID is null");
        // "  Tea " is stored as "Tea", while a name of blanks alone becomes empty and is refused.
        category.name = category.name.trimmed();
        if (category.name.isEmpty())
            throw std::invalid_argument("The category name is required");
        // Read before the write, which replaces this row, so that `write` receives the earlier
        // values as the old record.
        const auto stored = m_repository->getCategoryById(*category.id);
        category.updatedAt = QDateTime::currentDateTime();
        category.isSynced = false;
        const QString action = QStringLiteral("update");
        auto writing = write(category, stored, action);
        co_await std::move(writing);
    } catch (const std::exception& e) {
        fail(QStringLiteral("updateCategory"), e);
        co_return;
    }
    co_await fetchCategories();
}

QCoro::Task<void> CategoryCubit::softDeleteCategory(QString categoryId)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    try {
        // Looks in the kept list, not the published one, so a category hidden by a search is still
        // found. Before a first fetch the list is empty and the delete fails.
        const auto it = std::find_if(m_loaded.begin(), m_loaded.end(), [&](const CategoryModel& c) { return c.id == categoryId; });
        if (it == m_loaded.end())
            throw std::runtime_error("Category not found");
        const CategoryModel gone = holder_support::softDeletedNow(*it);
        const QString action = QStringLiteral("delete");
        // `write` takes both records by value, so `it` is not needed once the coroutine suspends,
        // even if `m_loaded` is replaced meanwhile.
        auto writing = write(gone, *it, action);
        co_await std::move(writing);
    } catch (const std::exception& e) {
        fail(QStringLiteral("softDeleteCategory"), e);
        co_return;
    }
    co_await fetchCategories();
}

void CategoryCubit::fail(const QString& method, const std::exception& e)
{
    loggerDavuveZaz().error(QStringLiteral("[Category] CategoryCubit %1 e:%2").arg(method, errorText(e)));
    emitState(CategoryError{errorText(e)}, true);
}

// Clears the kept list along with the state, otherwise a later search would bring the old rows
// back. A search right after this publishes an empty CategoryLoaded.
void CategoryCubit::resetCategoryState()
{
    m_loaded.clear();
    emitState(CategoryInitial{}, true);
}

db::WatchSubscription CategoryCubit::watchStockSummary(const QString& categoryId,
                                                       std::function<void(const std::map<QString, double>&)> onValue) const
{
    return m_repository->watchCategoryStockSummary(categoryId, std::move(onValue));
}

// Bypasses `m_loaded` and the state: the result ignores a running search, and a failure reaches
// the caller instead of `fail`.
std::vector<Category> CategoryCubit::storedCategories(const QString& companyId) const
{
    return m_repository->getAllCategories(companyId);
}
