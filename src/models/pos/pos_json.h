#pragma once

#include "models/json_rules.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The server form rules the POS terminal and session models share.
namespace pos_json {

// Throws JsonReadError (Type) saying "A <what> must be a JSON object" unless `json` is one.
void requireObject(const OrderedJson& json, const char* what);
// A value the record cannot go without: a missing key or null throws JsonReadError (Missing)
// naming the key; a value of another type throws as json_rules reads it.
QString requiredText(const OrderedJson& json, const char* key);
QDateTime requiredDateTime(const OrderedJson& json, const char* key);
bool requiredBoolean(const OrderedJson& json, const char* key);
// Every date-time goes to the server as UTC with "Z" (a local value read from the database is
// converted, so the server never has to guess the device's zone); none or an invalid one is null.
OrderedJson utcValue(const std::optional<QDateTime>& value);
OrderedJson utcValue(const QDateTime& value);

} // namespace pos_json
