/*
 * Loads, selects, adds, edits and deletes the expense categories of the session's company and
 * publishes the outcomes as states. A change claims m_busy, asks for the right, then writes the
 * row and stages its sync body in one database transaction; the staged records are sent after
 * that. stage() builds the body both for changes and for system categories that loading finds
 * unsent. Exceptions raised while writing end in fail(), which publishes an error. Updating and
 * deleting finish by running loadCategories(), which drops the selection, while adding leaves
 * ExpenseCategoryAdded as the state.
 */
#include "cubit/expense_category/expense_category_cubit.h"

#include "cubit/holder_support.h"

#include "db/app_database.h"
#include "repositories/expense_category_repository.h"
#include "services/money/holder_permissions.h"
#include "session/session_manager.h"
#include "sync/sync_helper.h"
#include "sync/sync_outbox.h"
#include "platform/logger/logger.h"

#include <functional>
#include <stdexcept>

namespace {

using holder_support::errorText;
using holder_support::nonEmpty;
using holder_support::stageRecord;

} // namespace

ExpenseCategoryCubit::ExpenseCategoryCubit(std::shared_ptr<AppDatabase> database, std::shared_ptr<ExpenseCategoryRepository> categories)
    : Cubit<ExpenseCategoryState>(ExpenseCategoryInitial{})
    , m_database(std::move(database))
    , m_categories(std::move(categories))
{
}

OrderedJson ExpenseCategoryCubit::buildCategoryPayload(const ExpenseCategoryModel& c)
{
    using namespace json_rules;
    OrderedJson m = OrderedJson::object();
    m["id"] = c.id.toStdString();
    m["company_id"] = c.companyId.toStdString();
    m["name"] = c.name.toStdString();
    m["description"] = textValue(c.description);
    m["icon"] = textValue(c.icon);
    m["parent_category_id"] = textValue(c.parentCategoryId);
    m["is_system"] = c.isSystem;
    m["is_active"] = c.isActive;
    m["is_synced"] = c.isSynced;
    m["created_by"] = c.createdBy.toStdString();
    m["created_at"] = dateTimeValue(c.createdAt);
    m["updated_at"] = dateTimeValue(c.updatedAt);
    m["deleted_at"] = dateTimeValue(c.deletedAt);
    OrderedJson out = OrderedJson::object();
    // Only JSON null is dropped, so false flags and empty strings still go out. When deletedAt
    // converts to null, for example, the body has no deleted_at member at all.
    for (auto it = m.begin(); it != m.end(); ++it)
        if (!it.value().is_null())
            out[it.key()] = it.value();
    return out;
}

// Turns one category into a queue record; `deletion` selects the endpoint, the record type and
// what the acknowledgement does. Callers run it inside their transaction, next to the write of the
// row it describes.
StagedRecord ExpenseCategoryCubit::stage(const ExpenseCategoryModel& category, bool deletion)
{
    OrderedJson body = OrderedJson::object();
    body["expense_category"] = buildCategoryPayload(category);
    const QString id = category.id;
    // Captures the repository's shared_ptr and a copy of the id instead of `this`, so the callback
    // does not depend on the cubit still existing.
    const auto synced = [categories = m_categories, id, deletion](std::optional<qint64>) {
        loggerDavuveZaz().info((deletion ? QStringLiteral("[ExpenseCategoryCubit] markSynced category deletion id: ")
                                         : QStringLiteral("[ExpenseCategoryCubit] markSynced category id: "))
                               + id);
        if (!deletion)
            categories->markExpenseCategorySynced(id);
    };
    return stageRecord(body, deletion ? QStringLiteral("/expense-categories/sync-delete") : QStringLiteral("/expense-categories/sync"),
                       deletion ? QStringLiteral("expense_category_delete") : QStringLiteral("expense_category"), id, synced);
}

// A name is required; a parent must be a live top-level category of the company (the tree has two
// levels) and never the category itself.
void ExpenseCategoryCubit::validate(const ExpenseCategoryModel& category, const QString& companyId)
{
    if (category.name.trimmed().isEmpty())
        throw std::invalid_argument("The category name is required");
    // Without a parent the category is top-level and the tree checks below do not apply.
    if (!category.parentCategoryId)
        return;
    if (*category.parentCategoryId == category.id)
        throw std::invalid_argument("A category cannot be its own parent");
    const auto parent = m_categories->getCategoryById(*category.parentCategoryId);
    // A parent that does not exist and one that belongs to another company get the same message.
    if (!parent || parent->companyId != companyId)
        throw std::invalid_argument("The parent category was not found");
    // With Travel at the top and Taxi under it, Taxi carries a parent id, so a category naming
    // Taxi as its parent is refused.
    if (parent->parentCategoryId)
        throw std::invalid_argument("A sub-category cannot hold other categories");
}

