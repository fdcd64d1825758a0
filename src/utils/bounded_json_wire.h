#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>

// What both ends of the API read the same way in a JSON text: how deep it nests, and a whole
// number that may come as an integer, a figure or a text. Header only, with nothing but Qt Core
// and the JSON library behind it, so the local test server reads requests by the same rules.
namespace wire_json {

// The deepest nesting of arrays and objects in the text (brackets inside strings do not count);
// stops counting and returns limit + 1 as soon as the depth passes `limit`.
inline int nestingDepth(const char* data, std::size_t size, int limit)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit)
                    return limit + 1;
            }
            break;
        case ']':
        case '}':
            if (depth > 0)
                --depth;
            break;
        default: break;
        }
    }
    return deepest;
}

// A whole number: an integer as it is, a figure cut to its whole part, a text that reads as an
// integer; none for anything else.
template <class Json>
std::optional<qint64> wholeNumber(const Json& v)
{
    if (v.is_number_integer())
        return v.template get<qint64>();
    if (v.is_number())
        return qint64(v.template get<double>());
    if (v.is_string()) {
        bool ok = false;
        const qint64 n = QString::fromStdString(v.template get<std::string>()).toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

} // namespace wire_json
