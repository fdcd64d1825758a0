/*
 * Moves expenses between ExpenseModel and the `expenses` table by matching column names, and
 * writes through a companion that carries just the columns to change. An insert takes the whole
 * model, while upsertExpense and updateExpense share the form columns of setEditedColumns and add
 * their own marks. Deleting stamps a time on the row: the reads by id and by list leave such rows
 * out, but hasRow and the updates match on the id alone. The list and its total take their filter
 * from listCondition, so both speak of the same rows.
 */
#include "repositories/expense_repository.h"
#include "db/record_reads.h"

#include "repositories/expense_form_columns.h"
#include "repositories/sync_marks.h"
#include "repositories/transaction_repository_support.h"
#include "db/tables/expenses_columns.h"
#include "platform/logger/logger.h"

using namespace txn_support;

namespace {

ExpensesCompanion rowOf(const ExpenseModel& m)
{
    auto c = db::namedColumnsOf<ExpensesCompanion>(m);
    if (m.id.isEmpty())
        c.id = {}; // a new expense: the column makes its id
    return c;
}

// The columns an edit of the expense form writes (its date aside).
void setEditedColumns(ExpensesCompanion& c, const ExpenseModel& model)
{
    // The date is left to the callers because they differ: updateExpense writes it, upsertExpense
    // keeps the stored one.
    expense_form::writeFormColumns(c, model);
    c.referenceNo = model.referenceNo;
    c.attachment = model.attachment;
}

}  // namespace

ExpenseRepository::ExpenseRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

ExpenseModel ExpenseRepository::map(const Expense& r)
{
    return db::namedColumnsOf<ExpenseModel>(r);
}

std::optional<ExpenseModel> ExpenseRepository::getExpenseById(const QString& id)
{
    auto& e = m_db->expenses();
    return record_reads::one(m_db->select(e).where(e.id().equals(id) && e.deletedAt().isNull()), map);
}

bool ExpenseRepository::hasRow(const QString& id)
{
    return !m_db->customSelect(QStringLiteral("SELECT id FROM expenses WHERE id = ?"), {db::toSql(id)}).empty();
}

void ExpenseRepository::insertExpense(const ExpenseModel& model)
{
    loggerDavuveZaz().info(QStringLiteral("[Expense] insertExpense"));
    m_db->insert(m_db->expenses(), rowOf(model));
}

void ExpenseRepository::upsertExpense(const ExpenseModel& model)
{
    loggerDavuveZaz().info(QStringLiteral("[Expense] upsertExpense"));
    auto& e = m_db->expenses();
    ExpensesCompanion c;
    setEditedColumns(c, model);
    c.isSynced = model.isSynced;
    c.deletedAt = model.deletedAt;
    // A model without an update time is stamped with the present UTC time.
    c.updatedAt = std::optional<QDateTime>(model.updatedAt.value_or(QDateTime::currentDateTimeUtc()));
    // The count of changed rows doubles as the test for existence: 0 means that no row has this
    // id, and the insert then stores the whole model, with the date and number the update leaves
    // alone. A soft-deleted row counts as existing and takes the model's deletedAt.
    if (m_db->update(e, c, e.id().equals(model.id)) == 0)
        insertExpense(model);
}

int ExpenseRepository::updateExpense(const ExpenseModel& model)
{
    loggerDavuveZaz().info(QStringLiteral("[Expense] updateExpense"));
    auto& e = m_db->expenses();
    ExpensesCompanion c;
    c.expenseDate = model.expenseDate;
    setEditedColumns(c, model);
    // Needs the stored row as it was, so it comes before the update: with version 5 stored and 3
    // in the model, 5 is written.
    c.version = sync_marks::keptVersion(*m_db, e, model.id, model.version);
    c.hasConflict = model.hasConflict;
    c.isSynced = model.isSynced;
    c.updatedAt = std::optional<QDateTime>(QDateTime::currentDateTimeUtc());
    return m_db->update(e, c, e.id().equals(model.id));
}

void ExpenseRepository::softDeleteExpense(const QString& id)
{
    loggerDavuveZaz().info(QStringLiteral("[Expense] softDeleteExpense"));
    auto& e = m_db->expenses();
    ExpensesCompanion c;
    // Just the two times change, so the row stays and hasRow still finds it.
    c.deletedAt = std::optional<QDateTime>(QDateTime::currentDateTimeUtc());
    c.updatedAt = std::optional<QDateTime>(QDateTime::currentDateTimeUtc());
    m_db->update(e, c, e.id().equals(id));
}

std::optional<db::Expr> ExpenseRepository::listCondition(const std::optional<QString>& categoryId,
                                                         const std::optional<std::vector<QString>>& categoryIds,
                                                         const QString& companyId) const
{
    auto& e = m_db->expenses();
    db::Expr cond = e.companyId().equals(companyId) && e.deletedAt().isNull();
    if (categoryIds) {
        // An empty list means that no category is chosen, which no row can meet, and the callers
        // turn nullopt into an empty page or a 0 without a query. An absent list leaves the choice
        // to categoryId, and without either one every category passes.
        if (categoryIds->empty())
            return std::nullopt;
        cond = cond && e.expenseCategoryId().isIn(*categoryIds);
    } else if (categoryId) {
        cond = cond && e.expenseCategoryId().equals(*categoryId);
    }
    return cond;
}

std::vector<ExpenseModel> ExpenseRepository::getPaginatedExpenses(const std::optional<QString>& categoryId,
                                                                  const std::optional<std::vector<QString>>& categoryIds,
                                                                  const QString& companyId)
{
    const auto cond = listCondition(categoryId, categoryIds, companyId);
    if (!cond)
        return {};
    auto& e = m_db->expenses();
    // The offset is fixed at 0: of 120 matching expenses this gives the 50 with the latest dates,
    // while getTotalExpensesCount answers 120.
    return record_reads::all(m_db->select(e).where(*cond).orderBy({e.expenseDate().desc()}).limit(kPageSize, 0), map);
}

qint64 ExpenseRepository::getTotalExpensesCount(const std::optional<QString>& categoryId,
                                                const std::optional<std::vector<QString>>& categoryIds, const QString& companyId)
{
    const auto cond = listCondition(categoryId, categoryIds, companyId);
    if (!cond)
        return 0;
    auto& e = m_db->expenses();
    const auto rows = m_db->selectJoined(e).addColumn(raw(QStringLiteral("COUNT(%1)").arg(e.id().qualified())), QStringLiteral("n")).where(*cond).get();
    return rows.empty() ? 0 : db::intFromSql(rows.front().value(QStringLiteral("n")));
}

void ExpenseRepository::applySyncSuccess(const QString& id, std::optional<qint64> version)
{
    sync_marks::applySyncSuccess<sync_marks::Stamp::Now>(*m_db, m_db->expenses(), id, version);
}

void ExpenseRepository::markExpenseSynced(const QString& id)
{
    loggerDavuveZaz().info(QStringLiteral("[Expense] markExpenseSynced: ") + id);
    sync_marks::markSynced(*m_db, m_db->expenses(), id);
}

void ExpenseRepository::setConflictState(const QString& id, bool hasConflict)
{
    sync_marks::setConflictState<sync_marks::Stamp::Now>(*m_db, m_db->expenses(), id, hasConflict);
}
