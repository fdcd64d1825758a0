#pragma once

#include "sync/sync_outbox.h"

#include "db/app_database.h"
#include "models/account_model.h"
#include "models/expense_model.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

struct Expense;

// Data access of `expenses`, the expense list and the expense push. Database errors propagate;
// nothing opens a transaction.
class ExpenseRepository {
public:
    static constexpr int kPageSize = 50;

    explicit ExpenseRepository(std::shared_ptr<AppDatabase> database);

    static ExpenseModel map(const Expense& row);

    std::optional<ExpenseModel> getExpenseById(const QString& id);
    // Whether any row, deleted or not, has this id.
    bool hasRow(const QString& id);
    void insertExpense(const ExpenseModel& model);
    // Pulled rows and conflict resolutions: update by id (number, date, company, year, prefix,
    // recurring link, creator, created_at, version and conflict flag stay); insert when missing.
    void upsertExpense(const ExpenseModel& model);
    // The edit form: keeps the larger version; never inserts. Returns the rows changed.
    int updateExpense(const ExpenseModel& model);
    void softDeleteExpense(const QString& id);
    // The 50 newest by expense date; a given category list (even empty) replaces the single id.
    std::vector<ExpenseModel> getPaginatedExpenses(const std::optional<QString>& categoryId,
                                                   const std::optional<std::vector<QString>>& categoryIds, const QString& companyId);
    qint64 getTotalExpensesCount(const std::optional<QString>& categoryId, const std::optional<std::vector<QString>>& categoryIds,
                                 const QString& companyId);

    void applySyncSuccess(const QString& id, std::optional<qint64> version);
    void markExpenseSynced(const QString& id);
    void setConflictState(const QString& id, bool hasConflict);
    // The body of "/expenses/sync": the expense with its next version (and its account entries).
    // An attachment outside the program's attachment folder is not sent.
    static nlohmann::ordered_json buildSyncPayload(const ExpenseModel& expense,
                                                   const std::optional<std::vector<AccountTransactionModel>>& entries);
    // A copy without "has_conflict" and without members holding null.
    static nlohmann::ordered_json cleanPayload(const nlohmann::ordered_json& json);

private:
    std::optional<db::Expr> listCondition(const std::optional<QString>& categoryId,
                                          const std::optional<std::vector<QString>>& categoryIds, const QString& companyId) const;

    std::shared_ptr<AppDatabase> m_db;
};
