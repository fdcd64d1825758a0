#pragma once

#include "db/tables/local_activity_logs_table.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// One activity-log entry as the viewer shows it, from this device's table or from the server.
struct ActivityLogEntry {
    QString id;
    QString companyId;
    std::optional<QString> userId;
    std::optional<QString> userName;
    QString entityType;
    std::optional<QString> entityId;
    QString action;
    // Objects, or null when absent.
    nlohmann::ordered_json oldData;
    nlohmann::ordered_json newData;
    QDateTime performedAt;
    bool isSynced = false;
    // "local" for this device's rows, else the server's source text ("server" when none).
    QString source;

    bool operator==(const ActivityLogEntry& other) const;

    static ActivityLogEntry fromLocal(const LocalActivityLog& row, const std::optional<QString>& userName);
    // Reads snake_case members first and camelCase second; never throws.
    static ActivityLogEntry fromApi(const nlohmann::ordered_json& record);
    // Null or empty text gives null; an object as it is; a text decoding to an object that object;
    // anything else null.
    static nlohmann::ordered_json decodeMap(const nlohmann::ordered_json& value);
};