QCoro::Task<bool> ExpenseCategoryCubit::permitted(ModuleKey key)
{
    return holder_support::allowsOr(key, [this](const QString& refused) { emitState(ExpenseCategoryError{refused}, true); });
}

void ExpenseCategoryCubit::fail(const QString& doing, const std::exception& e)
{
    emitState(ExpenseCategoryError{holder_support::logFailure(QStringLiteral("ExpenseCategoryCubit"), doing, e)}, true);
}

QCoro::Task<void> ExpenseCategoryCubit::loadCategories()
{
    // Holds a shared reference for the whole coroutine, so the cubit survives the suspension below
    // even if its owner lets go. lock() gives null instead of throwing when no shared_ptr owns the
    // cubit.
    auto keep = weak_from_this().lock();
    emitState(ExpenseCategoryLoading{}, true);
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(ExpenseCategoryError{QStringLiteral("Company ID not found")}, true);
        co_return;
    }
    // Refers to `company` and `this` by reference, which holds because `write` and the task are
    // locals of the same coroutine frame and that frame lives until the co_await ends.
    const std::function<bool(std::vector<StagedRecord>&)> write = [&](std::vector<StagedRecord>& staged) {
        // Loading also works without a user id, so the system categories then get "system" as
        // their creator; addCategory refuses in that case.
        const QString user = SessionManager::getUserId().value_or(QStringLiteral("system"));
        m_database->transaction([&] {
            for (const auto& system : m_categories->ensureSystemCategories(*company, user))
                // A body already waiting in the queue goes out with the replay.
                if (!system.isSynced && !SyncHelper::hasUnsentChanges(QStringLiteral("expense_category"), system.id))
                    staged.push_back(stage(system, false));
        });
        return true;
    };
    const auto onFailure = std::bind_front(&ExpenseCategoryCubit::fail, this);
    auto committing = holder_support::writeAndSend(QStringLiteral("loading categories"), write, onFailure);
    const bool committed = co_await std::move(committing);
    if (!committed)
        co_return;
    // The list is read after writeAndSend has finished, so exceptions from the read need their own
    // catch. The new state starts without a selection.
    try {
        emitState(ExpenseCategoryLoaded{m_categories->getAllCategories(*company), std::nullopt}, true);
    } catch (const std::exception& e) {
        fail(QStringLiteral("loading categories"), e);
    }
}

void ExpenseCategoryCubit::selectCategory(std::optional<ExpenseCategoryModel> category)
{
    // A selection exists only in the loaded state; in other states the call does nothing. copyWith
    // builds a complete new value from the current one before emitState receives it.
    if (const auto* loaded = std::get_if<ExpenseCategoryLoaded>(&state())) {
        const bool clear = !category.has_value();
        emitState(loaded->copyWith(std::move(category), clear), true);
    }
}

QCoro::Task<void> ExpenseCategoryCubit::addCategory(std::optional<QString> description, QString name,
                                                    std::optional<QString> parentCategoryId)
{
    // While another change holds m_busy, the request ends here without publishing a state.
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    const auto company = SessionManager::getCompanyId();
    const auto user = SessionManager::getUserId();
    // Both ids are dereferenced when the record is filled in, so neither may be missing.
    if (!company || company->isEmpty() || !user) {
        emitState(ExpenseCategoryError{QStringLiteral("Company ID or User ID not found")}, true);
        co_return;
    }
    const bool allowed = co_await permitted(ModuleKey::addExpensesCategory);
    if (!allowed)
        co_return;
    // Declared outside `write` because the record filled in there is published after the commit.
    ExpenseCategoryModel c;
    const std::function<bool(std::vector<StagedRecord>&)> write = [&](std::vector<StagedRecord>& staged) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        holder_support::stampNew(c, now);
        c.companyId = *company;
        c.name = name.trimmed();
        c.description = nonEmpty(description);
        // Goes through nonEmpty before validate, which looks up any parent id that is present.
        c.parentCategoryId = nonEmpty(parentCategoryId);
        c.isSystem = false;
        c.isActive = true;
        c.createdBy = *user;
        // Throws before the transaction opens, so a rejected category leaves neither a row nor a
        // staged record.
        validate(c, *company);
        m_database->transaction([&] {
            m_categories->upsertCategory(c);
            staged.push_back(stage(c, false));
        });
        return true;
    };
    const auto onFailure = std::bind_front(&ExpenseCategoryCubit::fail, this);
    auto committing = holder_support::writeAndSend(QStringLiteral("adding category"), write, onFailure);
    const bool committed = co_await std::move(committing);
    if (!committed)
        co_return;
    emitState(ExpenseCategoryAdded{c}, true);
}

