#pragma once

#include "models/json_rules.h"
#include "models/server_record.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A unit of measure of a company.
struct UnitModel : ServerRecord<UnitModel> {
    std::optional<QString> id;
    QString companyId;
    QString name;
    QString shortName;
    qint64 version = 1;
    bool hasConflict = false;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;
    bool isSynced = false;

    struct Patch {
        std::optional<QString> name;
        std::optional<QString> shortName;
        std::optional<qint64> version;
        std::optional<bool> hasConflict;
        Nullable<QDateTime> updatedAt;
        Nullable<QDateTime> deletedAt;
        std::optional<bool> isSynced;
    };

    // Throws JsonReadError on a missing or invalid created_at or a wrong JSON type.
    static UnitModel fromJson(const OrderedJson& json);
    // Throws JsonWriteError for a unit without id.
    OrderedJson toJson() const;
    UnitModel copyWith(const Patch& patch) const;

    auto equalityKey() const
    {
        return std::tuple(id, companyId, name, shortName, version, hasConflict, dateKey(createdAt),
                          dateKey(updatedAt), dateKey(deletedAt), isSynced);
    }
};

// A conversion between a primary and a secondary unit: conversationRate secondary units make one primary.
struct UnitConversationModel : ServerRecord<UnitConversationModel> {
    QString id;
    QString primaryUnitId;
    QString secondaryUnitId;
    double conversationRate = 1.0;
    bool isSynced = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    // Throws JsonReadError when id, a unit id, created_at or updated_at is missing, or on a wrong type.
    static UnitConversationModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;

    auto equalityKey() const
    {
        return std::tuple(id, primaryUnitId, secondaryUnitId, conversationRate, isSynced, dateKey(createdAt),
                          dateKey(updatedAt), dateKey(deletedAt));
    }
};

// A conversion with its secondary unit, as item forms receive it.
struct UnitConversationWithUnit {
    UnitConversationModel conversation;
    UnitModel unit;
};
