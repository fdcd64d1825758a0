#pragma once

#include "db/sql_value.h"

#include <concepts>
#include <stdexcept>
#include <utility>

namespace db {

// One slot of a change set: absent (the column is not touched) or present with a value. For a
// nullable column T is std::optional<...>, so a present value may be null.
template <typename T>
class Value {
public:
    Value() = default;
    template <typename U>
        requires(!std::same_as<std::remove_cvref_t<U>, Value> && std::constructible_from<T, U &&>)
    Value(U&& v) // NOLINT: implicit, so that `companion.name = "x"` reads naturally
        : m_present(true)
        , m_value(std::forward<U>(v))
    {
    }

    static Value absent() { return Value(); }

    bool present() const { return m_present; }
    // Throws std::logic_error when absent.
    const T& value() const
    {
        if (!m_present)
            throw std::logic_error("Value is absent");
        return m_value;
    }

    // "Value(<value>)" or "Value.absent()".
    QString toString() const
    {
        return m_present ? QStringLiteral("Value(") + valueText(m_value) + QStringLiteral(")") : QStringLiteral("Value.absent()");
    }

    bool operator==(const Value& o) const { return m_present == o.m_present && (!m_present || fieldEquals(m_value, o.m_value)); }

private:
    bool m_present = false;
    T m_value{};
};

} // namespace db
