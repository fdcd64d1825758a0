#pragma once

#include <QtGlobal>

namespace money {

// Amounts closer than half a paisa count as equal.
inline constexpr double kAmountEpsilon = 0.005;

// Payment status of a ledger transaction of `amount` whose open balance is `balance`: 3 paid when
// nothing is open, 1 unpaid when all of it is open, 2 partly paid otherwise.
inline qint64 paymentStatusFor(double amount, double balance)
{
    if (balance <= kAmountEpsilon)
        return 3;
    return amount <= balance ? 1 : 2;
}

} // namespace money
