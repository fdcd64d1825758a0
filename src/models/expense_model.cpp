#include "models/expense_model.h"

#include "models/json_fields.h"

namespace jf = json_fields;

namespace {

OrderedJson writeAutoApprove(const std::optional<bool>& value)
{
    return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

using E = ExpenseModel;
const auto kExpenseFields = jf::table<E>(
    jf::field("id", &E::id, jf::requiredText),
    jf::field("company_id", &E::companyId, jf::text),
    jf::field("financial_year_id", &E::financialYearId, jf::text),
    jf::field("expense_no", &E::expenseNo, jf::text),
    jf::field("expense_date", &E::expenseDate, jf::dateOrNow),
    jf::field("expense_category_id", &E::expenseCategoryId, jf::text),
    jf::field("vendor_id", &E::vendorId, jf::optText),
    jf::field("account_id", &E::accountId, jf::optText),
    jf::field("title", &E::title, jf::text),
    jf::field("description", &E::description, jf::optText),
    jf::field("reference_no", &E::referenceNo, jf::optText),
    jf::field("amount", &E::amount, jf::amount),
    jf::field("tax_amount", &E::taxAmount, jf::amount),
    jf::field("total_amount", &E::totalAmount, jf::amount),
    jf::field("payment_mode", &E::paymentMode, jf::integer<1>),
    jf::field("status", &E::status, jf::integer<1>),
    jf::readOnly("attachment_path", &E::attachment, jf::optText),
    jf::writeOnly("attachment", &E::attachment),
    jf::field("notes", &E::notes, jf::optText),
    jf::field("prefix_id", &E::prefixId, jf::optText),
    jf::field("recurring_expense_id", &E::recurringExpenseId, jf::optText),
    jf::versionMarks<E>(),
    jf::synced<E>(),
    jf::field("created_by", &E::createdBy, jf::text),
    jf::field("created_at", &E::createdAt, jf::dateOrNow),
    jf::field("updated_at", &E::updatedAt, jf::optDate),
    jf::field("deleted_at", &E::deletedAt, jf::optDate),
    jf::field("frequency", &E::frequency, jf::optInteger),
    jf::field("day_of_month", &E::dayOfMonth, jf::optInteger),
    jf::field("day_of_week", &E::dayOfWeek, jf::optInteger),
    jf::field("start_date", &E::startDate, jf::optDate),
    jf::field("end_date", &E::endDate, jf::optDate),
    jf::field("last_executed_date", &E::lastExecutedDate, jf::optDate),
    jf::field("next_execution_date", &E::nextExecutionDate, jf::optDate),
    jf::field("auto_approve", &E::autoApprove, jf::flag, writeAutoApprove));

using Category = ExpenseCategoryModel;
const auto kCategoryFields = jf::table<Category>(
    jf::field("id", &Category::id, jf::requiredText),
    jf::field("company_id", &Category::companyId, jf::text),
    jf::field("name", &Category::name, jf::text),
    jf::field("description", &Category::description, jf::optText),
    jf::field("icon", &Category::icon, jf::optText),
    jf::field("parent_category_id", &Category::parentCategoryId, jf::optText),
    jf::field("is_system", &Category::isSystem, jf::flag),
    jf::field("is_active", &Category::isActive, jf::flag),
    jf::field("is_synced", &Category::isSynced, jf::flag),
    jf::field("created_by", &Category::createdBy, jf::text),
    jf::field("created_at", &Category::createdAt, jf::dateOrNow),
    jf::field("updated_at", &Category::updatedAt, jf::optDate),
    jf::field("deleted_at", &Category::deletedAt, jf::optDate));

}  // namespace

ExpenseModel ExpenseModel::fromJson(const OrderedJson& j) { return kExpenseFields.read(j); }

OrderedJson ExpenseModel::toJson() const
{
    const OrderedJson all = kExpenseFields.write(*this);
    OrderedJson j = OrderedJson::object();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (!it->is_null()) j[it.key()] = *it;
    }
    return j;
}

ExpenseModel ExpenseModel::copyWith(const Patch& p) const
{
    ExpenseModel m = *this;
    applyPatch(m.attachment, p.attachment);
    applyStampPatch(m, p);
    return m;
}

ExpenseCategoryModel ExpenseCategoryModel::fromJson(const OrderedJson& j) { return kCategoryFields.read(j); }

ExpenseCategoryModel ExpenseCategoryModel::copyWith(const Patch& p) const
{
    ExpenseCategoryModel m = *this;
    applyPatch(m.name, p.name);
    applyPatch(m.description, p.description);
    applyPatch(m.parentCategoryId, p.parentCategoryId);
    applyPatch(m.isActive, p.isActive);
    applyStampPatch(m, p);
    return m;
}
