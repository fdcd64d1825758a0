#pragma once

#include <nlohmann/json.hpp>

#include <string>

// The compact text of a JSON value, byte for byte what value.dump() writes (no indent, UTF-8 left
// as it is, a number that is not finite as null, invalid UTF-8 refused with the library's
// exception), written faster for the large bodies the program queues and sends: a key or string
// of plain printable ASCII, which needs no escape, is copied as it stands instead of going
// through the library's escaping byte by byte.
namespace json_text {

std::string compact(const nlohmann::ordered_json& value);
void appendCompact(std::string& out, const nlohmann::ordered_json& value);

} // namespace json_text
