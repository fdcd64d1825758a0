#pragma once

#include "models/json_rules.h"
#include "models/server_record.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct PosTerminal;

// A point-of-sale terminal (a till) of a company. Compares by value over every field; date-times
// are equal when they are the same instant and both local or both UTC.
struct PosTerminalModel : ComparedByKey<PosTerminalModel> {
    std::optional<QString> id;
    QString companyId;
    QString name;
    std::optional<QString> location;
    QString warehouseId;
    std::optional<QString> cashAccountId;
    std::optional<QString> bankAccountId;
    bool isActive = true;
    bool isDefault = false;
    std::optional<QString> description;
    bool isSynced = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    // Fields copyWith may replace; an absent value keeps the current one (so it cannot clear).
    struct Patch {
        std::optional<QString> name;
        std::optional<QString> location;
        std::optional<QString> warehouseId;
        std::optional<QString> description;
        std::optional<bool> isActive;
        std::optional<bool> isDefault;
        std::optional<bool> isSynced;
        std::optional<QDateTime> updatedAt;
    };

    // Server object with snake_case keys. Throws JsonReadError when company_id, name, warehouse_id,
    // created_at or updated_at is missing or null, on a wrong JSON type (is_active 1 included) or a
    // date text that is not ISO-8601.
    static PosTerminalModel fromJson(const OrderedJson& json);
    // The 14 keys in field order; every date-time as ISO-8601 UTC text ending in "Z".
    OrderedJson toJson() const;
    static PosTerminalModel fromDbRow(const PosTerminal& row);
    PosTerminalModel copyWith(const Patch& patch) const;

    auto equalityKey() const
    {
        return std::tuple(id, companyId, name, location, warehouseId, cashAccountId, bankAccountId, isActive, isDefault,
                          description, isSynced, dateKey(createdAt), dateKey(updatedAt), dateKey(deletedAt));
    }
};
