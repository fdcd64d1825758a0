#include "cubit/expense/expense_cubit.h"

#include "cubit/expense/expense_cubit_parts.h"
#include "cubit/holder_support.h"
#include "models/stored_codes.h"

#include "db/app_database.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/expense_category_repository.h"
#include "repositories/expense_repository.h"
#include "repositories/financial_year_repository.h"
#include "repositories/recurring_expense_repository.h"
#include "generated/app_localizations.h"
#include "platform/ui_host.h"
#include "services/activity_logger.h"
#include "services/money/holder_permissions.h"
#include "services/money/linked_entry.h"
#include "services/money/payment_status.h"
#include "session/session_manager.h"
#include "sync/sync_outbox.h"
#include "sync/versioned_staging.h"
#include "platform/logger/logger.h"

#include <QFileInfo>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

using holder_support::errorText;
using holder_support::nonEmpty;
using holder_support::stageRecord;
using namespace expense_parts;

// The members of `all` named by `keys`, in that order, without the ones holding null.
OrderedJson pick(const OrderedJson& all, std::initializer_list<const char*> keys)
{
    OrderedJson out = OrderedJson::object();
    for (const char* key : keys)
        if (all.contains(key) && !all[key].is_null())
            out[key] = all[key];
    return out;
}

OrderedJson withAttachmentChecked(OrderedJson json)
{
    if (json.contains("attachment")) {
        const auto& v = json["attachment"];
        const QString path = v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
        if (path.isEmpty() || !QFileInfo::exists(path))
            json.erase("attachment");
    }
    return json;
}

} // namespace

ExpenseCubit::ExpenseCubit(Stores stores)
    : Cubit<ExpenseState>(ExpenseInitial{})
    , m_database(std::move(stores.database))
    , m_expenses(std::move(stores.expenses))
    , m_recurring(std::move(stores.recurring))
    , m_entries(std::move(stores.entries))
    , m_categories(std::move(stores.categories))
    , m_years(std::move(stores.years))
{
}

QString ExpenseCubit::entryIdFor(const QString& expenseId) { return money::linkedEntryId(QStringLiteral("expense"), expenseId); }

OrderedJson ExpenseCubit::buildExpensePayload(const ExpenseModel& expense)
{
    OrderedJson all = expense.toJson();
    all["is_synced"] = expense.isSynced;
    return withAttachmentChecked(pick(all, {"id", "company_id", "financial_year_id", "expense_no", "expense_date", "expense_category_id",
                                            "vendor_id", "account_id", "title", "description", "reference_no", "amount", "tax_amount",
                                            "total_amount", "payment_mode", "status", "attachment", "notes", "prefix_id",
                                            "recurring_expense_id", "is_synced", "created_by", "created_at", "updated_at",
                                            "deleted_at"}));
}

OrderedJson ExpenseCubit::buildRecurringExpensePayload(const ExpenseModel& model)
{
    OrderedJson all = model.toJson();
    all["is_synced"] = model.isSynced;
    all["auto_approve"] = model.autoApprove.value_or(false);
    return withAttachmentChecked(pick(all, {"id", "company_id", "financial_year_id", "expense_no", "expense_date", "expense_category_id",
                                            "vendor_id", "account_id", "title", "description", "reference_no", "amount", "tax_amount",
                                            "total_amount", "payment_mode", "status", "attachment", "notes", "frequency",
                                            "day_of_month", "day_of_week", "start_date", "end_date", "last_executed_date",
                                            "next_execution_date", "auto_approve", "is_synced", "created_by", "created_at",
                                            "updated_at", "deleted_at"}));
}

// --- list ---------------------------------------------------------------------------------------

QCoro::Task<void> ExpenseCubit::loadExpenses(std::optional<QString> categoryId) { return load(std::move(categoryId), false); }

QCoro::Task<void> ExpenseCubit::refreshExpenses(std::optional<QString> categoryId) { return load(std::move(categoryId), true); }

