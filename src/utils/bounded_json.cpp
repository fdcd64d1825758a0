#include "utils/bounded_json.h"
#include "utils/bounded_json_wire.h"

#include <cstring>

namespace bounded_json {

int nestingDepth(const char* data, std::size_t size, int limit)
{
    return wire_json::nestingDepth(data, size, limit);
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
