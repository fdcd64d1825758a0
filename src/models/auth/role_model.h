#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// A named role whose granted modules decide what its staff may do.
// Immutable; equality and hash over all fields in order. fromJson throws ModelParseError when a
// text member holds another kind or a created/updated time is malformed.
struct RoleModel {
    std::optional<QString> roleId;
    QString name;
    std::optional<QString> companyId;
    std::optional<QString> createdUserId;
    bool isActive = false;
    bool isSync = false;
    bool isSystem = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    static RoleModel fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const RoleModel& other) const = default;
};

size_t qHash(const RoleModel& value, size_t seed = 0);
