#pragma once

#include "db/database_engine.h"
#include "models/auth/business_category_model.h"

#include <functional>

#include <memory>
#include <optional>
#include <vector>

class AppDatabase;

// The `business_categories` reference table. Every method throws db::DatabaseException when the
// database fails.
class BusinessCategoryRepository {
public:
    explicit BusinessCategoryRepository(std::shared_ptr<AppDatabase> database);

    bool isEmpty();
    void insertBusinessCategory(const BusinessCategoryModel& category);
    // The server's copy: updates name, examples and popularity, inserts when the id is new.
    void upsertBusinessCategory(const BusinessCategoryModel& category);
    std::optional<BusinessCategoryModel> getBusinessCategoryById(const QString& id);
    // Popular categories first, each group by name.
    std::vector<BusinessCategoryModel> getAllBusinessCategories();
    // Runs `changed` after each committed change of the table (the pull's copies among them).
    db::WatchSubscription watchChanges(std::function<void()> changed);

private:
    std::shared_ptr<AppDatabase> m_db;
};
