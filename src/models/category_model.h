#pragma once

#include "models/json_rules.h"
#include "models/server_record.h"

#include <QDateTime>
#include <QString>

#include <optional>

// An item category of a company.
struct CategoryModel : ServerRecord<CategoryModel> {
    std::optional<QString> id;
    QString companyId;
    QString name;
    qint64 version = 1;
    bool hasConflict = false;
    bool isSynced = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    struct Patch {
        std::optional<QString> name;
        std::optional<qint64> version;
        std::optional<bool> hasConflict;
        std::optional<bool> isSynced;
        std::optional<QDateTime> updatedAt;
        Nullable<QDateTime> deletedAt;
    };

    // A missing id reads as the empty text; deleted_at that is not a date reads as none.
    // Throws JsonReadError on a missing or invalid created_at or updated_at, or a wrong JSON type.
    static CategoryModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    CategoryModel copyWith(const Patch& patch) const;

    auto equalityKey() const
    {
        return std::tuple(id, companyId, name, version, hasConflict, isSynced, dateKey(createdAt),
                          dateKey(updatedAt), dateKey(deletedAt));
    }
};
