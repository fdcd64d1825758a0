#pragma once

#include "models/expense_model.h"

// What the expense form gives, written the same way into the row of an expense and of a schedule
// of expenses; each adds the columns only it keeps (an expense's reference and attachment, a
// schedule's dates and frequency).
namespace expense_form {

template <class Companion>
void writeFormColumns(Companion& c, const ExpenseModel& m)
{
    c.expenseCategoryId = m.expenseCategoryId;
    c.vendorId = m.vendorId;
    c.accountId = m.accountId;
    c.title = m.title;
    c.description = m.description;
    c.amount = m.amount;
    c.taxAmount = m.taxAmount;
    c.totalAmount = m.totalAmount;
    c.paymentMode = m.paymentMode;
    c.status = m.status;
    c.notes = m.notes;
}

} // namespace expense_form
