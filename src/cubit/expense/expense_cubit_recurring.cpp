// The recurring-expense templates of the expense holder: booking the occurrences that fall due and
// the template changes.
#include "cubit/expense/expense_cubit.h"

#include "cubit/expense/expense_cubit_parts.h"
#include "cubit/holder_support.h"
#include "db/app_database.h"
#include "repositories/financial_year_repository.h"
#include "repositories/expense_repository.h"
#include "repositories/recurring_expense_repository.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "platform/ui_host.h"
#include "services/activity_logger.h"
#include "services/money/linked_entry.h"
#include "sync/sync_outbox.h"
#include "services/money/recurring_schedule.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <functional>
#include <stdexcept>

namespace {

using holder_support::errorText;
using holder_support::nonEmpty;
using namespace expense_parts;

} // namespace

// Builds one expense from the template for the given day, writes it with its account entry and
// adds the result to `staged`. It opens no transaction itself: both callers run it inside theirs,
// so the expense, entry, queue row and log row belong to the same unit of work as the template
// change. It reads the template's last executed date and start date only to choose the note.
ExpenseModel ExpenseCubit::bookOccurrence(const ExpenseModel& tmpl, const QDate& day, const QString& userId,
                                          std::vector<StagedRecord>& staged)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ExpenseModel e;
    // The id is derived from the template and the day instead of being random, so the same
    // occurrence has the same id on every run. bookDueOccurrences relies on this to recognise a
    // day that already has a row.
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
    e.status = code(ExpenseStatus::paid);
    // The first-occurrence note needs both conditions: the template has no last executed date and
    // the day is its start day. A template starting 5 January with nothing executed gets it for 5
    // January; 5 February gets the plain note. A missing start date also gives the plain note,
    // because a day never equals an empty optional.
    e.notes = tmpl.lastExecutedDate || day != dayOf(tmpl.startDate) ? QStringLiteral("Recurring expense")
                                                                    : QStringLiteral("Recurring expense - First occurrence");
    e.recurringExpenseId = tmpl.id;
    e.version = 1;
    e.createdBy = userId;
    e.createdAt = now;
    e.updatedAt = now;
    m_expenses->insertExpense(e);
    // writeEntry may return nothing, in which case the expense is staged with an empty entry list.
    std::vector<AccountTransactionModel> entries;
    if (auto entry = writeEntry(e, QStringLiteral("Recurring Expense: ") + e.title, userId))
        entries.push_back(*entry);
    staged.push_back(stageExpense(e, entries));
    ActivityLogger::log(QStringLiteral("create"), e.id, QStringLiteral("expense"), e.toJson(), std::nullopt);
    return e;
}

