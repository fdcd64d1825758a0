#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>

// Reading JSON that came from outside: server answers, and the JSON texts kept in stored or pulled
// fields (account details, tax-rate lists, template settings, queued bodies). A text nested deeper
// than the limit, or longer than the size limit, is refused before it is decoded, so that no text
// can exhaust the stack or the memory of the program; nothing but white space may follow the value.
// This is the one place that decodes JSON text (scripts/check_json_parse.py keeps it so).
namespace bounded_json {

// Far deeper than any payload of this program.
constexpr int kMaxDepth = 64;
// The largest text read (a company-data pull of a large company stays well below).
constexpr std::size_t kMaxBytes = std::size_t(256) * 1024 * 1024;

// The deepest nesting of arrays and objects in `text` (brackets inside strings do not count);
// stops counting and returns limit + 1 as soon as the depth passes `limit`.
int nestingDepth(const char* data, std::size_t size, int limit = kMaxDepth);

// The decoded value; none when the text is empty, not exactly one JSON value (a NUL byte anywhere,
// or anything but white space after the value), nested deeper than `maxDepth` or longer than
// `maxBytes`. Never throws for bad input.
std::optional<nlohmann::ordered_json> parse(const char* data, std::size_t size, int maxDepth = kMaxDepth,
                                            std::size_t maxBytes = kMaxBytes);

inline std::optional<nlohmann::ordered_json> parse(const QByteArray& text, int maxDepth = kMaxDepth,
                                                   std::size_t maxBytes = kMaxBytes)
{
    return parse(text.constData(), std::size_t(text.size()), maxDepth, maxBytes);
}

inline std::optional<nlohmann::ordered_json> parse(const std::string& text, int maxDepth = kMaxDepth,
                                                   std::size_t maxBytes = kMaxBytes)
{
    return parse(text.data(), text.size(), maxDepth, maxBytes);
}

// A stored or pulled text field, read as UTF-8.
inline std::optional<nlohmann::ordered_json> parse(const QString& text, int maxDepth = kMaxDepth,
                                                   std::size_t maxBytes = kMaxBytes)
{
    const QByteArray utf8 = text.toUtf8();
    return parse(utf8, maxDepth, maxBytes);
}

// As parse, with a discarded value (is_discarded()) standing for a refused text.
inline nlohmann::ordered_json parseOrDiscarded(const QString& text)
{
    auto decoded = parse(text);
    return decoded ? std::move(*decoded) : nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
}

} // namespace bounded_json
