#include "models/expense_model.h"

namespace jr = json_rules;

ExpenseModel ExpenseModel::fromJson(const OrderedJson& j)
{
    ExpenseModel m;
    m.id = jr::requiredText(j, "id");
    m.companyId = jr::text(j, "company_id");
    m.financialYearId = jr::text(j, "financial_year_id");
    m.expenseNo = jr::text(j, "expense_no");
    m.expenseDate = jr::dateTimeOrNow(j, "expense_date");
    m.expenseCategoryId = jr::text(j, "expense_category_id");
    m.vendorId = jr::optText(j, "vendor_id");
    m.accountId = jr::optText(j, "account_id");
    m.title = jr::text(j, "title");
    m.description = jr::optText(j, "description");
    m.referenceNo = jr::optText(j, "reference_no");
    m.amount = jr::amount(j, "amount");
    m.taxAmount = jr::amount(j, "tax_amount");
    m.totalAmount = jr::amount(j, "total_amount");
    m.paymentMode = jr::integer(j, "payment_mode", 1);
    m.status = jr::integer(j, "status", 1);
    m.attachment = jr::optText(j, "attachment_path");
    m.notes = jr::optText(j, "notes");
    m.prefixId = jr::optText(j, "prefix_id");
    m.recurringExpenseId = jr::optText(j, "recurring_expense_id");
    m.version = jr::truncatedInteger(j, "version", 1);
    m.hasConflict = jr::conflictFlag(j);
    m.isSynced = jr::flag(j, "is_synced");
    m.createdBy = jr::text(j, "created_by");
    m.createdAt = jr::dateTimeOrNow(j, "created_at");
    m.updatedAt = jr::optDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.frequency = jr::optInteger(j, "frequency");
    m.dayOfMonth = jr::optInteger(j, "day_of_month");
    m.dayOfWeek = jr::optInteger(j, "day_of_week");
    m.startDate = jr::optDateTime(j, "start_date");
    m.endDate = jr::optDateTime(j, "end_date");
    m.lastExecutedDate = jr::optDateTime(j, "last_executed_date");
    m.nextExecutionDate = jr::optDateTime(j, "next_execution_date");
    m.autoApprove = jr::flag(j, "auto_approve");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson ExpenseModel::toJson() const
{
    OrderedJson all = OrderedJson::object();
    all["id"] = id.toStdString();
    all["company_id"] = companyId.toStdString();
    all["financial_year_id"] = financialYearId.toStdString();
    all["expense_no"] = expenseNo.toStdString();
    all["expense_date"] = jr::dateTimeValue(expenseDate);
    all["expense_category_id"] = expenseCategoryId.toStdString();
    all["vendor_id"] = jr::textValue(vendorId);
    all["account_id"] = jr::textValue(accountId);
    all["title"] = title.toStdString();
    all["description"] = jr::textValue(description);
    all["reference_no"] = jr::textValue(referenceNo);
    all["amount"] = amount;
    all["tax_amount"] = taxAmount;
    all["total_amount"] = totalAmount;
    all["payment_mode"] = paymentMode;
    all["status"] = status;
    all["attachment"] = jr::textValue(attachment);
    all["notes"] = jr::textValue(notes);
    all["prefix_id"] = jr::textValue(prefixId);
    all["recurring_expense_id"] = jr::textValue(recurringExpenseId);
    all["version"] = version;
    all["has_conflict"] = hasConflict;
    all["is_synced"] = isSynced ? 1 : 0;
    all["created_by"] = createdBy.toStdString();
    all["created_at"] = jr::dateTimeValue(createdAt);
    all["updated_at"] = jr::dateTimeValue(updatedAt);
    all["deleted_at"] = jr::dateTimeValue(deletedAt);
    all["frequency"] = jr::integerValue(frequency);
    all["day_of_month"] = jr::integerValue(dayOfMonth);
    all["day_of_week"] = jr::integerValue(dayOfWeek);
    all["start_date"] = jr::dateTimeValue(startDate);
    all["end_date"] = jr::dateTimeValue(endDate);
    all["last_executed_date"] = jr::dateTimeValue(lastExecutedDate);
    all["next_execution_date"] = jr::dateTimeValue(nextExecutionDate);
    all["auto_approve"] = autoApprove ? OrderedJson(*autoApprove) : OrderedJson(nullptr);

    OrderedJson j = OrderedJson::object();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (!it->is_null()) j[it.key()] = *it;
    }
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

ExpenseModel ExpenseModel::copyWith(const Patch& p) const
{
    ExpenseModel m = *this;
    applyPatch(m.attachment, p.attachment);
    applyPatch(m.deletedAt, p.deletedAt);
    applyPatch(m.hasConflict, p.hasConflict);
    applyPatch(m.isSynced, p.isSynced);
    applyPatch(m.version, p.version);
    return m;
}

ExpenseCategoryModel ExpenseCategoryModel::fromJson(const OrderedJson& j)
{
    ExpenseCategoryModel m;
    m.id = jr::requiredText(j, "id");
    m.companyId = jr::text(j, "company_id");
    m.name = jr::text(j, "name");
    m.description = jr::optText(j, "description");
    m.icon = jr::optText(j, "icon");
    m.parentCategoryId = jr::optText(j, "parent_category_id");
    m.isSystem = jr::flag(j, "is_system");
    m.isActive = jr::flag(j, "is_active");
    m.isSynced = jr::flag(j, "is_synced");
    m.createdBy = jr::text(j, "created_by");
    m.createdAt = jr::dateTimeOrNow(j, "created_at");
    m.updatedAt = jr::optDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    return m;
}

ExpenseCategoryModel ExpenseCategoryModel::copyWith(const Patch& p) const
{
    ExpenseCategoryModel m = *this;
    applyPatch(m.name, p.name);
    applyPatch(m.description, p.description);
    applyPatch(m.parentCategoryId, p.parentCategoryId);
    applyPatch(m.isActive, p.isActive);
    applyPatch(m.isSynced, p.isSynced);
    applyPatch(m.updatedAt, p.updatedAt);
    applyPatch(m.deletedAt, p.deletedAt);
    return m;
}
