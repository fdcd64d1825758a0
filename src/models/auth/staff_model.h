#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// A staff member: a person with a phone number who works under a role in a company.
// Immutable; equality and hash over all fields in order. fromJson throws ModelParseError when a
// text member holds another kind or a created/updated time is malformed.
struct StaffModel {
    std::optional<QString> staffId;
    std::optional<QString> userId;
    QString name;
    QString phone;
    std::optional<QString> roleId;
    QString companyId;
    bool isActive = false;
    bool isSync = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    static StaffModel fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const StaffModel& other) const = default;
};

size_t qHash(const StaffModel& value, size_t seed = 0);