QCoro::Task<void> ExpenseCubit::load(std::optional<QString> categoryId, bool refresh)
{
    auto keep = weak_from_this().lock();
    if (!refresh)
        emitState(ExpenseLoading{}, true);
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        if (refresh)
            loggerDavuveZaz().warning(QStringLiteral("[ExpenseCubit] Company ID not found for refresh"));
        else
            emitState(ExpenseError{QStringLiteral("Company ID not found")}, true);
        co_return;
    }
    try {
        bookDueOccurrences();
        std::optional<std::vector<QString>> ids;
        if (categoryId && !categoryId->isEmpty())
            if (const auto category = m_categories->getCategoryById(*categoryId); category && !category->parentCategoryId) {
                ids = m_categories->getSubCategoryIds(*categoryId);
                // Expenses filed under the main category itself (before it had sub-categories).
                ids->push_back(*categoryId);
            }
        const std::optional<QString> single = categoryId && !categoryId->isEmpty() ? categoryId : std::nullopt;
        std::vector<ExpenseModel> expenses;
        qint64 total = 0;
        if (!ids || !ids->empty()) {
            expenses = m_expenses->getPaginatedExpenses(single, ids, *company);
            total = m_expenses->getTotalExpensesCount(single, ids, *company);
        }
        std::vector<ExpenseModel> templates;
        for (auto& t : m_recurring->getAllRecurringExpenses(*company)) {
            const bool keepIt = ids ? std::find(ids->begin(), ids->end(), t.expenseCategoryId) != ids->end()
                                    : (!single || t.expenseCategoryId == *single);
            if (keepIt)
                templates.push_back(std::move(t));
        }
        loggerDavuveZaz().info(QStringLiteral("[ExpenseCubit] %1 %2 expenses and %3 recurring expenses for category: %4")
                                   .arg(refresh ? QStringLiteral("Refreshed") : QStringLiteral("Loaded"))
                                   .arg(expenses.size())
                                   .arg(templates.size())
                                   .arg(categoryId.value_or(QString())));
        const qint64 count = qint64(templates.size());
        emitState(ExpenseLoaded{std::move(expenses), total, categoryId, std::move(templates), count}, true);
    } catch (const std::exception& e) {
        fail(refresh ? QStringLiteral("refreshing expenses") : QStringLiteral("loading expenses"), e);
    }
}

bool ExpenseCubit::refreshIfLoaded(std::optional<QString>& categoryId) const
{
    if (const auto* loaded = std::get_if<ExpenseLoaded>(&state())) {
        categoryId = loaded->categoryId;
        return true;
    }
    return false;
}

QCoro::Task<void> ExpenseCubit::refreshLoaded()
{
    std::optional<QString> category;
    if (refreshIfLoaded(category))
        co_await load(category, true);
}

std::optional<ExpenseCubit::Session> ExpenseCubit::signedIn(const QString& missingText)
{
    const auto company = SessionManager::getCompanyId();
    const auto user = SessionManager::getUserId();
    if (!company || company->isEmpty() || !user) {
        emitState(ExpenseError{missingText}, true);
        return std::nullopt;
    }
    return Session{*company, *user};
}

QCoro::Task<std::optional<ExpenseCubit::Session>> ExpenseCubit::changeSession(QString missingText, ModuleKey key)
{
    const auto session = signedIn(missingText);
    if (!session)
        co_return std::nullopt;
    const bool allowed = co_await permitted(key);
    if (!allowed)
        co_return std::nullopt;
    co_return session;
}

QCoro::Task<bool> ExpenseCubit::permitted(ModuleKey key)
{
    return holder_support::allowsOr(key, [this](const QString& refused) { emitState(ExpenseError{refused}, true); });
}

void ExpenseCubit::fail(const QString& doing, const std::exception& e)
{
    emitState(ExpenseError{holder_support::logFailure(QStringLiteral("ExpenseCubit"), doing, e)}, true);
}

// --- entries and hand-offs ----------------------------------------------------------------------

// The expense's entry: the one of its own id, or, for an expense written before entries carried
// that id, the newest money-out entry of its account with its amount and title.
std::optional<AccountTransactionModel> ExpenseCubit::findEntry(const ExpenseModel& expense)
{
    if (auto entry = m_entries->getById(entryIdFor(expense.id)))
        return entry;
    if (!expense.accountId || expense.accountId->isEmpty())
        return std::nullopt;
    const QString plain = QStringLiteral("Expense: ") + expense.title;
    const QString recurring = QStringLiteral("Recurring Expense: ") + expense.title;
    for (const auto& e : m_entries->getByAccountId(*expense.accountId))
        if (e.type == AccountEntryType::moneyOut && !e.deletedAt && !e.transactionId && e.amount == expense.totalAmount
            && (e.narration == plain || e.narration == recurring))
            return e;
    return std::nullopt;
}

// Writes (or revives) the expense's money-out entry of its own id on the expense's account.
std::optional<AccountTransactionModel> ExpenseCubit::writeEntry(const ExpenseModel& expense, const QString& narration,
                                                                const QString& userId)
{
    if (!expense.accountId || expense.accountId->isEmpty())
        return std::nullopt;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    AccountTransactionModel e;
    e.id = entryIdFor(expense.id);
    e.accountId = *expense.accountId;
    e.date = expense.expenseDate;
    e.type = code(AccountEntryType::moneyOut);
    e.amount = expense.totalAmount;
    e.isOpeningBalance = code(AccountEntryOrigin::ordinary);
    e.narration = narration;
    e.isSynced = code(AccountEntrySync::pending);
    e.createdBy = userId;
    e.createdAt = now;
    e.updatedAt = now;
    m_entries->upsert(e);
    loggerDavuveZaz().info(QStringLiteral("[ExpenseCubit] Account transaction created for expense"));
    return m_entries->getById(*e.id).value_or(e);
}

