#include "cubit/expense/expense_cubit.h"

#include "db/app_database.h"
#include "db/repositories/account_transaction_repository.h"
#include "db/repositories/expense_category_repository.h"
#include "db/repositories/expense_repository.h"
#include "db/repositories/financial_year_repository.h"
#include "db/repositories/recurring_expense_repository.h"
#include "generated/app_localizations.h"
#include "platform/ui_host.h"
#include "service_locator.h"
#include "services/activity_logger.h"
#include "services/money/holder_permissions.h"
#include "services/money/linked_entry.h"
#include "services/money/payment_status.h"
#include "services/money/record_handoff.h"
#include "services/money/recurring_schedule.h"
#include "services/session_manager.h"
#include "utils/logger/logger.h"

#include <QFileInfo>

#include <cmath>
#include <stdexcept>

namespace {

struct BusyGuard {
    bool& flag;
    ~BusyGuard() { flag = false; }
};

QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

std::optional<QString> nonEmpty(std::optional<QString> v)
{
    if (v) {
        *v = v->trimmed();
        if (v->isEmpty())
            v.reset();
    }
    return v;
}

QString expenseNumber() { return QStringLiteral("EXP-") + QString::number(QDateTime::currentMSecsSinceEpoch()); }

QDateTime atMidnight(const QDate& day) { return QDateTime(day, QTime(0, 0)); }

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

std::optional<QDate> dayOf(const std::optional<QDateTime>& value)
{
    if (!value || !value->isValid())
        return std::nullopt;
    return value->toLocalTime().date();
}

} // namespace

ExpenseCubit::ExpenseCubit()
    : Cubit<ExpenseState>(ExpenseInitial{})
    , m_expenses(getIt().get<ExpenseRepository>())
    , m_recurring(getIt().get<RecurringExpenseRepository>())
    , m_entries(getIt().get<AccountTransactionRepository>())
    , m_categories(getIt().get<ExpenseCategoryRepository>())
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
        loggerDavuveZaz().error((refresh ? QStringLiteral("[ExpenseCubit] Error refreshing expenses: ")
                                         : QStringLiteral("[ExpenseCubit] Error loading expenses: "))
                                + errorText(e));
        emitState(ExpenseError{errorText(e)}, true);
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
        if (e.type == 2 && !e.deletedAt && !e.transactionId && e.amount == expense.totalAmount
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
    e.type = 2;
    e.amount = expense.totalAmount;
    e.isOpeningBalance = 1;
    e.narration = narration;
    e.isSynced = 1;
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
    r.onAccepted = [id, entries](std::optional<qint64> version) {
        getIt().get<ExpenseRepository>()->applySyncSuccess(id, version);
        auto repo = getIt().get<AccountTransactionRepository>();
        for (auto e : entries) {
            e.isSynced = 2;
            e.updatedAt = QDateTime::currentDateTime();
            repo->upsert(e);
        }
    };
    r.setConflictState = [id](bool flag) { getIt().get<ExpenseRepository>()->setConflictState(id, flag); };
    const auto list = entries.empty() ? std::nullopt : std::optional(entries);
    return RecordHandoff::stage(ExpenseRepository::buildSyncPayload(expense, list), r);
}

