#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// An industry type that the user and the company carry (for example a dairy business).
// Immutable; value equality over its four fields.
struct BusinessCategoryModel {
    QString id;
    QString name;
    QStringList examples;
    bool isPopular = false;

    // Absent or null "id" and "name" read as ""; "examples" may be a list or a comma-separated
    // text; "is_popular" is true for the boolean true or the number 1. Throws ModelParseError when
    // "id" or "name" holds another kind than text.
    static BusinessCategoryModel fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;
    // The examples joined with ", " (also the stored form of the examples column).
    QString examplesAsString() const;

    bool operator==(const BusinessCategoryModel& other) const = default;
};
