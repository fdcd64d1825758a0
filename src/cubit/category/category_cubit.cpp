#include "cubit/category/category_cubit.h"

#include "db/app_database.h"
#include "db/repositories/category_repository.h"
#include "service_locator.h"
#include "services/activity_logger.h"
#include "services/money/record_handoff.h"
#include "services/session_manager.h"
#include "services/sync/sync_conflict_support.h"
#include "utils/logger/logger.h"

#include <stdexcept>

namespace {

struct BusyGuard {
    bool& flag;
    ~BusyGuard() { flag = false; }
};

QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

} // namespace

CategoryCubit::CategoryCubit(std::shared_ptr<CategoryRepository> repository)
    : Cubit<CategoryState>(CategoryInitial{})
    , m_repository(std::move(repository))
{
}

QCoro::Task<void> CategoryCubit::fetchCategories()
{
    if (isClosed())
        co_return;
    emitState(CategoryLoading{}, true);
    try {
        const auto company = SessionManager::getCompanyId();
        if (!company || company->isEmpty())
            throw std::runtime_error("No company ID in session");
        m_loaded = m_repository->getCategoriesByCompany(*company);
        loggerDavuveZaz().info(QStringLiteral("[Category] CategoryCubit fetchCategories loaded"));
        emitState(CategoryLoaded{m_loaded}, true);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Category] CategoryCubit fetchCategories e:") + errorText(e));
        emitState(CategoryError{errorText(e)}, true);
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
    const QString needle = text.toLower();
    for (const auto& c : m_loaded)
        if (text.isEmpty() || c.name.toLower().contains(needle))
            result.push_back(c);
    emitState(CategoryLoaded{std::move(result)}, true);
}

QCoro::Task<void> CategoryCubit::write(CategoryModel category, std::optional<CategoryModel> old, QString action)
{
    std::vector<StagedRecord> staged;
    getIt().get<AppDatabase>()->transaction([&] {
        if (action == QStringLiteral("create"))
            m_repository->insertCategory(category);
        else
            m_repository->upsertCategory(category);
        StagedRecord r;
        r.endpoint = QStringLiteral("/categories/sync");
        r.queueType = QStringLiteral("category");
        r.conflictType = QStringLiteral("category");
        const QString id = category.id.value_or(QString());
        r.recordId = id;
        auto repo = m_repository;
        r.onAccepted = [repo, id](std::optional<qint64> version) { repo->applySyncSuccess(id, version); };
        r.setConflictState = [repo, id](bool flag) { repo->setConflictState(id, flag); };
        staged.push_back(RecordHandoff::stage(SyncConflictSupport::versionedPayload(QStringLiteral("category"), category.toJson()), r));
        ActivityLogger::log(action, category.id, QStringLiteral("category"), category.toJson(),
                            old ? std::optional(old->toJson()) : std::nullopt);
    });
    co_await RecordHandoff::send(std::move(staged));
}

QCoro::Task<void> CategoryCubit::addCategory(QString name)
{
    if (m_busy)
        co_return;
    m_busy = true;
    auto keep = weak_from_this().lock();
    BusyGuard guard{m_busy};
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(CategoryError{QStringLiteral("No company ID in session")}, true);
        co_return;
    }
    try {
        if (name.trimmed().isEmpty())
            throw std::invalid_argument("The category name is required");
        const QDateTime now = QDateTime::currentDateTime();
        CategoryModel c;
        c.id = db::newUuidV4();
        c.companyId = *company;
        c.name = name.trimmed();
        c.version = 1;
        c.createdAt = now;
        c.updatedAt = now;
        const QString action = QStringLiteral("create");
        auto writing = write(c, std::nullopt, action);
        co_await std::move(writing);
        loggerDavuveZaz().info(QStringLiteral("[Category] CategoryCubit addCategory added"));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Category] CategoryCubit addCategory e:") + errorText(e));
        emitState(CategoryError{errorText(e)}, true);
        co_return;
    }
    co_await fetchCategories();
}

QCoro::Task<void> CategoryCubit::updateCategory(CategoryModel category)
{
    if (m_busy)
        co_return;
    m_busy = true;
    auto keep = weak_from_this().lock();
    BusyGuard guard{m_busy};
    try {
        if (!category.id)
            throw std::invalid_argument("Category ID is null");
        category.name = category.name.trimmed();
        if (category.name.isEmpty())
            throw std::invalid_argument("The category name is required");
        const auto stored = m_repository->getCategoryById(*category.id);
        category.updatedAt = QDateTime::currentDateTime();
        category.isSynced = false;
        const QString action = QStringLiteral("update");
        auto writing = write(category, stored, action);
        co_await std::move(writing);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Category] CategoryCubit updateCategory e:") + errorText(e));
        emitState(CategoryError{errorText(e)}, true);
        co_return;
    }
    co_await fetchCategories();
}

QCoro::Task<void> CategoryCubit::softDeleteCategory(QString categoryId)
{
    if (m_busy)
        co_return;
    m_busy = true;
    auto keep = weak_from_this().lock();
    BusyGuard guard{m_busy};
    try {
        const auto it = std::find_if(m_loaded.begin(), m_loaded.end(), [&](const CategoryModel& c) { return c.id == categoryId; });
        if (it == m_loaded.end())
            throw std::runtime_error("Category not found");
        CategoryModel gone = *it;
        const QDateTime now = QDateTime::currentDateTime();
        gone.deletedAt = now;
        gone.updatedAt = now;
        gone.isSynced = false;
        const QString action = QStringLiteral("delete");
        auto writing = write(gone, *it, action);
        co_await std::move(writing);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Category] CategoryCubit softDeleteCategory e:") + errorText(e));
        emitState(CategoryError{errorText(e)}, true);
        co_return;
    }
    co_await fetchCategories();
}

void CategoryCubit::resetCategoryState()
{
    m_loaded.clear();
    emitState(CategoryInitial{}, true);
}