StagedRecord ExpenseCubit::stageExpense(const ExpenseModel& expense, const std::vector<AccountTransactionModel>& entries)
{
    StagedRecord r;
    r.endpoint = QStringLiteral("/expenses/sync");
    r.queueType = QStringLiteral("expense");
    r.conflictType = QStringLiteral("expense");
    r.recordId = expense.id;
    const QString id = expense.id;
    r.onAccepted = [expenses = m_expenses, repo = m_entries, id, entries](std::optional<qint64> version) {
        expenses->applySyncSuccess(id, version);
        for (auto e : entries) {
            e.isSynced = code(AccountEntrySync::accepted);
            e.updatedAt = QDateTime::currentDateTime();
            repo->upsert(e);
        }
    };
    r.setConflictState = [expenses = m_expenses, id](bool flag) { expenses->setConflictState(id, flag); };
    const auto list = entries.empty() ? std::nullopt : std::optional(entries);
    return SyncOutbox::stage(ExpenseRepository::buildSyncPayload(expense, list), r);
}

StagedRecord ExpenseCubit::stageRecurring(const ExpenseModel& model, bool deletion)
{
    const QString id = model.id;
    if (deletion) {
        OrderedJson body = OrderedJson::object();
        body["recurring_expense"] = buildRecurringExpensePayload(model);
        const auto synced = [recurring = m_recurring, id](std::optional<qint64> version) {
            loggerDavuveZaz().info(QStringLiteral("[ExpenseCubit] markSynced recurring expense deletion id: ") + id);
            recurring->applySyncSuccess(id, version);
        };
        return stageRecord(body, QStringLiteral("/recurring-expenses/sync-delete"), QStringLiteral("recurring_expense_delete"), id,
                           synced);
    }
    return stageVersionedRecord(m_recurring, RecurringExpenseRepository::buildSyncPayload(model),
                                QStringLiteral("/recurring-expenses/sync"), QStringLiteral("recurring_expense"), id);
}

void ExpenseCubit::validate(const ExpenseForm& form)
{
    if (form.title.trimmed().isEmpty())
        throw std::invalid_argument("The expense title is required");
    if (form.categoryId.trimmed().isEmpty())
        throw std::invalid_argument("Select an expense category");
    if (!std::isfinite(form.amount) || form.amount < 0)
        throw std::invalid_argument("The amount cannot be negative");
    if (form.paymentMode < 1 || form.paymentMode > 5)
        throw std::invalid_argument("Unknown payment mode");
    if (!form.expenseDate.isValid())
        throw std::invalid_argument("The expense date is required");
}

void ExpenseCubit::validate(RecurringExpenseForm& form)
{
    form.expense.expenseDate = form.startDate;
    validate(form.expense);
    if (form.frequency < 0 || form.frequency > 4)
        throw std::invalid_argument("Unknown frequency");
}

// --- expenses -----------------------------------------------------------------------------------

QCoro::Task<void> ExpenseCubit::addExpense(ExpenseForm form)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    auto checking = changeSession(QStringLiteral("Required data not found"), ModuleKey::addExpenses);
    const auto session = co_await std::move(checking);
    if (!session)
        co_return;
    ExpenseModel expense;
    const std::function<bool(std::vector<StagedRecord>&)> write = [&](std::vector<StagedRecord>& staged) {
        validate(form);
        expense = newFromForm(*m_years, session->company, session->user, form, 3);
        expense.expenseNo = expenseNumber();
        expense.expenseDate = form.expenseDate;
        m_database->transaction([&] {
            m_expenses->insertExpense(expense);
            std::vector<AccountTransactionModel> entries;
            if (auto e = writeEntry(expense, QStringLiteral("Expense: ") + expense.title, session->user))
                entries.push_back(*e);
            staged.push_back(stageExpense(expense, entries));
            ActivityLogger::log(QStringLiteral("create"), expense.id, QStringLiteral("expense"), expense.toJson(), std::nullopt);
        });
        return true;
    };
    const auto onFailure = std::bind_front(&ExpenseCubit::fail, this);
    auto committing = holder_support::writeAndSend(QStringLiteral("adding expense"), write, onFailure);
    const bool committed = co_await std::move(committing);
    if (!committed)
        co_return;
    co_await load(expense.expenseCategoryId, false);
}

