#pragma once

#include "models/additional_charge_model.h"

#include <optional>
#include <vector>

// The list of a document's additional charges as both charge sections edit it: at most five, a
// new (blank) charge goes first, and an edit replaces one charge by its place in the list.
namespace charge_list {

inline constexpr int kMaxCharges = 5;

inline bool isFull(const std::vector<AdditionalChargeModel>& charges) { return int(charges.size()) >= kMaxCharges; }

// The list with a blank charge first; none when the list is full.
std::optional<std::vector<AdditionalChargeModel>> withNewCharge(const std::vector<AdditionalChargeModel>& charges);
// The list with `charge` at `position`; none for a place outside the list.
std::optional<std::vector<AdditionalChargeModel>> withChargeAt(const std::vector<AdditionalChargeModel>& charges, int position,
                                                               const AdditionalChargeModel& charge);

} // namespace charge_list