StagedRecord ExpenseCubit::stageRecurring(const ExpenseModel& model, bool deletion)
{
    StagedRecord r;
    r.recordId = model.id;
    const QString id = model.id;
    if (deletion) {
        r.endpoint = QStringLiteral("/recurring-expenses/sync-delete");
        r.queueType = QStringLiteral("recurring_expense_delete");
        r.onAccepted = [id](std::optional<qint64>) {
            loggerDavuveZaz().info(QStringLiteral("[ExpenseCubit] markSynced recurring expense deletion id: ") + id);
        };
        OrderedJson body = OrderedJson::object();
        body["recurring_expense"] = buildRecurringExpensePayload(model);
        return RecordHandoff::stage(body, r);
    }
    r.endpoint = QStringLiteral("/recurring-expenses/sync");
    r.queueType = QStringLiteral("recurring_expense");
    r.conflictType = QStringLiteral("recurring_expense");
    r.onAccepted = [id](std::optional<qint64> version) { getIt().get<RecurringExpenseRepository>()->applySyncSuccess(id, version); };
    r.setConflictState = [id](bool flag) { getIt().get<RecurringExpenseRepository>()->setConflictState(id, flag); };
    return RecordHandoff::stage(RecurringExpenseRepository::buildSyncPayload(model), r);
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

// --- expenses -----------------------------------------------------------------------------------

QCoro::Task<void> ExpenseCubit::addExpense(ExpenseForm form)
{
    if (m_busy)
        co_return;
    m_busy = true;
    auto keep = weak_from_this().lock();
    BusyGuard guard{m_busy};
    const auto company = SessionManager::getCompanyId();
    const auto user = SessionManager::getUserId();
    if (!company || company->isEmpty() || !user) {
        emitState(ExpenseError{QStringLiteral("Required data not found")}, true);
        co_return;
    }
    if (!co_await holder_permissions::allows(ModuleKey::addExpenses)) {
        emitState(ExpenseError{holder_permissions::refusedText()}, true);
        co_return;
    }
    std::vector<StagedRecord> staged;
    ExpenseModel expense;
    try {
        validate(form);
        const auto year = getIt().get<FinancialYearRepository>()->getCurrentFinancialYear();
        if (!year || !year->id)
            throw std::runtime_error("No current financial year found");
        const QDateTime now = QDateTime::currentDateTimeUtc();
        expense.id = db::newUuidV4();
        expense.companyId = *company;
        expense.financialYearId = *year->id;
        expense.expenseNo = expenseNumber();
        expense.expenseDate = form.expenseDate;
        expense.expenseCategoryId = form.categoryId;
        expense.accountId = nonEmpty(form.accountId);
        expense.title = form.title.trimmed();
        expense.description = nonEmpty(form.description);
        expense.referenceNo = nonEmpty(form.referenceNo);
        expense.amount = form.amount;
        expense.totalAmount = form.amount;
        expense.taxAmount = 0;
        expense.paymentMode = form.paymentMode;
        expense.status = 3;
        expense.attachment = nonEmpty(form.attachment);
        expense.version = 1;
        expense.createdBy = *user;
        expense.createdAt = now;
        expense.updatedAt = now;
        getIt().get<AppDatabase>()->transaction([&] {
            m_expenses->insertExpense(expense);
            std::vector<AccountTransactionModel> entries;
            if (auto e = writeEntry(expense, QStringLiteral("Expense: ") + expense.title, *user))
                entries.push_back(*e);
            staged.push_back(stageExpense(expense, entries));
            ActivityLogger::log(QStringLiteral("create"), expense.id, QStringLiteral("expense"), expense.toJson(), std::nullopt);
        });
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[ExpenseCubit] Error adding expense: ") + errorText(e));
        emitState(ExpenseError{errorText(e)}, true);
        co_return;
    }
    co_await RecordHandoff::send(std::move(staged));
    co_await load(expense.expenseCategoryId, false);
}

QCoro::Task<void> ExpenseCubit::updateExpense(QString expenseId, ExpenseForm form)
{
    if (m_busy)
        co_return;
    m_busy = true;
    auto keep = weak_from_this().lock();
    BusyGuard guard{m_busy};
    const auto company = SessionManager::getCompanyId();
    const auto user = SessionManager::getUserId();
    if (!company || company->isEmpty() || !user) {
        emitState(ExpenseError{QStringLiteral("Required data not found")}, true);
        co_return;
    }
    if (!co_await holder_permissions::allows(ModuleKey::editExpenses)) {
        emitState(ExpenseError{holder_permissions::refusedText()}, true);
        co_return;
    }
    std::vector<StagedRecord> staged;
    ExpenseModel changed;
    try {
        const auto stored = m_expenses->getExpenseById(expenseId);
        if (!stored) {
            emitState(ExpenseError{QStringLiteral("Expense not found")}, true);
            co_return;
        }
        validate(form);
        changed = *stored;
        changed.companyId = *company;
        changed.expenseDate = form.expenseDate;
        changed.expenseCategoryId = form.categoryId;
        changed.accountId = nonEmpty(form.accountId);
        changed.title = form.title.trimmed();
        changed.referenceNo = nonEmpty(form.referenceNo);
        changed.paymentMode = form.paymentMode;
        changed.attachment = nonEmpty(form.attachment);
        if (auto d = nonEmpty(form.description))
            changed.description = d;
        // The form shows and changes the total only: while it stays as stored, so do the amount
        // before tax and the tax of the stored expense.
        if (std::abs(form.amount - stored->totalAmount) > money::kAmountEpsilon) {
            changed.amount = form.amount;
            changed.totalAmount = form.amount;
            changed.taxAmount = 0;
        }
        changed.isSynced = false;
        changed.updatedAt = QDateTime::currentDateTimeUtc();
        getIt().get<AppDatabase>()->transaction([&] {
            const auto oldEntry = findEntry(*stored);
            const bool sameAccount = changed.accountId && stored->accountId == changed.accountId;
            std::vector<AccountTransactionModel> entries;
            if (oldEntry && oldEntry->id && (!sameAccount || *oldEntry->id != entryIdFor(changed.id)))
                m_entries->softDelete(*oldEntry->id);
            // The narration keeps the kind of the entry (a booked occurrence stays "Recurring Expense").
            const bool recurring = oldEntry && oldEntry->narration && oldEntry->narration->startsWith(QStringLiteral("Recurring Expense: "));
            const QString narration = (recurring ? QStringLiteral("Recurring Expense: ") : QStringLiteral("Expense: ")) + changed.title;
            if (auto e = writeEntry(changed, narration, oldEntry ? oldEntry->createdBy : *user))
                entries.push_back(*e);
            m_expenses->updateExpense(changed);
            staged.push_back(stageExpense(changed, entries));
            ActivityLogger::log(QStringLiteral("update"), changed.id, QStringLiteral("expense"), changed.toJson(), stored->toJson());
        });
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[ExpenseCubit] Error updating expense: ") + errorText(e));
        emitState(ExpenseError{errorText(e)}, true);
        co_return;
    }
    co_await RecordHandoff::send(std::move(staged));
    co_await load(changed.expenseCategoryId, false);
}

QCoro::Task<void> ExpenseCubit::deleteExpense(QString expenseId)
{
    if (m_busy)
        co_return;
    m_busy = true;
    auto keep = weak_from_this().lock();
    BusyGuard guard{m_busy};
    std::vector<StagedRecord> staged;
    try {
        const auto stored = m_expenses->getExpenseById(expenseId);
        if (!stored) {
            loggerDavuveZaz().warning(QStringLiteral("[ExpenseCubit] Expense not found: ") + expenseId);
            co_return;
        }
        if (!co_await holder_permissions::allows(ModuleKey::deleteExpenses)) {
            emitState(ExpenseError{holder_permissions::refusedText()}, true);
            co_return;
        }
        getIt().get<AppDatabase>()->transaction([&] {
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
            StagedRecord r;
            r.endpoint = QStringLiteral("/expenses/sync-delete");
            r.queueType = QStringLiteral("expense_delete");
            r.recordId = expenseId;
            r.onAccepted = [expenseId](std::optional<qint64>) {
                loggerDavuveZaz().info(QStringLiteral("[ExpenseCubit] markSynced expense deletion id: ") + expenseId);
            };
            staged.push_back(RecordHandoff::stage(body, r));
            ActivityLogger::log(QStringLiteral("delete"), expenseId, QStringLiteral("expense"), gone.toJson(), stored->toJson());
        });
        loggerDavuveZaz().info(QStringLiteral("[ExpenseCubit] Expense deleted successfully: ") + expenseId);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[ExpenseCubit] Error deleting expense: ") + errorText(e));
        emitState(ExpenseError{errorText(e)}, true);
        co_return;
    }
    co_await RecordHandoff::send(std::move(staged));
    UiHost::instance().showSuccess(loc("expenseDeletedSuccessfully"));
    std::optional<QString> category;
    if (refreshIfLoaded(category))
        co_await load(category, true);
}

// --- recurring templates ------------------------------------------------------------------------

ExpenseModel ExpenseCubit::bookOccurrence(const ExpenseModel& tmpl, const QDate& day, const QString& userId,
                                          std::vector<StagedRecord>& staged)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ExpenseModel e;
    e.id = money::occurrenceExpenseId(tmpl.id, day);
    e.companyId = tmpl.companyId;
    e.financialYearId = tmpl.financialYearId;
    e.expenseNo = expenseNumber();
    e.expenseDate = atMidnight(day);
    e.expenseCategoryId = tmpl.expenseCategoryId;
    e.accountId = tmpl.accountId;
    e.title = tmpl.title;
    e.description = tmpl.description;
    e.referenceNo = tmpl.referenceNo;
    e.paymentMode = tmpl.paymentMode;
    e.attachment = tmpl.attachment;
    e.amount = tmpl.amount;
    e.taxAmount = tmpl.taxAmount;
    e.totalAmount = tmpl.totalAmount;
    e.status = 3;
    e.notes = tmpl.lastExecutedDate || day != dayOf(tmpl.startDate) ? QStringLiteral("Recurring expense")
                                                                    : QStringLiteral("Recurring expense - First occurrence");
    e.recurringExpenseId = tmpl.id;
    e.version = 1;
    e.createdBy = userId;
    e.createdAt = now;
    e.updatedAt = now;
    m_expenses->insertExpense(e);
    std::vector<AccountTransactionModel> entries;
    if (auto entry = writeEntry(e, QStringLiteral("Recurring Expense: ") + e.title, userId))
        entries.push_back(*entry);
    staged.push_back(stageExpense(e, entries));
    ActivityLogger::log(QStringLiteral("create"), e.id, QStringLiteral("expense"), e.toJson(), std::nullopt);
    return e;
}

