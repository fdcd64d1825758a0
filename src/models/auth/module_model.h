#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// One permission module, identified by its module key (for example "view_item").
// Immutable; equality and hash over all fields in order. fromJson throws ModelParseError when a
// text member holds another kind or a created/updated time is malformed.
struct ModuleModel {
    QString moduleId;
    QString moduleGroupId;
    QString name;
    QString moduleKey;
    bool isActive = false;
    bool isSync = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    static ModuleModel fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const ModuleModel& other) const = default;
};

size_t qHash(const ModuleModel& value, size_t seed = 0);
