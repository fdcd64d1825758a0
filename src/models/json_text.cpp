#include "models/json_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace json_text {

namespace {

using Json = nlohmann::ordered_json;

// No byte the library would escape or check: a control character, '"', '\\', or anything past
// ASCII (whose UTF-8 the library validates).
bool plain(const std::string& s)
{
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\')
            return false;
    }
    return true;
}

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

template <typename Number>
void appendInteger(std::string& out, Number n)
{
    std::array<char, 24> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
    out.append(digits.data(), std::size_t(end - digits.data()));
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

} // namespace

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
        appendInteger(out, value.get<Json::number_integer_t>());
        return;
    case Json::value_t::number_unsigned:
        appendInteger(out, value.get<Json::number_unsigned_t>());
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

std::string compact(const Json& value)
{
    std::string out;
    appendCompact(out, value);
    return out;
}

} // namespace json_text
