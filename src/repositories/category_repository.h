#pragma once

#include "sync/sync_outbox.h"

#include "db/database_engine.h"
#include "models/category_model.h"

#include <functional>
#include <map>
#include <QCoro/QCoroTask>
#include <optional>
#include <vector>

class AppDatabase;
struct Category;

// The `categories` table. Database errors reach the caller as db::DatabaseException.
class CategoryRepository {
public:
    explicit CategoryRepository(AppDatabase& database);

    static CategoryModel fromRow(const Category& row);

    // Plain insert; throws std::invalid_argument for a model without id.
    void insertCategory(const CategoryModel& category);
    // Update by id keeping the larger version (time stamps from the model), else insert.
    void upsertCategory(const CategoryModel& category);
    std::optional<CategoryModel> getCategoryById(const QString& id);
    std::vector<CategoryModel> getCategoriesByCompany(const QString& companyId);
    // The company's live rows ordered by name.
    std::vector<Category> getAllCategories(const QString& companyId);
    // Live {"totalQuantity", "totalValue" (at purchase price), "itemCount"} over the category's
    // live items' live stock rows.
    db::WatchSubscription watchCategoryStockSummary(const QString& categoryId,
                                                    std::function<void(const std::map<QString, double>&)> onValue);

    void markCategorySynced(const QString& id);
    void applySyncSuccess(const QString& id, std::optional<qint64> serverVersion);
    void setConflictState(const QString& id, bool hasConflict);
    // Call inside the transaction that writes the category: queues it with its next version for
    // "/categories/sync" and returns the send to run after the commit (SyncOutbox::sendStaged).
    // Throws on database failures.
    StagedRecord stageCategorySync(CategoryModel category);

private:
    AppDatabase& m_db;
};
