#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The grant of one module to one role.
// Immutable; equality and hash over all fields in order. fromJson throws ModelParseError when a
// text member holds another kind or a created/updated time is malformed.
struct RolePermissionModel {
    QString rolePermissionId;
    QString roleId;
    QString moduleId;
    bool isActive = false;
    bool isSync = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    static RolePermissionModel fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const RolePermissionModel& other) const = default;
};

size_t qHash(const RolePermissionModel& value, size_t seed = 0);
