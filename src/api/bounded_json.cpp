#include "api/bounded_json.h"

#include <cstring>

namespace bounded_json {

int nestingDepth(const char* data, std::size_t size, int limit)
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

std::optional<nlohmann::ordered_json> parse(const char* data, std::size_t size, int maxDepth, std::size_t maxBytes)
{
    if (!data || size == 0 || size > maxBytes)
        return std::nullopt;
    // The decoder takes a NUL byte for the end of the text and would ignore whatever follows it;
    // JSON text holds none (not even inside a string, where control characters must be escaped).
    if (std::memchr(data, '\0', size))
        return std::nullopt;
    if (nestingDepth(data, size, maxDepth) > maxDepth)
        return std::nullopt;
    try {
        nlohmann::ordered_json decoded = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
        if (decoded.is_discarded())
            return std::nullopt;
        return decoded;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace bounded_json
