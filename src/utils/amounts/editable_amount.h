#pragma once

#include "utils/amounts/amount_text.h"

#include <QString>

#include <cmath>

namespace amounts {

// A stored amount for a field the user may change: two decimals ("118.00"), or every decimal it
// has when it has more ("84.745763"), so that showing it never changes it. Not finite: "0.00".
inline QString editableAmount(double value)
{
    if (!std::isfinite(value))
        return fixed2(0);
    return roundTo(value, 2) == value ? fixed2(value) : shortestReal(value);
}

// An amount's text as a field shows it while nobody types in it: editableAmount of its number
// ("30.0" shows "30.00"); a text that is no number (blank, half typed) as it is.
inline QString shownAmount(const QString& text)
{
    const auto value = readNumber(text);
    return value ? editableAmount(*value) : text;
}

} // namespace amounts