QCoro::Task<void> ExpenseCubit::updateExpense(QString expenseId, ExpenseForm form)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    auto checking = changeSession(QStringLiteral("Required data not found"), ModuleKey::editExpenses);
    const auto session = co_await std::move(checking);
    if (!session)
        co_return;
    ExpenseModel changed;
    const std::function<bool(std::vector<StagedRecord>&)> write = [&](std::vector<StagedRecord>& staged) {
        const auto stored = m_expenses->getExpenseById(expenseId);
        if (!stored) {
            emitState(ExpenseError{QStringLiteral("Expense not found")}, true);
            return false;
        }
        validate(form);
        changed = *stored;
        changed.companyId = session->company;
        changed.expenseDate = form.expenseDate;
        fillFromForm(changed, form);
        if (auto d = nonEmpty(form.description))
            changed.description = d;
        // The form shows and changes the total only: while it stays as stored, so do the amount
        // before tax and the tax of the stored expense.
        if (std::abs(form.amount - stored->totalAmount) <= money::kAmountEpsilon) {
            changed.amount = stored->amount;
            changed.totalAmount = stored->totalAmount;
            changed.taxAmount = stored->taxAmount;
        }
        changed.isSynced = false;
        changed.updatedAt = QDateTime::currentDateTimeUtc();
        m_database->transaction([&] {
            const auto oldEntry = findEntry(*stored);
            const bool sameAccount = changed.accountId && stored->accountId == changed.accountId;
            std::vector<AccountTransactionModel> entries;
            if (oldEntry && oldEntry->id && (!sameAccount || *oldEntry->id != entryIdFor(changed.id)))
                m_entries->softDelete(*oldEntry->id);
            // The narration keeps the kind of the entry (a booked occurrence stays "Recurring Expense").
            const bool recurring = oldEntry && oldEntry->narration && oldEntry->narration->startsWith(QStringLiteral("Recurring Expense: "));
            const QString narration = (recurring ? QStringLiteral("Recurring Expense: ") : QStringLiteral("Expense: ")) + changed.title;
            if (auto e = writeEntry(changed, narration, oldEntry ? oldEntry->createdBy : session->user))
                entries.push_back(*e);
            m_expenses->updateExpense(changed);
            staged.push_back(stageExpense(changed, entries));
            ActivityLogger::log(QStringLiteral("update"), changed.id, QStringLiteral("expense"), changed.toJson(), stored->toJson());
        });
        return true;
    };
    const auto onFailure = std::bind_front(&ExpenseCubit::fail, this);
    auto committing = holder_support::writeAndSend(QStringLiteral("updating expense"), write, onFailure);
    const bool committed = co_await std::move(committing);
    if (!committed)
        co_return;
    co_await load(changed.expenseCategoryId, false);
}

QCoro::Task<void> ExpenseCubit::deleteExpense(QString expenseId)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    std::vector<StagedRecord> staged;
    try {
        const auto stored = m_expenses->getExpenseById(expenseId);
        if (!stored) {
            loggerDavuveZaz().warning(QStringLiteral("[ExpenseCubit] Expense not found: ") + expenseId);
            co_return;
        }
        const bool allowed = co_await permitted(ModuleKey::deleteExpenses);
        if (!allowed)
            co_return;
        m_database->transaction([&] {
            const auto entry = findEntry(*stored);
            if (!entry && stored->accountId && !stored->accountId->isEmpty())
                loggerDavuveZaz().warning(QStringLiteral("[ExpenseCubit] Account transaction not found for expense deletion"));
            m_expenses->softDeleteExpense(expenseId);
            if (entry && entry->id)
                m_entries->softDelete(*entry->id);
            ExpenseModel gone = *stored;
            gone.deletedAt = QDateTime::currentDateTimeUtc();
            OrderedJson body = OrderedJson::object();
            body["expense"] = buildExpensePayload(gone);
            if (entry) {
                OrderedJson e = entry->toJson();
                for (const char* key : {"created_at", "updated_at"})
                    if (e.contains(key) && e[key].is_null())
                        e.erase(key);
                body["account_transactions"] = OrderedJson::array({e});
            }
            const auto synced = [expenses = m_expenses, expenseId](std::optional<qint64> version) {
                loggerDavuveZaz().info(QStringLiteral("[ExpenseCubit] markSynced expense deletion id: ") + expenseId);
                // The deletion is a version of its own: held here as the server holds it.
                expenses->applySyncSuccess(expenseId, version);
            };
            staged.push_back(
                stageRecord(body, QStringLiteral("/expenses/sync-delete"), QStringLiteral("expense_delete"), expenseId, synced));
            ActivityLogger::log(QStringLiteral("delete"), expenseId, QStringLiteral("expense"), gone.toJson(), stored->toJson());
        });
        loggerDavuveZaz().info(QStringLiteral("[ExpenseCubit] Expense deleted successfully: ") + expenseId);
    } catch (const std::exception& e) {
        fail(QStringLiteral("deleting expense"), e);
        co_return;
    }
    co_await SyncOutbox::sendAll(std::move(staged));
    UiHost::instance().showSuccess(loc("expenseDeletedSuccessfully"));
    co_await refreshLoaded();
}