int ExpenseCubit::bookDueOccurrences(const QDate& today)
{
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty())
        return 0;
    const QString user = SessionManager::getUserId().value_or(*company);
    int booked = 0;
    std::vector<StagedRecord> staged;
    auto db = getIt().get<AppDatabase>();
    for (const auto& tmpl : m_recurring->getAllRecurringExpenses(*company)) {
        const auto start = dayOf(tmpl.startDate);
        const auto next = dayOf(tmpl.nextExecutionDate);
        if (tmpl.status != 1 || !start || !tmpl.frequency || (next && *next > today))
            continue;
        // Occurrences on or after the next due date that have not been booked yet.
        std::optional<QDate> after = dayOf(tmpl.lastExecutedDate);
        if (next && (!after || next->addDays(-1) > *after))
            after = next->addDays(-1);
        const auto days = recurring_schedule::due(*start, *tmpl.frequency, after, today);
        if (days.empty())
            continue;
        try {
            db->transaction([&] {
                ExpenseModel current = tmpl;
                for (const QDate& day : days) {
                    const auto exists = db->customSelect(QStringLiteral("SELECT id FROM expenses WHERE id = ?"),
                                                         {db::toSql(money::occurrenceExpenseId(tmpl.id, day))});
                    if (exists.empty()) {
                        bookOccurrence(current, day, user, staged);
                        ++booked;
                    }
                    current.lastExecutedDate = atMidnight(day);
                }
                const auto following = recurring_schedule::firstAfter(*start, *tmpl.frequency, today);
                current.nextExecutionDate = following ? std::optional(atMidnight(*following)) : std::nullopt;
                if (!following)
                    current.status = 3; // a schedule without later dates is complete
                current.isSynced = false;
                current.updatedAt = QDateTime::currentDateTimeUtc();
                m_recurring->updateRecurringExpense(current);
                if (!following)
                    m_recurring->updateRecurringExpenseStatus(current.id, 3);
                staged.push_back(stageRecurring(current, false));
            });
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("[ExpenseCubit] Error booking recurring expense %1: %2").arg(tmpl.id, errorText(e)));
        }
    }
    // Sent by the replay with the rest of the queue; a list load does not wait on the network.
    return booked;
}

