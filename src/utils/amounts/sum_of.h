#pragma once

#include <functional>

namespace amounts {

// The sum of `part` (a member, a member function or a callable) over the elements of `range`, added
// in their order from 0; 0 for none. Unrounded.
template <typename Range, typename Part>
double sumOf(const Range& range, Part part)
{
    double sum = 0.0;
    for (const auto& element : range)
        sum += std::invoke(part, element);
    return sum;
}

} // namespace amounts
