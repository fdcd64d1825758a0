#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

// The compact text of a JSON value, byte for byte what value.dump() writes (no indent, UTF-8 left
// as it is, a number that is not finite as null, invalid UTF-8 refused with the library's
// exception), written faster for the large bodies the program queues and sends: a key or string
// of plain printable ASCII, which needs no escape, is copied as it stands instead of going
// through the library's escaping byte by byte.
namespace json_text {

std::string compact(const nlohmann::ordered_json& value);
void appendCompact(std::string& out, const nlohmann::ordered_json& value);

// The pieces of a compact text, each byte for byte what appendCompact writes for the JSON value
// named, for a writer that writes a record's text without building its JSON first.
// The string value `s` (UTF-8).
void appendString(std::string& out, const std::string& s);
// A key followed by ':' (a key of the program's own, plain ASCII or not).
void appendKey(std::string& out, const char* key);
// The same for a key whose length is known.
void appendKey(std::string& out, std::string_view key);
// The string value of `text`, as json_rules::utf8 gives it.
void appendText(std::string& out, const QString& text);
void appendInteger(std::string& out, std::int64_t n);
void appendUnsigned(std::string& out, std::uint64_t n);
void appendFloat(std::string& out, double x);
// The value json_rules::dateTimeValue writes for a date-time (defined beside it).
void appendDateTime(std::string& out, const QDateTime& value);

// How deep a value nests, as bounded_json::nestingDepth counts its text: 0 for a value that is
// neither an object nor a list, else 1 more than its deepest member.
int depth(const nlohmann::ordered_json& value);

} // namespace json_text
