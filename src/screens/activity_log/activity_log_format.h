#pragma once

#include "services/activity_log_entry.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// The texts and rules of the activity-log viewer: labels, colours, field names, value texts and
// which fields a change shows. Pure functions (no data access).
namespace ActivityLogFormat {

using Json = nlohmann::ordered_json;

// Card labels (lower-cased look-ups).
QString entityLabel(const ActivityLogEntry& entry);
QString actionLabel(const QString& action);
QColor actionColor(const QString& action);
QString displayTitle(const ActivityLogEntry& entry);
QString extractEntityName(const ActivityLogEntry& entry);
QString shortId(const std::optional<QString>& id);

// Pick-list and search labels (their own tables).
QString entityDisplayLabel(const QString& entityType);
QString actionDisplayLabel(const QString& action);

bool isHiddenKey(const QString& key);
QString nameKey(const QString& key);
bool hasNameCompanion(const QString& key, const Json& a, const Json& b = Json());
bool isListOfMaps(const Json& value);
QString fieldLabel(const QString& key);
// "null" for absent, "Yes"/"No", indented JSON for objects and lists, else the text form.
QString formatValue(const Json* value);

// The entries a fields table shows: hidden keys, absent or empty values and keys with a name
// companion dropped, in the map's order.
QStringList shownFields(const Json& map);
struct Change {
    QString key;
    QString oldText; // "" when absent
    QString newText;
};
// The plain keys whose text changed, and the list-of-records keys, in collected order.
void diff(const Json& oldData, const Json& newData, std::vector<Change>& changes, QStringList& listKeys);

} // namespace ActivityLogFormat
