#pragma once

#include "models/account_model.h"

#include <optional>

// Whether the point of sale can take UPI, and what is missing where it cannot: UPI is offered
// when the default bank account prints its UPI QR code and has the UPI id the code carries.
namespace pos_upi {

enum class Absence {
    none,          // UPI is offered
    noDefaultBank, // the shop has no default bank account
    noUpiId,       // the default bank account has no UPI id, or does not print its QR code
};

Absence absenceOf(const std::optional<AccountModel>& defaultBank);

inline bool available(const std::optional<AccountModel>& defaultBank)
{
    return absenceOf(defaultBank) == Absence::none;
}

} // namespace pos_upi