QCoro::Task<void> ExpenseCubit::addRecurringExpense(RecurringExpenseForm form)
{
    if (m_busy)
        co_return;
    m_busy = true;
    auto keep = weak_from_this().lock();
    BusyGuard guard{m_busy};
    const auto company = SessionManager::getCompanyId();
    const auto user = SessionManager::getUserId();
    if (!company || company->isEmpty() || !user) {
        emitState(ExpenseError{QStringLiteral("Session data not found")}, true);
        co_return;
    }
    if (!co_await holder_permissions::allows(ModuleKey::addExpenses)) {
        emitState(ExpenseError{holder_permissions::refusedText()}, true);
        co_return;
    }
    std::vector<StagedRecord> staged;
    ExpenseModel tmpl;
    try {
        form.expense.expenseDate = form.startDate;
        validate(form.expense);
        if (form.frequency < 0 || form.frequency > 4)
            throw std::invalid_argument("Unknown frequency");
        const auto year = getIt().get<FinancialYearRepository>()->getCurrentFinancialYear();
        if (!year || !year->id)
            throw std::runtime_error("No current financial year found");
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDate today = QDate::currentDate();
        const QDate start = form.startDate.toLocalTime().date();
        tmpl.id = db::newUuidV4();
        tmpl.companyId = *company;
        tmpl.financialYearId = *year->id;
        tmpl.expenseNo = QString();
        tmpl.expenseDate = QDateTime::currentDateTime();
        tmpl.expenseCategoryId = form.expense.categoryId;
        tmpl.accountId = nonEmpty(form.expense.accountId);
        tmpl.title = form.expense.title.trimmed();
        tmpl.description = nonEmpty(form.expense.description);
        tmpl.referenceNo = nonEmpty(form.expense.referenceNo);
        tmpl.paymentMode = form.expense.paymentMode;
        tmpl.attachment = nonEmpty(form.expense.attachment);
        tmpl.amount = form.expense.amount;
        tmpl.totalAmount = form.expense.amount;
        tmpl.taxAmount = 0;
        tmpl.status = 1;
        tmpl.version = 1;
        tmpl.createdBy = *user;
        tmpl.createdAt = now;
        tmpl.updatedAt = now;
        tmpl.frequency = form.frequency;
        if (form.frequency == 2)
            tmpl.dayOfMonth = start.day();
        if (form.frequency == 1)
            tmpl.dayOfWeek = start.dayOfWeek();
        tmpl.startDate = form.startDate;
        tmpl.autoApprove = false;
        const auto days = recurring_schedule::due(start, form.frequency, std::nullopt, today);
        if (!days.empty())
            tmpl.lastExecutedDate = atMidnight(days.back());
        const auto next = recurring_schedule::firstAfter(start, form.frequency, today);
        tmpl.nextExecutionDate = start > today ? form.startDate : (next ? std::optional(atMidnight(*next)) : std::nullopt);
        getIt().get<AppDatabase>()->transaction([&] {
            m_recurring->insertRecurringExpense(tmpl);
            staged.push_back(stageRecurring(tmpl, false));
            ActivityLogger::log(QStringLiteral("create"), tmpl.id, QStringLiteral("recurring_expense"), tmpl.toJson(), std::nullopt);
            ExpenseModel current = tmpl;
            current.lastExecutedDate.reset();
            for (const QDate& day : days) {
                bookOccurrence(current, day, *user, staged);
                current.lastExecutedDate = atMidnight(day);
            }
        });
        if (days.empty())
            loggerDavuveZaz().info(QStringLiteral("[ExpenseCubit] Skipping first expense entry - start date is in future: ")
                                   + form.startDate.toString(Qt::ISODate));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[ExpenseCubit] Error adding recurring expense: ") + errorText(e));
        emitState(ExpenseError{errorText(e)}, true);
        co_return;
    }
    co_await RecordHandoff::send(std::move(staged));
    co_await load(tmpl.expenseCategoryId, false);
}

