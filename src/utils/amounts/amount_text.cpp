#include "utils/amounts/amount_text.h"

#include "generated/app_localizations.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace amounts {

namespace {

// The parts of a text in the number grammar: sign, digits with an optional point and fraction,
// then an optional exponent. `end` is where the grammar stopped (the text's size when it holds
// nothing else).
struct Scan {
    bool minus = false;
    size_t digits = 0;
    bool exponent = false;
    size_t end = 0;
};

Scan scan(std::string_view s)
{
    Scan out;
    size_t i = 0;
    const size_t n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        out.minus = s[i] == '-';
        ++i;
    }
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) {
        ++i;
        ++out.digits;
    }
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) {
            ++i;
            ++out.digits;
        }
    }
    out.end = i;
    if (out.digits == 0)
        return out;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-'))
            ++j;
        size_t expDigits = 0;
        while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0) {
            out.exponent = true;
            out.end = j;
        }
    }
    return out;
}

bool namesNoNumber(std::string_view s)
{
    if (!s.empty() && (s.front() == '+' || s.front() == '-'))
        s.remove_prefix(1);
    std::string lower(s);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower == "inf" || lower == "infinity" || lower == "nan";
}

// Digits grouped by commas as a figure is written with grouping (Indian or thousands): the text
// read without its commas is a plain number.
bool groupedByCommas(std::string_view s)
{
    if (s.find(',') == std::string_view::npos)
        return false;
    std::string bare;
    for (char c : s)
        if (c != ',')
            bare += c;
    const Scan plain = scan(bare);
    return plain.digits > 0 && !plain.exponent && plain.end == bare.size();
}

// The exact text of `value` with `decimals` decimals when the exact product of its binary
// significand and 10^decimals fits 128 bits; none otherwise (the caller expands the digits).
// A double is m * 2^e; its value times 10^d is N = m * 10^d * 2^e, whose integer part and
// remainder decide the rounding without any decimal expansion. The text is appended to `out`,
// which is left untouched when none is given.
bool fastFixed(double value, int decimals, std::string& out)
{
    if (decimals > 17)
        return false;
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = bits >> 63;
    const int biased = int((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    int exponent;
    if (biased == 0) {
        exponent = -1074;
    } else {
        mantissa |= std::uint64_t(1) << 52;
        exponent = biased - 1075;
    }
    unsigned __int128 pow10 = 1;
    for (int i = 0; i < decimals; ++i)
        pow10 *= 10;
    unsigned __int128 q;
    if (exponent >= 0) {
        if (exponent > 10)
            return false;
        q = (unsigned __int128)(mantissa << exponent) * pow10;
    } else {
        const int k = -exponent;
        const unsigned __int128 n = (unsigned __int128)mantissa * pow10; // below 2^110
        if (k >= 112) {
            q = 0; // the value is below half a unit of the last decimal
        } else {
            q = n >> k;
            const unsigned __int128 rest = n - (q << k);
            const unsigned __int128 half = (unsigned __int128)1 << (k - 1);
            if (rest >= half) // a true tie rounds away from zero
                ++q;
        }
    }
    char digits[48];
    int len = 0;
    do {
        digits[len++] = char('0' + int(q % 10));
        q /= 10;
    } while (q != 0);
    while (len < decimals + 1)
        digits[len++] = '0';
    bool isZero = true;
    for (int i = 0; i < len; ++i)
        if (digits[i] != '0')
            isZero = false;
    if (negative && !isZero)
        out.push_back('-');
    for (int i = len - 1; i >= 0; --i) {
        out.push_back(digits[i]);
        if (i == decimals && decimals > 0)
            out.push_back('.');
    }
    return true;
}

} // namespace

NumberRead read(const QString& text, NumberRules rules)
{
    const auto refused = [](NumberRefusal why) { return NumberRead{std::nullopt, why}; };
    // Trimmed as QString::trimmed trims, then read from the characters' own bytes: a number is
    // plain ASCII, so any other character refuses the text, and a short text needs no copy on the
    // heap (every typed figure of a bill is read here, each time a line changes).
    const QChar* from = text.constData();
    const QChar* to = from + text.size();
    while (from < to && from->isSpace())
        ++from;
    while (to > from && (to - 1)->isSpace())
        --to;
    const std::size_t n = std::size_t(to - from);
    if (n == 0)
        return rules.blankIsZero ? NumberRead{0.0} : refused(NumberRefusal::blank);
    char small[64];
    std::string large;
    char* bytes = small;
    if (n > sizeof small) {
        large.resize(n);
        bytes = large.data();
    }
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = from[i].unicode();
        if (c > 0x7F)
            return refused(NumberRefusal::notANumber);
        bytes[i] = char(c);
    }
    const std::string_view s(bytes, n);
    const Scan parts = scan(s);
    if (parts.digits == 0 || parts.end != n) {
        if (namesNoNumber(s))
            return refused(NumberRefusal::notFinite);
        if (groupedByCommas(s))
            return refused(NumberRefusal::commas);
        return refused(NumberRefusal::notANumber);
    }
    if (parts.exponent && !rules.exponent)
        return refused(NumberRefusal::exponent);
    const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && !std::isfinite(value)))
        return refused(NumberRefusal::tooLarge);
    if (ec != std::errc() || ptr != s.data() + s.size())
        return refused(NumberRefusal::notANumber);
    if (value < 0 && !rules.minus)
        return refused(NumberRefusal::negative);
    return NumberRead{value == 0.0 ? 0.0 : value}; // no negative zero
}

