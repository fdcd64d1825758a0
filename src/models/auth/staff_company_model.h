#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The link of a staff member to one company.
// Immutable; equality and hash over all fields in order. fromJson throws ModelParseError when a
// text member holds another kind or a created/updated time is malformed.
struct StaffCompanyModel {
    QString id;
    QString staffId;
    QString companyId;
    bool isActive = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    static StaffCompanyModel fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const StaffCompanyModel& other) const = default;
};

size_t qHash(const StaffCompanyModel& value, size_t seed = 0);
