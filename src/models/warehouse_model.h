#pragma once

#include "models/json_rules.h"
#include "models/server_record.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A warehouse (godown) of a company. No value equality.
struct WarehouseModel : KeepsServerMicroseconds {
    QString id;
    QString companyId;
    QString name;
    qint64 type = 1;
    std::optional<QString> phoneNo;
    std::optional<QString> emailId;
    std::optional<QString> address;
    bool isDefault = false;
    bool isSynced = false;
    qint64 version = 1;
    bool hasConflict = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    struct Patch {
        std::optional<QString> name;
        std::optional<qint64> type;
        Nullable<QString> phoneNo;
        Nullable<QString> emailId;
        Nullable<QString> address;
        std::optional<bool> isDefault;
        std::optional<bool> isSynced;
        std::optional<qint64> version;
        std::optional<bool> hasConflict;
        std::optional<QDateTime> updatedAt;
        Nullable<QDateTime> deletedAt;
    };

    // Throws JsonReadError when id, company_id, name, type, created_at or updated_at is missing, or on a
    // wrong JSON type or an invalid date-time.
    static WarehouseModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    WarehouseModel copyWith(const Patch& patch) const;

    // 1 "Main Godown", 2 "Retail Store", 3 "Wholesale Store", 4 "Distributor", 5 "Assembly Plant",
    // 6 "Others", anything else "Unknown".
    static QString typeNameFrom(qint64 type);
};

// The available quantity of one item in one warehouse, in the item's primary unit. No value equality.
struct WarehousesItemsModel : KeepsServerMicroseconds {
    QString id;
    QString warehouseId;
    QString itemId;
    double availableQuantity = 0.0;
    bool isSynced = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    struct Patch {
        std::optional<double> availableQuantity;
        std::optional<bool> isSynced;
        std::optional<QDateTime> updatedAt;
    };

    // Throws JsonReadError when a required key is missing, on a wrong JSON type or an invalid date-time.
    static WarehousesItemsModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    WarehousesItemsModel copyWith(const Patch& patch) const;
};
