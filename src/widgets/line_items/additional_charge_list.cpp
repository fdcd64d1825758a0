#include "widgets/line_items/additional_charge_list.h"

namespace charge_list {

std::optional<std::vector<AdditionalChargeModel>> withNewCharge(const std::vector<AdditionalChargeModel>& charges)
{
    if (isFull(charges))
        return std::nullopt;
    std::vector<AdditionalChargeModel> next;
    next.push_back(AdditionalChargeModel::create(QString(), 0));
    next.insert(next.end(), charges.begin(), charges.end());
    return next;
}

std::optional<std::vector<AdditionalChargeModel>> withChargeAt(const std::vector<AdditionalChargeModel>& charges, int position,
                                                               const AdditionalChargeModel& charge)
{
    if (position < 0 || position >= int(charges.size()))
        return std::nullopt;
    std::vector<AdditionalChargeModel> next = charges;
    next[size_t(position)] = charge;
    return next;
}

} // namespace charge_list
