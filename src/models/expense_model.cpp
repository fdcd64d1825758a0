#include "models/expense_model.h"

namespace {

OrderedJson writeAutoApprove(const std::optional<bool>& value)
{
    return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

}  // namespace

#include "models/records/expense_model_json.inc"

OrderedJson ExpenseModel::toJson() const
{
    const OrderedJson all = kExpenseModelFields.write(*this);
    OrderedJson j = OrderedJson::object();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (!it->is_null()) j[it.key()] = *it;
    }
    return j;
}
