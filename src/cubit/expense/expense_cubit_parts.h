#pragma once

#include "cubit/expense/expense_cubit.h"
#include "cubit/holder_support.h"

#include "repositories/financial_year_repository.h"
#include "db/table_base.h"

#include <QDateTime>

#include <stdexcept>

// Pieces the expense holder's source files share.
namespace expense_parts {

inline QString expenseNumber() { return QStringLiteral("EXP-") + QString::number(QDateTime::currentMSecsSinceEpoch()); }

// Throws when there is no current financial year.
inline QString currentFinancialYearId(FinancialYearRepository& years)
{
    const auto year = years.getCurrentFinancialYear();
    if (!year || !year->id)
        throw std::runtime_error("No current financial year found");
    return *year->id;
}

inline QDateTime atMidnight(const QDate& day) { return QDateTime(day, QTime(0, 0)); }

inline std::optional<QDate> dayOf(const std::optional<QDateTime>& value)
{
    if (!value || !value->isValid())
        return std::nullopt;
    return value->toLocalTime().date();
}

// Copies what an expense and a recurring template take alike from the form (not the date, the
// description or the schedule). The tax is always nothing: the total is the amount.
inline void fillFromForm(ExpenseModel& model, const ExpenseForm& form)
{
    model.expenseCategoryId = form.categoryId;
    model.accountId = holder_support::nonEmpty(form.accountId);
    model.title = form.title.trimmed();
    model.referenceNo = holder_support::nonEmpty(form.referenceNo);
    model.paymentMode = form.paymentMode;
    model.attachment = holder_support::nonEmpty(form.attachment);
    model.amount = form.amount;
    model.totalAmount = form.amount;
    model.taxAmount = 0;
}

// A new expense row (or recurring template) of `company` filled from the form: a fresh id, the
// current financial year, the form's description, `status`, version 1, created now by `user`.
// The number and the date are the caller's. Throws when there is no current financial year.
inline ExpenseModel newFromForm(FinancialYearRepository& years, const QString& company, const QString& user, const ExpenseForm& form,
                                qint64 status)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ExpenseModel model;
    model.id = db::newUuidV4();
    model.companyId = company;
    model.financialYearId = currentFinancialYearId(years);
    fillFromForm(model, form);
    model.description = holder_support::nonEmpty(form.description);
    model.status = status;
    model.version = 1;
    model.createdBy = user;
    model.updatedAt = model.createdAt = now;
    return model;
}

// The schedule of a recurring template: the day of the month or of the week follows the start.
inline void fillSchedule(ExpenseModel& model, const RecurringExpenseForm& form)
{
    const QDate start = form.startDate.toLocalTime().date();
    model.frequency = form.frequency;
    model.startDate = form.startDate;
    model.dayOfMonth = form.frequency == 2 ? std::optional<qint64>(start.day()) : std::nullopt;
    model.dayOfWeek = form.frequency == 1 ? std::optional<qint64>(start.dayOfWeek()) : std::nullopt;
}

} // namespace expense_parts
