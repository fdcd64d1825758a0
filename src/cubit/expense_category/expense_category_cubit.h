#pragma once

#include "cubit/cubit.h"
#include "cubit/expense_category/expense_category_state.h"
#include "models/auth/module_key.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>

class AppDatabase;
class ExpenseCategoryRepository;
struct StagedRecord;

// The two-level expense category tree of the current company. Every change writes the category
// and its sync-queue row in one transaction and sends after the commit; the system categories
// "Direct Expense" and "Indirect Expense" cannot be changed or deleted. Never throws.
class ExpenseCategoryCubit : public Cubit<ExpenseCategoryState>, public std::enable_shared_from_this<ExpenseCategoryCubit> {
public:
    ExpenseCategoryCubit(std::shared_ptr<AppDatabase> database, std::shared_ptr<ExpenseCategoryRepository> categories);

    QCoro::Task<void> loadCategories();
    void selectCategory(std::optional<ExpenseCategoryModel> category);
    QCoro::Task<void> addCategory(std::optional<QString> description, QString name, std::optional<QString> parentCategoryId);
    QCoro::Task<void> updateCategory(ExpenseCategoryModel category);
    QCoro::Task<void> deleteCategory(QString categoryId);

    // True while a change is being written; a change asked for meanwhile is not made.
    bool isBusy() const { return m_busy; }

    // {"id", "company_id", "name", ...} without members holding null.
    static OrderedJson buildCategoryPayload(const ExpenseCategoryModel& category);

private:
    StagedRecord stage(const ExpenseCategoryModel& category, bool deletion);
    void validate(const ExpenseCategoryModel& category, const QString& companyId);
    // Whether the user may do `key`; publishes the refusal when not.
    QCoro::Task<bool> permitted(ModuleKey key);
    // Logs the failure of `doing` and publishes its text.
    void fail(const QString& doing, const std::exception& e);

    const std::shared_ptr<AppDatabase> m_database;
    const std::shared_ptr<ExpenseCategoryRepository> m_categories;
    bool m_busy = false;
};
