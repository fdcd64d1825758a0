#pragma once

#include "models/json_fields.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

// Raised when a server record lacks a required value or holds one of the wrong kind.
class ModelParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Readers and writers of the JSON forms of the sign-in and access records.
namespace AuthJson {

// ISO-8601 date-time text: "2024-01-02", "2024-01-02T03:04:05(.fff)" with an optional "Z" or
// "+05:30" offset (those give UTC values; without one the value is local time). None when malformed.
std::optional<QDateTime> parseIso8601(const QString& text);
// "2024-01-02T03:04:05.000" for local values, "...Z" for UTC (offset values are written as UTC).
QString toIso8601(const QDateTime& at);

// Text, or "" when absent or null; another kind fails.
QString textOrEmpty(const nlohmann::ordered_json& object, const char* key);
// Text, or none when absent or null; another kind fails.
std::optional<QString> optionalText(const nlohmann::ordered_json& object, const char* key);
// Required text; absent, null or another kind fails.
QString requiredText(const nlohmann::ordered_json& object, const char* key);
// True exactly for the boolean true or the number 1.
bool truthy(const nlohmann::ordered_json& object, const char* key);
// A date-time text; the current local time when absent or null; malformed text fails.
QDateTime dateTimeOrNow(const nlohmann::ordered_json& object, const char* key);
// A date-time text; none when absent, null or malformed.
std::optional<QDateTime> optionalDateTime(const nlohmann::ordered_json& object, const char* key);

nlohmann::ordered_json textJson(const std::optional<QString>& text);
nlohmann::ordered_json dateTimeJson(const std::optional<QDateTime>& at);

// The date-time text of toIso8601 as a JSON value.
inline nlohmann::ordered_json isoText(const QDateTime& at) { return toIso8601(at).toStdString(); }

// created_at .. deleted_at, as every access record reads and writes them.
template <class M>
constexpr auto stamps()
{
    return std::tuple{json_fields::field("created_at", &M::createdAt, dateTimeOrNow, isoText),
                      json_fields::field("updated_at", &M::updatedAt, dateTimeOrNow, isoText),
                      json_fields::field("deleted_at", &M::deletedAt, optionalDateTime, dateTimeJson)};
}

// The hash h continued over the record's stamps.
template <class M>
size_t hashStamps(size_t h, const M& v, size_t seed)
{
    h = h * 31 + qHash(v.createdAt.toMSecsSinceEpoch(), seed);
    h = h * 31 + qHash(v.updatedAt.toMSecsSinceEpoch(), seed);
    return h * 31 + (v.deletedAt ? qHash(v.deletedAt->toMSecsSinceEpoch(), seed) : size_t(0x7f4a));
}
} // namespace AuthJson