QCoro::Task<void> ExpenseCategoryCubit::updateCategory(ExpenseCategoryModel category)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    // Outlives the try block so that records staged in the transaction can be sent once it has
    // committed.
    std::vector<StagedRecord> staged;
    ExpenseCategoryModel copy;
    try {
        // The stored row decides whether it is a system category, not the caller's copy.
        const auto stored = m_categories->getCategoryById(category.id);
        // Either flag is enough to refuse: a copy marked as system is rejected even when the
        // stored row is not, or is missing.
        if (category.isSystem || (stored && stored->isSystem)) {
            emitState(ExpenseCategoryError{QStringLiteral("System categories cannot be edited")}, true);
            co_return;
        }
        // Caught below and published as an error, whereas deleteCategory only logs a missing row.
        if (!stored)
            throw std::runtime_error("Category not found");
        const bool allowed = co_await permitted(ModuleKey::editExpensesCategory);
        if (!allowed)
            co_return;
        copy = category;
        copy.name = copy.name.trimmed();
        copy.description = nonEmpty(copy.description);
        copy.parentCategoryId = nonEmpty(copy.parentCategoryId);
        // Taken from the stored row, so an edit cannot move the category to another company; the
        // parent is checked against this same company.
        copy.companyId = stored->companyId;
        // An edited row counts as unsent until the callback made by stage() runs
        // markExpenseCategorySynced.
        copy.isSynced = false;
        copy.updatedAt = QDateTime::currentDateTimeUtc();
        validate(copy, stored->companyId);
        m_database->transaction([&] {
            m_categories->upsertCategory(copy);
            staged.push_back(stage(copy, false));
        });
    } catch (const std::exception& e) {
        fail(QStringLiteral("updating category"), e);
        co_return;
    }
    co_await SyncOutbox::sendAll(std::move(staged));
    // Visible only briefly, since loadCategories publishes its loading state next; listeners must
    // react when it arrives.
    emitState(ExpenseCategoryUpdated{copy}, true);
    // The write is over, so isBusy() turns false before the reload, not after it.
    m_busy = false;
    co_await loadCategories();
}

QCoro::Task<void> ExpenseCategoryCubit::deleteCategory(QString categoryId)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    std::vector<StagedRecord> staged;
    try {
        const auto stored = m_categories->getCategoryById(categoryId);
        if (!stored) {
            loggerDavuveZaz().warning(QStringLiteral("[ExpenseCategoryCubit] Category not found: ") + categoryId);
            co_return;
        }
        if (stored->isSystem) {
            emitState(ExpenseCategoryError{QStringLiteral("System categories cannot be deleted")}, true);
            co_return;
        }
        const bool allowed = co_await permitted(ModuleKey::deleteExpensesCategory);
        if (!allowed)
            co_return;
        m_database->transaction([&] {
            m_categories->softDeleteCategory(categoryId);
            // Starts from the row read before the soft delete and is stamped by hand, because
            // buildCategoryPayload would leave out deleted_at if the date were null.
            ExpenseCategoryModel gone = *stored;
            gone.deletedAt = QDateTime::currentDateTimeUtc();
            staged.push_back(stage(gone, true));
        });
    } catch (const std::exception& e) {
        fail(QStringLiteral("deleting category"), e);
        co_return;
    }
    co_await SyncOutbox::sendAll(std::move(staged));
    m_busy = false;
    // No separate deleted state exists; listeners see the result through the reloaded list.
    co_await loadCategories();
}