QString refusalText(NumberRefusal refusal)
{
    switch (refusal) {
    case NumberRefusal::blank: return loc("numberRefusedBlank");
    case NumberRefusal::exponent: return loc("numberRefusedExponent");
    case NumberRefusal::notFinite: return loc("numberRefusedNotFinite");
    case NumberRefusal::commas: return loc("numberRefusedCommas");
    case NumberRefusal::negative: return loc("numberRefusedNegative");
    case NumberRefusal::tooLarge: return loc("numberRefusedTooLarge");
    case NumberRefusal::notANumber: break;
    }
    return loc("numberRefusedNotANumber");
}

std::optional<double> readNumber(const QString& text, NumberRules rules)
{
    return read(text, rules).value;
}

double parseAmount(const QString& text)
{
    return readNumber(text).value_or(0.0);
}

QString toFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0.0;
    if (decimals < 0)
        decimals = 0;
    if (std::string fast; fastFixed(value, decimals, fast))
        return QString::fromLatin1(fast.data(), qsizetype(fast.size()));
    // The exact decimal expansion of the double (every double has a finite one), then rounding by
    // its digits, so that only a true tie rounds away from zero.
    char buf[1100];
    std::snprintf(buf, sizeof buf, "%.400f", std::fabs(value));
    std::string s(buf);
    const size_t dot = s.find('.');
    std::string digits = s.substr(0, dot) + s.substr(dot + 1, size_t(decimals));
    const bool up = s.size() > dot + 1 + size_t(decimals) && s[dot + 1 + size_t(decimals)] >= '5';
    if (up) {
        int k = int(digits.size()) - 1;
        while (k >= 0 && digits[size_t(k)] == '9') {
            digits[size_t(k)] = '0';
            --k;
        }
        if (k < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[size_t(k)];
    }
    std::string whole = digits.substr(0, digits.size() - size_t(decimals));
    const std::string frac = digits.substr(digits.size() - size_t(decimals));
    size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
    const bool isZero = whole == "0" && frac.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !isZero) ? "-" : "";
    out += whole;
    if (decimals > 0)
        out += "." + frac;
    return QString::fromStdString(out);
}

void appendFixed(std::string& out, double value, int decimals)
{
    if (std::isfinite(value) && decimals >= 0 && fastFixed(value, decimals, out))
        return;
    out += toFixed(value, decimals).toStdString();
}

double roundTo(double value, int decimals)
{
    // The rounded text's value, read from the text's bytes where the exact text is quick to make
    // (no QString made and read back); the figures of every line are rounded so at each change.
    if (std::isfinite(value) && decimals >= 0) {
        std::string fast;
        if (fastFixed(value, decimals, fast)) {
            double out = 0.0;
            const char* end = fast.data() + fast.size();
            const auto [ptr, ec] = std::from_chars(fast.data(), end, out);
            if (ec == std::errc() && ptr == end && std::isfinite(out))
                return out == 0.0 ? 0.0 : out; // no negative zero
        }
    }
    return parseAmount(toFixed(value, decimals));
}

QString shortestReal(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0.0");
    if (value == 0.0)
        return QStringLiteral("0.0");
    const double a = std::fabs(value);
    char buf[64];
    const bool sci = a < 1e-6 || a >= 1e21;
    const auto res = std::to_chars(buf, buf + sizeof buf, value, sci ? std::chars_format::scientific : std::chars_format::fixed);
    std::string s(buf, res.ptr);
    if (!sci && s.find('.') == std::string::npos)
        s += ".0";
    return QString::fromStdString(s);
}

QString fmtQty(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return shortestReal(value);
}

} // namespace amounts
