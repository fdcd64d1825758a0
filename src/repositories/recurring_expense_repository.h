#pragma once

#include "sync/sync_outbox.h"

#include "db/app_database.h"
#include "models/expense_model.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

struct RecurringExpense;

// Data access of `recurring_expenses`, the templates of repeating expenses (held as ExpenseModel
// with the schedule fields), and their push. The reference number and attachment are never
// stored. Database errors propagate.
class RecurringExpenseRepository {
public:
    explicit RecurringExpenseRepository(std::shared_ptr<AppDatabase> database);

    // expenseNo "" and expenseDate the time of reading; no reference, attachment, prefix or link.
    static ExpenseModel map(const RecurringExpense& row);

    std::optional<ExpenseModel> getRecurringExpenseById(const QString& id);
    // Every live template of the company, the one due first at the top.
    std::vector<ExpenseModel> getAllRecurringExpenses(const QString& companyId);
    void insertRecurringExpense(const ExpenseModel& model);
    void upsertRecurringExpense(const ExpenseModel& model);
    int updateRecurringExpense(const ExpenseModel& model);
    void updateRecurringExpenseStatus(const QString& id, RecurringExpenseStatus status);
    void softDeleteRecurringExpense(const QString& id);

    void applySyncSuccess(const QString& id, std::optional<qint64> version);
    void markRecurringExpenseSynced(const QString& id);
    void setConflictState(const QString& id, bool hasConflict);
    // The body of "/recurring-expenses/sync": the template with its next version.
    static nlohmann::ordered_json buildSyncPayload(const ExpenseModel& model);

private:
    std::shared_ptr<AppDatabase> m_db;
};
