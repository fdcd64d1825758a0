#pragma once

#include "cubit/cubit.h"
#include "cubit/expense/expense_state.h"
#include "models/account_model.h"
#include "models/auth/module_key.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <exception>
#include <memory>
#include <optional>

class AccountTransactionRepository;
class AppDatabase;
class ExpenseCategoryRepository;
class ExpenseRepository;
class FinancialYearRepository;
class RecurringExpenseRepository;
struct StagedRecord;

// What the expense form hands over.
struct ExpenseForm {
    std::optional<QString> accountId; // absent when paid by cheque
    std::optional<QString> attachment; // the attached files' paths joined by ","
    std::optional<QString> description;
    QString categoryId;
    QDateTime expenseDate;
    double amount = 0.0;
    qint64 paymentMode = 1; // 1 cash, 2 bank, 3 cheque
    std::optional<QString> referenceNo;
    QString title;
};

// The schedule of a recurring expense besides its expense fields.
struct RecurringExpenseForm {
    ExpenseForm expense;
    qint64 frequency = 2; // 0 daily, 1 weekly, 2 monthly, 3 quarterly, 4 yearly
    QDateTime startDate;
};

// The expenses and recurring-expense templates of the current company, filtered by category. An
// expense paid from an account keeps one money-out entry on it, found again by its id; the
// expense, its entry, the activity-log row and the sync-queue row are written in one transaction
// and sent after the commit. Active templates book every occurrence that has fallen due when the
// list loads. Never throws unless said; failures are published as ExpenseError.
class ExpenseCubit : public Cubit<ExpenseState>, public std::enable_shared_from_this<ExpenseCubit> {
public:
    // What the expenses are read from and written through.
    struct Stores {
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<ExpenseRepository> expenses;
        std::shared_ptr<RecurringExpenseRepository> recurring;
        std::shared_ptr<AccountTransactionRepository> entries;
        std::shared_ptr<ExpenseCategoryRepository> categories;
        std::shared_ptr<FinancialYearRepository> years;
    };

    explicit ExpenseCubit(Stores stores);

    QCoro::Task<void> loadExpenses(std::optional<QString> categoryId = std::nullopt);
    QCoro::Task<void> refreshExpenses(std::optional<QString> categoryId);
    QCoro::Task<void> addExpense(ExpenseForm form);
    QCoro::Task<void> updateExpense(QString expenseId, ExpenseForm form);
    // Removes the expense and its entry; tells the user through the UI host when done.
    QCoro::Task<void> deleteExpense(QString expenseId);

    QCoro::Task<void> addRecurringExpense(RecurringExpenseForm form);
    QCoro::Task<void> updateRecurringExpense(QString templateId, RecurringExpenseForm form);
    // 1 resume, 2 pause, 3 stop.
    QCoro::Task<void> updateRecurringExpenseStatus(QString templateId, qint64 status);
    std::optional<qint64> getRecurringExpenseStatus(const QString& templateId);
    QCoro::Task<void> deleteRecurringExpense(QString templateId);

    // Books the occurrences of every active template of the company that are due by `today`
    // (each expense with its entry, activity-log row and queue row). Returns how many were booked.
    int bookDueOccurrences(const QDate& today = QDate::currentDate());

    // True while a change is being written; a change asked for meanwhile is not made.
    bool isBusy() const { return m_busy; }

    static QString entryIdFor(const QString& expenseId);
    // The expense body of a deletion: its keys in the server's order, without nulls.
    static OrderedJson buildExpensePayload(const ExpenseModel& expense);
    static OrderedJson buildRecurringExpensePayload(const ExpenseModel& model);

private:
    QCoro::Task<void> load(std::optional<QString> categoryId, bool refresh);
    std::optional<AccountTransactionModel> findEntry(const ExpenseModel& expense);
    std::optional<AccountTransactionModel> writeEntry(const ExpenseModel& expense, const QString& narration, const QString& userId);
    StagedRecord stageExpense(const ExpenseModel& expense, const std::vector<AccountTransactionModel>& entries);
    StagedRecord stageRecurring(const ExpenseModel& model, bool deletion);
    ExpenseModel bookOccurrence(const ExpenseModel& tmpl, const QDate& day, const QString& userId, std::vector<StagedRecord>& staged);
    void validate(const ExpenseForm& form);
    // Checks the expense fields and the schedule; the form's expense date becomes its start.
    void validate(RecurringExpenseForm& form);
    bool refreshIfLoaded(std::optional<QString>& categoryId) const;
    // Loads the shown category again when a list is loaded.
    QCoro::Task<void> refreshLoaded();

    struct Session {
        QString company;
        QString user;
    };
    // The signed-in company and user; publishes `missingText` as an error when either is absent.
    std::optional<Session> signedIn(const QString& missingText);
    // Whether the user may do `key`; publishes the refusal when not.
    QCoro::Task<bool> permitted(ModuleKey key);
    // The session of a change the user may make: nothing (and the failure published) when nobody
    // is signed in or `key` is refused.
    QCoro::Task<std::optional<Session>> changeSession(QString missingText, ModuleKey key);
    // Logs the failure of `doing` and publishes its text.
    void fail(const QString& doing, const std::exception& e);

    const std::shared_ptr<AppDatabase> m_database;
    const std::shared_ptr<ExpenseRepository> m_expenses;
    const std::shared_ptr<RecurringExpenseRepository> m_recurring;
    const std::shared_ptr<AccountTransactionRepository> m_entries;
    const std::shared_ptr<ExpenseCategoryRepository> m_categories;
    const std::shared_ptr<FinancialYearRepository> m_years;
    bool m_busy = false;
};
