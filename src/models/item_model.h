#pragma once

#include "models/category_model.h"
#include "models/json_rules.h"
#include "models/server_record.h"
#include "models/unit_model.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A product (itemType 1) or service (2) of a company with its prices, tax treatment, discount,
// minimum stock, unit, unit conversion and tax group. No value equality.
struct ItemModel : KeepsServerMicroseconds {
    QString id;
    QString companyId;
    std::optional<qint64> itemType;
    QString name;
    std::optional<QString> categoryId;
    std::optional<QString> hsnCode;
    std::optional<QString> description;
    std::optional<QString> serialNo;
    std::optional<double> purchasePrice;
    std::optional<QString> purchasePriceTaxType;
    double sellingPrice = 0.0;
    std::optional<QString> sellingPriceTaxType;
    std::optional<double> discountOnPrice;
    std::optional<QString> discountType;
    std::optional<double> minStock;
    std::optional<QString> unitId;
    std::optional<QString> unitConversationId;
    std::optional<QString> taxGroupId;
    bool isSynced = false;
    qint64 version = 1;
    bool hasConflict = false;
    std::optional<qint64> isLineItem;
    std::optional<QDateTime> createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    struct Patch {
        std::optional<QString> companyId;
        Nullable<qint64> itemType;
        std::optional<QString> name;
        Nullable<QString> categoryId;
        Nullable<QString> hsnCode;
        Nullable<QString> description;
        Nullable<QString> serialNo;
        Nullable<double> purchasePrice;
        Nullable<QString> purchasePriceTaxType;
        std::optional<double> sellingPrice;
        Nullable<QString> sellingPriceTaxType;
        Nullable<double> discountOnPrice;
        Nullable<QString> discountType;
        Nullable<double> minStock;
        Nullable<QString> unitId;
        Nullable<QString> unitConversationId;
        Nullable<QString> taxGroupId;
        std::optional<bool> isSynced;
        std::optional<qint64> version;
        std::optional<bool> hasConflict;
        Nullable<qint64> isLineItem;
        std::optional<QDateTime> updatedAt;
        Nullable<QDateTime> deletedAt;
    };

    // Throws JsonReadError when id, company_id, name, purchase_price, selling_price or updated_at is
    // missing, on a wrong JSON type (version 2.0 included) or a date-time text that is not ISO-8601.
    static ItemModel fromJson(const OrderedJson& json);
    // All 25 keys; booleans as JSON booleans.
    OrderedJson toJson() const;
    ItemModel copyWith(const Patch& patch) const;
};

// A quantity price of an item: from minQuantity on, the item sells at price. A record read without
// an id gets a new one; a missing item id stays missing.
struct ItemWholesalePriceModel : KeepsServerMicroseconds {
    QString id;
    std::optional<QString> itemId;
    double minQuantity = 0.0;
    double price = 0.0;
    bool isSynced = false;
    std::optional<QDateTime> createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    // Throws JsonReadError when min_quantity, price or updated_at is missing, or on a wrong JSON type.
    static ItemWholesalePriceModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
};

// An item with its category and primary unit, as item lists and pickers receive it.
struct ItemWithRelational {
    ItemModel item;
    std::optional<CategoryModel> category;
    std::optional<UnitModel> unit;
};