// Goes through the templates one at a time, works out which days each still owes up to `today`,
// books them and moves the template's dates forward. Without a signed-in company it books nothing
// and returns 0.
int ExpenseCubit::bookDueOccurrences(const QDate& today)
{
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty())
        return 0;
    // Without a user id the company id stands in as the creator of the booked rows.
    const QString user = SessionManager::getUserId().value_or(*company);
    int booked = 0;
    std::vector<StagedRecord> staged;
    const auto& db = m_database;
    for (const auto& tmpl : m_recurring->getAllRecurringExpenses(*company)) {
        const auto start = dayOf(tmpl.startDate);
        const auto next = dayOf(tmpl.nextExecutionDate);
        // A template without a next date is not skipped here; the schedule then decides whether
        // anything is due. A next date equal to `today` passes, since only later dates are
        // excluded.
        if (tmpl.status != RecurringExpenseStatus::active || !start || !tmpl.frequency || (next && *next > today))
            continue;
        // Occurrences on or after the next due date that have not been booked yet.
        std::optional<QDate> after = dayOf(tmpl.lastExecutedDate);
        // The lower bound is the later of the last executed day and the day before the next date.
        // With last 1 May and next 10 June it becomes 9 June, so 10 June itself is still included.
        // With last 15 June and next 10 June it stays 15 June, and booked days are not taken up
        // again.
        if (next && (!after || next->addDays(-1) > *after))
            after = next->addDays(-1);
        const auto days = recurring_schedule::due(*start, *tmpl.frequency, after, today);
        if (days.empty())
            continue;
        // Each template has its own try block and transaction, so a failure in one is logged and
        // the loop carries on with the next.
        try {
            db->transaction([&] {
                ExpenseModel current = tmpl;
                for (const QDate& day : days) {
                    // A day that already has its expense is not inserted again, yet the last
                    // executed date below still moves past it, so the template does not get stuck
                    // on that day.
                    if (!m_expenses->hasRow(money::occurrenceExpenseId(tmpl.id, day))) {
                        bookOccurrence(current, day, user, staged);
                        ++booked;
                    }
                    current.lastExecutedDate = atMidnight(day);
                }
                // The search starts from `today`, not from the last booked day, because everything
                // up to today was handled above. A monthly schedule from 5 January, run on 20
                // March, gets 5 April.
                const auto following = recurring_schedule::firstAfter(*start, *tmpl.frequency, today);
                current.nextExecutionDate = following ? std::optional(atMidnight(*following)) : std::nullopt;
                if (!following)
                    current.status = code(RecurringExpenseStatus::stopped); // a schedule without later dates is complete
                current.isSynced = false;
                current.updatedAt = QDateTime::currentDateTimeUtc();
                m_recurring->updateRecurringExpense(current);
                if (!following)
                    m_recurring->updateRecurringExpenseStatus(current.id, RecurringExpenseStatus::stopped);
                // Staged last, so the queued copy carries the new dates and, where the schedule is
                // complete, the stopped status.
                staged.push_back(stageRecurring(current, false));
            });
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("[ExpenseCubit] Error booking recurring expense %1: %2").arg(tmpl.id, errorText(e)));
        }
    }
    // Sent by the replay with the rest of the queue; a list load does not wait on the network.
    return booked;
}

// Creates the template and, in the same transaction, books every occurrence from its start up to
// today. A start date in the past therefore produces several expenses at once, while a future one
// stores only the template.
QCoro::Task<void> ExpenseCubit::addRecurringExpense(RecurringExpenseForm form)
{
    // The scope tests false while another change is being written; the method then returns without
    // writing anything.
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    auto checking = changeSession(QStringLiteral("Session data not found"), ModuleKey::addExpenses);
    const auto session = co_await std::move(checking);
    // changeSession has already published the reason, so nothing more is reported here.
    if (!session)
        co_return;
    ExpenseModel tmpl;
    // The lambda captures locals by reference. They live in the coroutine frame, which stays alive
    // while the write is awaited below. An exception from validate or from a missing financial
    // year is left to writeAndSend and the failure handler.
    const std::function<bool(std::vector<StagedRecord>&)> write = [&](std::vector<StagedRecord>& staged) {
        validate(form);
        const QDate today = QDate::currentDate();
        const QDate start = form.startDate.toLocalTime().date();
        tmpl = newFromForm(*m_years, session->company, session->user, form.expense, 1);
        // The template carries no expense number; each booked occurrence receives its own.
        tmpl.expenseNo = QString();
        tmpl.expenseDate = QDateTime::currentDateTime();
        fillSchedule(tmpl, form);
        tmpl.autoApprove = false;
        const auto days = recurring_schedule::due(start, form.frequency, std::nullopt, today);
        // The dates are set before the insert, so the stored template already counts these days as
        // booked and the next list load does not take them up again. Monthly from 5 January, added
        // on 20 March: the last date is 5 March and the next is 5 April.
        if (!days.empty())
            tmpl.lastExecutedDate = atMidnight(days.back());
        const auto next = recurring_schedule::firstAfter(start, form.frequency, today);
        // With a future start the next date is the start itself. Searching after today could not
        // be used for a start of today, which is already booked, so that case takes the following
        // date.
        tmpl.nextExecutionDate = start > today ? form.startDate : (next ? std::optional(atMidnight(*next)) : std::nullopt);
        m_database->transaction([&] {
            m_recurring->insertRecurringExpense(tmpl);
            staged.push_back(stageRecurring(tmpl, false));
            ActivityLogger::log(QStringLiteral("create"), tmpl.id, QStringLiteral("recurring_expense"), tmpl.toJson(), std::nullopt);
            // bookOccurrence gets a copy whose last executed date is cleared. The template's own
            // date is already set, and passing it would give the start day the plain note instead
            // of the first-occurrence one.
            ExpenseModel current = tmpl;
            current.lastExecutedDate.reset();
            for (const QDate& day : days) {
                bookOccurrence(current, day, session->user, staged);
                current.lastExecutedDate = atMidnight(day);
            }
        });
        if (days.empty())
            loggerDavuveZaz().info(QStringLiteral("[ExpenseCubit] Skipping first expense entry - start date is in future: ")
                                   + form.startDate.toString(Qt::ISODate));
        return true;
    };
    const auto onFailure = std::bind_front(&ExpenseCubit::fail, this);
    auto committing = holder_support::writeAndSend(QStringLiteral("adding recurring expense"), write, onFailure);
    const bool committed = co_await std::move(committing);
    if (!committed)
        co_return;
    // Loads the new template's category, whichever category was shown before.
    co_await load(tmpl.expenseCategoryId, false);
}