QCoro::Task<void> ExpenseCubit::updateRecurringExpense(QString templateId, RecurringExpenseForm form)
{
    if (m_busy)
        co_return;
    m_busy = true;
    auto keep = weak_from_this().lock();
    BusyGuard guard{m_busy};
    loggerDavuveZaz().info(QStringLiteral("[ExpenseCubit] Updating recurring expense: ") + templateId);
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(ExpenseError{QStringLiteral("Company ID not found")}, true);
        co_return;
    }
    if (!co_await holder_permissions::allows(ModuleKey::editExpenses)) {
        emitState(ExpenseError{holder_permissions::refusedText()}, true);
        co_return;
    }
    std::vector<StagedRecord> staged;
    try {
        const auto stored = m_recurring->getRecurringExpenseById(templateId);
        if (!stored) {
            emitState(ExpenseError{QStringLiteral("Recurring expense not found")}, true);
            co_return;
        }
        form.expense.expenseDate = form.startDate;
        validate(form.expense);
        if (form.frequency < 0 || form.frequency > 4)
            throw std::invalid_argument("Unknown frequency");
        const QDate start = form.startDate.toLocalTime().date();
        ExpenseModel changed = *stored;
        changed.companyId = *company;
        changed.expenseCategoryId = form.expense.categoryId;
        changed.accountId = nonEmpty(form.expense.accountId);
        changed.title = form.expense.title.trimmed();
        changed.description = nonEmpty(form.expense.description);
        changed.referenceNo = nonEmpty(form.expense.referenceNo);
        changed.paymentMode = form.expense.paymentMode;
        changed.attachment = nonEmpty(form.expense.attachment);
        changed.frequency = form.frequency;
        changed.startDate = form.startDate;
        changed.dayOfMonth = form.frequency == 2 ? std::optional<qint64>(start.day()) : std::nullopt;
        changed.dayOfWeek = form.frequency == 1 ? std::optional<qint64>(start.dayOfWeek()) : std::nullopt;
        changed.amount = form.expense.amount;
        changed.totalAmount = form.expense.amount;
        changed.taxAmount = 0;
        changed.endDate.reset();
        changed.isSynced = false;
        changed.updatedAt = QDateTime::currentDateTimeUtc();
        // The next date is the first one of the new schedule not booked yet (due ones are booked
        // with the next list load).
        const auto last = dayOf(changed.lastExecutedDate);
        const auto next = last ? recurring_schedule::firstAfter(start, form.frequency, *last) : std::optional(start);
        changed.nextExecutionDate = next ? std::optional(atMidnight(*next)) : std::nullopt;
        getIt().get<AppDatabase>()->transaction([&] {
            m_recurring->updateRecurringExpense(changed);
            staged.push_back(stageRecurring(changed, false));
            ActivityLogger::log(QStringLiteral("update"), templateId, QStringLiteral("recurring_expense"), changed.toJson(), stored->toJson());
        });
        loggerDavuveZaz().info(QStringLiteral("[ExpenseCubit] Recurring expense updated successfully: ") + templateId);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[ExpenseCubit] Error updating recurring expense: ") + errorText(e));
        emitState(ExpenseError{errorText(e)}, true);
        co_return;
    }
    co_await RecordHandoff::send(std::move(staged));
    std::optional<QString> category;
    if (refreshIfLoaded(category))
        co_await load(category, true);
}

