#include "utils/amounts/money.h"

#include "utils/amounts/amount_text.h"

#include <cmath>

namespace amounts {

namespace {

constexpr double kLimit = 1e15;        // rupees; far beyond any bill, well inside 64 bits of paise
constexpr qint64 kRateScale = 1000000; // rates as millionths of a percent

// numerator / denominator (denominator > 0), rounded half away from zero, exactly.
qint64 dividedHalfAway(__int128 numerator, __int128 denominator)
{
    const bool negative = numerator < 0;
    const __int128 n = negative ? -numerator : numerator;
    const __int128 q = (2 * n + denominator) / (2 * denominator);
    return qint64(negative ? -q : q);
}

qint64 scaledRate(double percent)
{
    if (!std::isfinite(percent) || std::fabs(percent) > 1e9)
        return 0;
    return std::llround(percent * double(kRateScale));
}

} // namespace

Money Money::roundedFrom(double rupees)
{
    if (!std::isfinite(rupees) || std::fabs(rupees) > kLimit)
        return Money();
    return Money(std::llround(roundTo(rupees, 2) * 100.0));
}

MoneyRead readMoney(const QString& text, NumberRules rules)
{
    const NumberRead number = read(text, rules);
    if (!number)
        return {std::nullopt, number.refusal};
    if (std::fabs(*number.value) > kLimit)
        return {std::nullopt, NumberRefusal::tooLarge};
    return {Money::roundedFrom(*number.value), NumberRefusal::blank};
}

Money Money::percentOf(double percent) const
{
    return Money(dividedHalfAway(__int128(m_paise) * scaledRate(percent), __int128(100) * kRateScale));
}

Money Money::insideOf(double part, double whole) const
{
    const __int128 denominator = __int128(100) * kRateScale + scaledRate(whole);
    if (denominator <= 0)
        return Money();
    return Money(dividedHalfAway(__int128(m_paise) * scaledRate(part), denominator));
}

Money Money::toWholeRupees() const
{
    return Money(dividedHalfAway(m_paise, 100) * 100);
}

} // namespace amounts
