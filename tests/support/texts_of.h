#pragma once

// The one text each row gives, as a list the tests compare whole.

#include <QStringList>

#include <functional>

namespace test_support {

// `of` of each of `rows` (a member or a function of the row), in the rows' order.
template <typename Rows, typename Of>
QStringList textsOf(const Rows& rows, Of of)
{
    QStringList out;
    for (const auto& r : rows)
        out << std::invoke(of, r);
    return out;
}

} // namespace test_support