// Rewrites the template's fields and schedule but books nothing itself. The company is checked
// before the permission, and a refusal or a missing template ends the method with nothing written.
QCoro::Task<void> ExpenseCubit::updateRecurringExpense(QString templateId, RecurringExpenseForm form)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    loggerDavuveZaz().info(QStringLiteral("[ExpenseCubit] Updating recurring expense: ") + templateId);
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(ExpenseError{QStringLiteral("Company ID not found")}, true);
        co_return;
    }
    const bool allowed = co_await permitted(ModuleKey::editExpenses);
    if (!allowed)
        co_return;
    const std::function<bool(std::vector<StagedRecord>&)> write = [&](std::vector<StagedRecord>& staged) {
        const auto stored = m_recurring->getRecurringExpenseById(templateId);
        if (!stored) {
            emitState(ExpenseError{QStringLiteral("Recurring expense not found")}, true);
            return false;
        }
        validate(form);
        const QDate start = form.startDate.toLocalTime().date();
        // Starting from the stored row keeps what the form does not supply, such as the id,
        // status, financial year, creator and last executed date.
        ExpenseModel changed = *stored;
        changed.companyId = *company;
        fillFromForm(changed, form.expense);
        changed.description = nonEmpty(form.expense.description);
        fillSchedule(changed, form);
        changed.endDate.reset();
        changed.isSynced = false;
        changed.updatedAt = QDateTime::currentDateTimeUtc();
        // The next date is the first one of the new schedule not booked yet (due ones are booked
        // with the next list load).
        const auto last = dayOf(changed.lastExecutedDate);
        // Without a last executed date the new start is used as it is, even if it lies in the
        // past. With a last date of 5 March and a new monthly schedule from 20 January, the next
        // date is 20 March.
        const auto next = last ? recurring_schedule::firstAfter(start, form.frequency, *last) : std::optional(start);
        changed.nextExecutionDate = next ? std::optional(atMidnight(*next)) : std::nullopt;
        m_database->transaction([&] {
            m_recurring->updateRecurringExpense(changed);
            staged.push_back(stageRecurring(changed, false));
            ActivityLogger::log(QStringLiteral("update"), templateId, QStringLiteral("recurring_expense"), changed.toJson(), stored->toJson());
        });
        loggerDavuveZaz().info(QStringLiteral("[ExpenseCubit] Recurring expense updated successfully: ") + templateId);
        return true;
    };
    const auto onFailure = std::bind_front(&ExpenseCubit::fail, this);
    auto committing = holder_support::writeAndSend(QStringLiteral("updating recurring expense"), write, onFailure);
    const bool committed = co_await std::move(committing);
    if (!committed)
        co_return;
    co_await refreshLoaded();
}

