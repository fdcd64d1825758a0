#pragma once

#include "models/json_rules.h"
#include "models/server_record.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// A company, or a firm when parentCompanyId names the company it belongs to (absent or "" means a
// company). No value equality. businessCategoryId is the one field sign-in sets after building it.
struct CompanyModel {
    std::optional<QString> id;
    std::optional<QString> name;
    QString businessName;
    std::optional<QString> gstin;
    std::optional<QString> location;
    std::optional<QString> stateId;
    std::optional<QString> phoneNo;
    std::optional<QString> email;
    std::optional<QString> logo;
    std::optional<QString> businessCategoryId;
    bool isDefault = false;
    std::optional<QString> parentCompanyId;
    bool isSynced = false;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;

    struct Patch {
        Nullable<QString> id;
        std::optional<QString> businessName;
        Nullable<QString> gstin;
        Nullable<QString> location;
        Nullable<QString> stateId;
        Nullable<QString> phoneNo;
        Nullable<QString> email;
        Nullable<QString> logo;
        Nullable<QString> businessCategoryId;
        std::optional<bool> isSynced;
        Nullable<QDateTime> updatedAt;
    };

    // Server JSON: missing texts read as ""; the logo is read from logo_path.
    // Throws JsonReadError on a missing or invalid created_at or a value of the wrong JSON type.
    static CompanyModel fromJson(const OrderedJson& json);
    // A map whose date keys hold QDateTime values (sign-in's company, the session copy).
    // Throws JsonReadError when business_name is not a text, is_default is not a boolean, or a date key
    // holds anything but a date-time.
    static CompanyModel fromMap(const QVariantMap& map);
    // The 16 keys of mapKeys(); date-times stay QDateTime values, absent values are null QVariants.
    QVariantMap toMap() const;
    // The keys of toMap() in the order payloads list them.
    static const QStringList& mapKeys();
    CompanyModel copyWith(const Patch& patch) const;

    bool isFirm() const { return parentCompanyId && !parentCompanyId->isEmpty(); }
};

// One state of the country (reference data).
struct StateModel : ServerRecord<StateModel> {
    std::optional<QString> id;
    QString name;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;
    bool isSynced = false;

    // Throws JsonReadError on a missing or invalid created_at or a value of the wrong JSON type.
    static StateModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;

    auto equalityKey() const
    {
        return std::tuple(id, name, dateKey(createdAt), dateKey(updatedAt), dateKey(deletedAt), isSynced);
    }
};

// One financial year (reference data); the current one scopes number series and new documents.
struct FinancialYearModel : ServerRecord<FinancialYearModel> {
    std::optional<QString> id;
    QString year;
    bool isCurrentYear = false;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;
    bool isSynced = false;

    // Throws JsonReadError on a missing or invalid created_at or a value of the wrong JSON type.
    static FinancialYearModel fromJson(const OrderedJson& json);
    // Throws JsonWriteError for a year without id.
    OrderedJson toJson() const;
    // The one copy made of a year: every field kept, marked synced.
    FinancialYearModel copyWith() const;

    auto equalityKey() const
    {
        return std::tuple(id, year, isCurrentYear, dateKey(createdAt), dateKey(updatedAt), dateKey(deletedAt),
                          isSynced);
    }
};
