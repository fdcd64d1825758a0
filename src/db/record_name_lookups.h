#pragma once

#include <QString>

#include <optional>
#include <string>

class AppDatabase;

// How the name of the record a foreign key points at is read ("customer_id" -> the party's name,
// "created_by" -> the user's), soft-deleted rows included.
namespace record_name_lookups {

// The look-up for `key`, made once and kept for the program's life; null for a key that names no
// other record.
const QString* lookupFor(const std::string& key);

// The name `lookup` (from lookupFor) reads for the key `value`; none when no row has that key or
// its name is null. Database errors reach the caller.
std::optional<QString> read(AppDatabase& database, const QString& lookup, const QString& value);

} // namespace record_name_lookups
