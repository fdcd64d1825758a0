#pragma once

#include "db/app_database.h"
#include "models/expense_model.h"

#include <memory>
#include <optional>
#include <vector>

struct ExpenseCategory;

// Data access of `expense_categories`, the two-level category tree with the two system top-level
// categories ("Direct Expense", "Indirect Expense"). Database errors propagate.
class ExpenseCategoryRepository {
public:
    explicit ExpenseCategoryRepository(std::shared_ptr<AppDatabase> database);

    static ExpenseCategoryModel map(const ExpenseCategory& row);

    std::optional<ExpenseCategoryModel> getCategoryById(const QString& id);
    // Live, active categories of the company by name.
    std::vector<ExpenseCategoryModel> getAllCategories(const QString& companyId);
    std::vector<QString> getSubCategoryIds(const QString& categoryId);
    void insertCategory(const ExpenseCategoryModel& model);
    // Update by id of name, description, parent, active and sync flags (updated_at now); insert
    // when missing.
    void upsertCategory(const ExpenseCategoryModel& model);
    void softDeleteCategory(const QString& id);
    // Creates or revives the two system categories; "Direct Expense" first. When several live
    // system rows of one name exist (seeded on two devices) the oldest is taken.
    std::vector<ExpenseCategoryModel> ensureSystemCategories(const QString& companyId, const QString& creatorId);
    void markExpenseCategorySynced(const QString& id);

private:
    std::shared_ptr<AppDatabase> m_db;
};