// Changes the status and, when a template is resumed, moves its dates so that the missed days are
// passed over. The row is read inside the transaction, so the decision and the write use the same
// state.
QCoro::Task<void> ExpenseCubit::updateRecurringExpenseStatus(QString templateId, qint64 status)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    const bool allowed = co_await permitted(ModuleKey::editExpenses);
    if (!allowed)
        co_return;
    const QString action = status == RecurringExpenseStatus::active ? QStringLiteral("resume") : status == RecurringExpenseStatus::paused ? QStringLiteral("pause") : QStringLiteral("stop");
    const std::function<bool(std::vector<StagedRecord>&)> write = [&](std::vector<StagedRecord>& staged) {
        // Only 1 to 3 get through; 0 or 4 throws before the database is touched. This also means
        // that the "stop" action chosen above as the fallback is logged only for a real stop.
        if (status < code(RecurringExpenseStatus::active) || status > code(RecurringExpenseStatus::stopped))
            throw std::invalid_argument("Unknown recurring expense status");
        m_database->transaction([&] {
            const auto stored = m_recurring->getRecurringExpenseById(templateId);
            if (!stored)
                throw std::runtime_error("Recurring expense not found");
            m_recurring->updateRecurringExpenseStatus(templateId, codeOf<RecurringExpenseStatus>(status));
            // Read again after the status change so the queued and logged copy shows the new
            // status; the earlier read is the fallback if the row is not returned.
            auto current = m_recurring->getRecurringExpenseById(templateId).value_or(*stored);
            // A resumed template goes on from today: the dates that passed while it was paused are
            // not booked.
            if (status == RecurringExpenseStatus::active && stored->status != RecurringExpenseStatus::active && current.startDate && current.frequency) {
                const QDate today = QDate::currentDate();
                if (const auto next = dayOf(current.nextExecutionDate); next && *next < today) {
                    // Searching from yesterday keeps an occurrence that falls today. A monthly
                    // template on the 5th with next date 5 March, resumed on 20 April, gets 5 May;
                    // resumed on 5 May, it gets 5 May as well.
                    const auto following = recurring_schedule::firstAfter(*dayOf(current.startDate), *current.frequency, today.addDays(-1));
                    current.nextExecutionDate = following ? std::optional(atMidnight(*following)) : std::nullopt;
                    // The last executed date here marks how far the schedule has been dealt with,
                    // not a day that was booked. It gives bookDueOccurrences a lower bound even
                    // when there is no next date.
                    current.lastExecutedDate = atMidnight(today.addDays(-1));
                    m_recurring->updateRecurringExpense(current);
                }
            }
            current.isSynced = false;
            staged.push_back(stageRecurring(current, false));
            ActivityLogger::log(action, templateId, QStringLiteral("recurring_expense"), current.toJson(), std::nullopt);
        });
        loggerDavuveZaz().info(QStringLiteral("[ExpenseCubit] Recurring expense %1: %2")
                                   .arg(status == RecurringExpenseStatus::active ? QStringLiteral("resumed") : status == RecurringExpenseStatus::paused ? QStringLiteral("paused") : QStringLiteral("stopped"),
                                        templateId));
        return true;
    };
    const auto onFailure = std::bind_front(&ExpenseCubit::fail, this);
    auto committing = holder_support::writeAndSend(QStringLiteral("updating recurring expense status"), write, onFailure);
    const bool committed = co_await std::move(committing);
    if (!committed)
        co_return;
    co_await refreshLoaded();
}

// Returns nothing both when the template is not found and when the read fails; a failed read is
// only logged, so the caller cannot tell the two apart.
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

// Marks the template as deleted and queues the deletion. The expenses already booked from it are
// not handled here.
QCoro::Task<void> ExpenseCubit::deleteRecurringExpense(QString templateId)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    loggerDavuveZaz().info(QStringLiteral("[ExpenseCubit] Deleting recurring expense: ") + templateId);
    const bool allowed = co_await permitted(ModuleKey::deleteExpenses);
    if (!allowed)
        co_return;
    const std::function<bool(std::vector<StagedRecord>&)> write = [&](std::vector<StagedRecord>& staged) {
        m_database->transaction([&] {
            // Read before the delete, because the queued deletion and the log row are built from
            // the stored fields. If there is no such row, nothing is queued or logged.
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
        return true;
    };
    const auto onFailure = std::bind_front(&ExpenseCubit::fail, this);
    auto committing = holder_support::writeAndSend(QStringLiteral("deleting recurring expense"), write, onFailure);
    const bool committed = co_await std::move(committing);
    if (!committed)
        co_return;
    // Shown only after the write has committed, and before the list is loaded again.
    UiHost::instance().showSuccess(loc("recurringExpenseDeletedSuccessfully"));
    co_await refreshLoaded();
}
