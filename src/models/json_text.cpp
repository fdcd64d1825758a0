#include "models/json_text.h"

#include "models/json_rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace json_text {

namespace {

using Json = nlohmann::ordered_json;

// No byte the library would escape or check: a control character, '"', '\\', or anything past
// ASCII (whose UTF-8 the library validates).
bool plainByte(unsigned char c)
{
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

// Eight bytes at a time: a word holds no such byte when none of its bytes has the high bit, is
// below 0x20, is 0x7F, '"' or '\\' (each test sets the high bit of the bytes it finds).
bool plain(const std::string& s)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    const auto zeroByte = [](std::uint64_t w) { return (w - ones) & ~w & highs; };
    const char* p = s.data();
    std::size_t n = s.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if (w & highs)
            return false;
        const std::uint64_t found = ((w - ones * 0x20) & ~w & highs) | zeroByte(w ^ (ones * 0x7F)) | zeroByte(w ^ (ones * '"'))
                                    | zeroByte(w ^ (ones * '\\'));
        if (found)
            return false;
    }
    for (; n > 0; ++p, --n)
        if (!plainByte(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

template <typename Number>
void appendNumber(std::string& out, Number n)
{
    std::array<char, 24> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
    out.append(digits.data(), std::size_t(end - digits.data()));
}

} // namespace

void appendString(std::string& out, const std::string& s)
{
    if (plain(s)) {
        out += '"';
        out += s;
        out += '"';
        return;
    }
    out += Json(s).dump();
}

void appendFloat(std::string& out, double x)
{
    if (!std::isfinite(x)) {
        out += "null";
        return;
    }
    // The library's own shortest round-trip form, as its dump writes it.
    std::array<char, 64> text;
    const char* end = nlohmann::detail::to_chars(text.data(), text.data() + text.size(), x);
    out.append(text.data(), std::size_t(end - text.data()));
}

void appendInteger(std::string& out, std::int64_t n)
{
    appendNumber(out, n);
}

void appendUnsigned(std::string& out, std::uint64_t n)
{
    appendNumber(out, n);
}

void appendKey(std::string& out, const char* key)
{
    appendKey(out, std::string_view(key));
}

void appendKey(std::string& out, std::string_view key)
{
    bool isPlain = true;
    for (std::size_t i = 0; i < key.size() && isPlain; ++i)
        isPlain = plainByte(static_cast<unsigned char>(key[i]));
    if (isPlain) {
        out += '"';
        out.append(key);
        out += '"';
    } else {
        appendString(out, std::string(key));
    }
    out += ':';
}

void appendText(std::string& out, const QString& text)
{
    // Printable ASCII without a quote or backslash is its own UTF-8 and needs no escape: copied
    // as it is checked, four units at a time. Anything else goes the way of the UTF-8 the tree
    // would hold, over what was copied.
    const qsizetype n = text.size();
    const char16_t* units = QStringView(text).utf16();
    const std::size_t at = out.size();
    out.resize(at + std::size_t(n) + 2);
    char* p = out.data() + at;
    *p++ = '"';
    // Each test sets the top bit of the 16-bit units it finds (exact once no unit is past 0x7F,
    // which the first test rules out): one below 0x20, 0x7F, '"' or '\\'.
    constexpr std::uint64_t ones = 0x0001000100010001ULL;
    constexpr std::uint64_t tops = 0x8000800080008000ULL;
    const auto zeroUnit = [](std::uint64_t w) { return (w - ones) & ~w & tops; };
    qsizetype i = 0;
    bool isPlain = true;
    for (; i + 4 <= n; i += 4) {
        std::uint64_t w;
        std::memcpy(&w, units + i, 8);
        if ((w & 0xFF80FF80FF80FF80ULL)
            || (((w - ones * 0x20) & ~w & tops) | zeroUnit(w ^ (ones * 0x7F)) | zeroUnit(w ^ (ones * '"'))
                | zeroUnit(w ^ (ones * '\\')))) {
            isPlain = false;
            break;
        }
        p[i] = char(units[i]);
        p[i + 1] = char(units[i + 1]);
        p[i + 2] = char(units[i + 2]);
        p[i + 3] = char(units[i + 3]);
    }
    for (; isPlain && i < n; ++i) {
        const char16_t u = units[i];
        if (u >= 0x7F || !plainByte(static_cast<unsigned char>(u)))
            isPlain = false;
        else
            p[i] = char(u);
    }
    if (isPlain) {
        p[n] = '"';
        return;
    }
    out.resize(at);
    appendString(out, json_rules::utf8(text));
}

void appendCompact(std::string& out, const Json& value)
{
    switch (value.type()) {
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first)
                out += ',';
            first = false;
            appendString(out, it.key());
            out += ':';
            appendCompact(out, it.value());
        }
        out += '}';
        return;
    }
    case Json::value_t::array: {
        out += '[';
        bool first = true;
        for (const Json& element : value) {
            if (!first)
                out += ',';
            first = false;
            appendCompact(out, element);
        }
        out += ']';
        return;
    }
    case Json::value_t::string:
        appendString(out, value.get_ref<const Json::string_t&>());
        return;
    case Json::value_t::boolean:
        out += value.get<bool>() ? "true" : "false";
        return;
    case Json::value_t::number_integer:
        appendNumber(out, value.get<Json::number_integer_t>());
        return;
    case Json::value_t::number_unsigned:
        appendNumber(out, value.get<Json::number_unsigned_t>());
        return;
    case Json::value_t::number_float:
        appendFloat(out, value.get<Json::number_float_t>());
        return;
    case Json::value_t::null:
        out += "null";
        return;
    case Json::value_t::binary:
    case Json::value_t::discarded:
        break;
    }
    out += value.dump();
}

int depth(const Json& value)
{
    if (!value.is_object() && !value.is_array())
        return 0;
    int deepest = 0;
    for (const Json& member : value)
        deepest = std::max(deepest, depth(member));
    return 1 + deepest;
}

std::string compact(const Json& value)
{
    std::string out;
    appendCompact(out, value);
    return out;
}

} // namespace json_text