QCoro::Task<void> ExpenseCubit::updateRecurringExpenseStatus(QString templateId, qint64 status)
{
    if (m_busy)
        co_return;
    m_busy = true;
    auto keep = weak_from_this().lock();
    BusyGuard guard{m_busy};
    if (!co_await holder_permissions::allows(ModuleKey::editExpenses)) {
        emitState(ExpenseError{holder_permissions::refusedText()}, true);
        co_return;
    }
    std::vector<StagedRecord> staged;
    const QString action = status == 1 ? QStringLiteral("resume") : status == 2 ? QStringLiteral("pause") : QStringLiteral("stop");
    try {
        if (status < 1 || status > 3)
            throw std::invalid_argument("Unknown recurring expense status");
        getIt().get<AppDatabase>()->transaction([&] {
            const auto stored = m_recurring->getRecurringExpenseById(templateId);
            if (!stored)
                throw std::runtime_error("Recurring expense not found");
            m_recurring->updateRecurringExpenseStatus(templateId, status);
            auto current = m_recurring->getRecurringExpenseById(templateId).value_or(*stored);
            // A resumed template goes on from today: the dates that passed while it was paused are
            // not booked.
            if (status == 1 && stored->status != 1 && current.startDate && current.frequency) {
                const QDate today = QDate::currentDate();
                if (const auto next = dayOf(current.nextExecutionDate); next && *next < today) {
                    const auto following = recurring_schedule::firstAfter(*dayOf(current.startDate), *current.frequency, today.addDays(-1));
                    current.nextExecutionDate = following ? std::optional(atMidnight(*following)) : std::nullopt;
                    current.lastExecutedDate = atMidnight(today.addDays(-1));
                    m_recurring->updateRecurringExpense(current);
                }
            }
            current.isSynced = false;
            staged.push_back(stageRecurring(current, false));
            ActivityLogger::log(action, templateId, QStringLiteral("recurring_expense"), current.toJson(), std::nullopt);
        });
        loggerDavuveZaz().info(QStringLiteral("[ExpenseCubit] Recurring expense %1: %2")
                                   .arg(status == 1 ? QStringLiteral("resumed") : status == 2 ? QStringLiteral("paused") : QStringLiteral("stopped"),
                                        templateId));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[ExpenseCubit] Error updating recurring expense status: ") + errorText(e));
        emitState(ExpenseError{errorText(e)}, true);
        co_return;
    }
    co_await RecordHandoff::send(std::move(staged));
    std::optional<QString> category;
    if (refreshIfLoaded(category))
        co_await load(category, true);
}

