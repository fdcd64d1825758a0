#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>

// Reading JSON that came from outside (server answers): a text nested deeper than the limit, or
// longer than the size limit, is refused before it is decoded, so that no answer can exhaust the
// stack or the memory of the program.
namespace bounded_json {

// Far deeper than any payload of this program.
constexpr int kMaxDepth = 64;
// The largest answer read (a company-data pull of a large company stays well below).
constexpr std::size_t kMaxBytes = std::size_t(256) * 1024 * 1024;

// The deepest nesting of arrays and objects in `text` (brackets inside strings do not count);
// stops counting and returns limit + 1 as soon as the depth passes `limit`.
int nestingDepth(const char* data, std::size_t size, int limit = kMaxDepth);

// The decoded value; none when the text is empty, not JSON, nested deeper than `maxDepth` or
// longer than `maxBytes`. Never throws for bad input.
std::optional<nlohmann::ordered_json> parse(const char* data, std::size_t size, int maxDepth = kMaxDepth,
                                            std::size_t maxBytes = kMaxBytes);
std::optional<nlohmann::ordered_json> parse(const QByteArray& text, int maxDepth = kMaxDepth, std::size_t maxBytes = kMaxBytes);

} // namespace bounded_json
