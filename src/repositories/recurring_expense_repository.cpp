/*
 * Stores expense templates as rows of recurring_expenses and reads them back as ExpenseModel.
 * Insert, upsert and update all start from writeSchedule and then add the columns that belong to
 * their own case; the status change and the soft delete write only a few columns. Upsert tries an
 * update first and falls back to the insert. The reads pass over soft-deleted rows, while the
 * updates written here find their row by id alone.
 */
#include "repositories/recurring_expense_repository.h"
#include "db/record_reads.h"

#include "repositories/record_rows.h"

#include "repositories/expense_form_columns.h"
#include "repositories/sync_marks.h"
#include "repositories/transaction_repository_support.h"
#include "db/tables/recurring_expenses_columns.h"
#include "platform/logger/logger.h"

using namespace txn_support;

namespace {

// The form's columns and the schedule's, with the writers' defaults: frequency 2 (monthly), start and
// next run now.
void writeSchedule(RecurringExpensesCompanion& c, const ExpenseModel& m)
{
    expense_form::writeFormColumns(c, m);
    // The default is written on updates as well: a model without a frequency replaces the stored
    // one with 2. The start date, next run and approval flag behave the same way.
    c.frequency = m.frequency.value_or(2);
    // Copied without a default, so an unset day, like an unset end date, clears the stored value.
    c.dayOfMonth = m.dayOfMonth;
    c.dayOfWeek = m.dayOfWeek;
    c.startDate = m.startDate.value_or(QDateTime::currentDateTime());
    c.endDate = m.endDate;
    c.nextExecutionDate = m.nextExecutionDate.value_or(QDateTime::currentDateTime());
    c.autoApprove = m.autoApprove.value_or(false);
    c.isSynced = m.isSynced;
}

}  // namespace

RecurringExpenseRepository::RecurringExpenseRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

ExpenseModel RecurringExpenseRepository::map(const RecurringExpense& r)
{
    // This copy must come first, because the lines below overwrite some of the fields it may have
    // filled.
    auto m = db::namedColumnsOf<ExpenseModel>(r);
    // A schedule is no expense yet: no number, dated now; its reference and attachment are not read.
    m.expenseNo = QString();
    // Taken from the clock at each read, so two reads of one row differ here; do not treat it as a
    // stored date.
    m.expenseDate = QDateTime::currentDateTime();
    m.referenceNo = std::nullopt;
    m.attachment = std::nullopt;
    return m;
}

std::optional<ExpenseModel> RecurringExpenseRepository::getRecurringExpenseById(const QString& id)
{
    auto& t = m_db->recurringExpenses();
    // A soft-deleted template reads as none, just like an unknown id.
    return record_reads::one(m_db->select(t).where(t.id().equals(id) && t.deletedAt().isNull()), map);
}

std::vector<ExpenseModel> RecurringExpenseRepository::getAllRecurringExpenses(const QString& companyId)
{
    auto& t = m_db->recurringExpenses();
    return record_reads::all(m_db->select(t)
                                 .where(t.companyId().equals(companyId) && t.deletedAt().isNull())
                                 .orderBy({t.nextExecutionDate().asc()}), map);
}

void RecurringExpenseRepository::insertRecurringExpense(const ExpenseModel& m)
{
    loggerDavuveZaz().info(QStringLiteral("[RecurringExpense] insertRecurringExpense"));
    RecurringExpensesCompanion c;
    writeSchedule(c, m);
    // An empty id is left out so that the column makes one. The new id is not handed back to the
    // caller.
    if (!m.id.isEmpty())
        c.id = m.id;
    c.companyId = m.companyId;
    c.financialYearId = m.financialYearId;
    c.lastExecutedDate = m.lastExecutedDate;
    c.version = m.version;
    c.hasConflict = m.hasConflict;
    c.createdBy = m.createdBy;
    // The stamps are written as the model has them, even when unset, unlike
    // record_rows::newRecordRow, which lets unset ones take the column defaults.
    record_rows::copyStamps(m, c);
    m_db->insert(m_db->recurringExpenses(), c);
}

void RecurringExpenseRepository::upsertRecurringExpense(const ExpenseModel& m)
{
    loggerDavuveZaz().info(QStringLiteral("[RecurringExpense] upsertRecurringExpense"));
    auto& t = m_db->recurringExpenses();
    RecurringExpensesCompanion c;
    writeSchedule(c, m);
    // The model decides whether the row is deleted: one without deletedAt brings a soft-deleted
    // row back.
    c.deletedAt = m.deletedAt;
    // The model's own edit time is kept if it has one, whereas updateRecurringExpense sets the
    // current time regardless.
    c.updatedAt = std::optional<QDateTime>(m.updatedAt.value_or(QDateTime::currentDateTimeUtc()));
    // No row changed means the id is not stored yet. The insert builds a full change set of its
    // own, adding the company, financial year, creator and version that this update does not set.
    if (m_db->update(t, c, t.id().equals(m.id)) == 0)
        insertRecurringExpense(m);
}

int RecurringExpenseRepository::updateRecurringExpense(const ExpenseModel& m)
{
    loggerDavuveZaz().info(QStringLiteral("[RecurringExpense] updateRecurringExpense"));
    auto& t = m_db->recurringExpenses();
    RecurringExpensesCompanion c;
    writeSchedule(c, m);
    // The version goes through keptVersion together with the table and id, and is not simply
    // copied as on insert.
    c.version = sync_marks::keptVersion(*m_db, t, m.id, m.version);
    c.hasConflict = m.hasConflict;
    c.updatedAt = std::optional<QDateTime>(QDateTime::currentDateTimeUtc());
    // Returns the number of rows changed, 0 when no row has this id. deletedAt is not set here, so
    // a deleted template stays deleted.
    return m_db->update(t, c, t.id().equals(m.id));
}

void RecurringExpenseRepository::updateRecurringExpenseStatus(const QString& id, RecurringExpenseStatus status)
{
    loggerDavuveZaz().info(QStringLiteral("[RecurringExpense] updateRecurringExpenseStatus"));
    auto& t = m_db->recurringExpenses();
    RecurringExpensesCompanion c;
    c.status = code(status);
    c.updatedAt = std::optional<QDateTime>(QDateTime::currentDateTimeUtc());
    m_db->update(t, c, t.id().equals(id));
}

void RecurringExpenseRepository::softDeleteRecurringExpense(const QString& id)
{
    loggerDavuveZaz().info(QStringLiteral("[RecurringExpense] softDeleteRecurringExpense"));
    auto& t = m_db->recurringExpenses();
    RecurringExpensesCompanion c;
    // The row is kept, but both reads above no longer return it.
    c.deletedAt = std::optional<QDateTime>(QDateTime::currentDateTimeUtc());
    c.updatedAt = std::optional<QDateTime>(QDateTime::currentDateTimeUtc());
    m_db->update(t, c, t.id().equals(id));
}

void RecurringExpenseRepository::applySyncSuccess(const QString& id, std::optional<qint64> version)
{
    sync_marks::applySyncSuccess<sync_marks::Stamp::Now>(*m_db, m_db->recurringExpenses(), id, version);
}

void RecurringExpenseRepository::markRecurringExpenseSynced(const QString& id)
{
    loggerDavuveZaz().info(QStringLiteral("[RecurringExpense] markRecurringExpenseSynced: ") + id);
    sync_marks::markSynced(*m_db, m_db->recurringExpenses(), id);
}

void RecurringExpenseRepository::setConflictState(const QString& id, bool hasConflict)
{
    sync_marks::setConflictState<sync_marks::Stamp::Now>(*m_db, m_db->recurringExpenses(), id, hasConflict);
}