std::optional<qint64> ExpenseCubit::getRecurringExpenseStatus(const QString& templateId)
{
    try {
        if (const auto t = m_recurring->getRecurringExpenseById(templateId))
            return t->status;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[ExpenseCubit] Error getting recurring expense status: ") + errorText(e));
    }
    return std::nullopt;
}

QCoro::Task<void> ExpenseCubit::deleteRecurringExpense(QString templateId)
{
    if (m_busy)
        co_return;
    m_busy = true;
    auto keep = weak_from_this().lock();
    BusyGuard guard{m_busy};
    loggerDavuveZaz().info(QStringLiteral("[ExpenseCubit] Deleting recurring expense: ") + templateId);
    if (!co_await holder_permissions::allows(ModuleKey::deleteExpenses)) {
        emitState(ExpenseError{holder_permissions::refusedText()}, true);
        co_return;
    }
    std::vector<StagedRecord> staged;
    try {
        getIt().get<AppDatabase>()->transaction([&] {
            const auto stored = m_recurring->getRecurringExpenseById(templateId);
            m_recurring->softDeleteRecurringExpense(templateId);
            if (stored) {
                ExpenseModel gone = *stored;
                gone.deletedAt = QDateTime::currentDateTimeUtc();
                staged.push_back(stageRecurring(gone, true));
                ActivityLogger::log(QStringLiteral("delete"), templateId, QStringLiteral("recurring_expense"), gone.toJson(), stored->toJson());
            }
        });
        loggerDavuveZaz().info(QStringLiteral("[ExpenseCubit] Recurring expense deleted successfully: ") + templateId);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[ExpenseCubit] Error deleting recurring expense: ") + errorText(e));
        emitState(ExpenseError{errorText(e)}, true);
        co_return;
    }
    co_await RecordHandoff::send(std::move(staged));
    UiHost::instance().showSuccess(loc("recurringExpenseDeletedSuccessfully"));
    std::optional<QString> category;
    if (refreshIfLoaded(category))
        co_await load(category, true);
}
