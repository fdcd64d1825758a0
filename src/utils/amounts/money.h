#pragma once

#include "utils/amounts/amount_text.h"

#include <QtGlobal>

#include <compare>
#include <functional>
#include <optional>

namespace amounts {

// An exact amount of money: whole paise in an integer. Document arithmetic runs in it from the
// line to the bill, so sums never grow tails and every rounding is named where it happens (half
// away from zero, the rule of every figure a bill shows). Doubles come in and go out only at the
// edges: typed texts, stored REAL columns, server JSON.
class Money {
public:
    constexpr Money() = default;

    static constexpr Money fromPaise(qint64 paise) { return Money(paise); }
    // `rupees` to the paisa from its exact binary value, an exact tie away from zero (as fixed2
    // shows it: 2859.4965 gives 2859.50). Not finite, or beyond 10^15 rupees: 0.
    static Money roundedFrom(double rupees);

    constexpr qint64 paise() const { return m_paise; }
    // The nearest double (exact paise read back as the same two-decimal number).
    double rupees() const { return double(m_paise) / 100.0; }

    // This amount x `percent` / 100, rounded to the paisa half away from zero. The rate is taken
    // as a decimal of at most six places (9, 2.5, 0.125), so the product is exact.
    Money percentOf(double percent) const;
    // This amount x `part` / (100 + `whole`), rounded half away from zero: the share of a part at
    // rate `part` inside an amount that includes tax at rate `whole`.
    Money insideOf(double part, double whole) const;
    // To the whole rupee, half away from zero (2859.50 gives 2860, -2.50 gives -3).
    Money toWholeRupees() const;

    constexpr Money operator-() const { return Money(-m_paise); }
    constexpr Money operator+(Money o) const { return Money(m_paise + o.m_paise); }
    constexpr Money operator-(Money o) const { return Money(m_paise - o.m_paise); }
    constexpr Money& operator+=(Money o)
    {
        m_paise += o.m_paise;
        return *this;
    }
    constexpr Money& operator-=(Money o)
    {
        m_paise -= o.m_paise;
        return *this;
    }
    constexpr bool isZero() const { return m_paise == 0; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 paise) : m_paise(paise) {}
    qint64 m_paise = 0;
};

// A text read as money: whole paise (the number to the paisa, half away from zero), or why none.
struct MoneyRead {
    std::optional<Money> value;
    NumberRefusal refusal = NumberRefusal::blank; // why, when there is no value
    explicit operator bool() const { return value.has_value(); }
};
// The text read by the one reader (amounts::read with `rules`); beyond 10^15 rupees, which no
// Money holds, it is too large.
MoneyRead readMoney(const QString& text, NumberRules rules = {});

// `rupees` rounded to the paisa, back as a double: the form a stored or sent amount takes.
inline double inPaise(double rupees) { return Money::roundedFrom(rupees).rupees(); }

// The exact sum of `part` (a member, member function or callable giving Money) over `range`.
template <typename Range, typename Part>
Money moneySumOf(const Range& range, Part part)
{
    Money sum;
    for (const auto& element : range)
        sum += std::invoke(part, element);
    return sum;
}

} // namespace amounts
