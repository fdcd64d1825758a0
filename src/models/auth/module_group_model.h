#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// A named group of permission modules.
// Immutable; equality and hash over all fields in order. fromJson throws ModelParseError when a
// text member holds another kind or a created/updated time is malformed.
struct ModuleGroupModel {
    QString moduleGroupId;
    QString name;
    bool isActive = false;
    bool isSync = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    static ModuleGroupModel fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const ModuleGroupModel& other) const = default;
};

size_t qHash(const ModuleGroupModel& value, size_t seed = 0);
