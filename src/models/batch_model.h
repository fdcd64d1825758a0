#pragma once

#include "models/json_rules.h"
#include "models/server_record.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A stock batch of an item: number, manufacturing and expiry dates, quantity left and its prices.
struct BatchModel : ServerRecord<BatchModel> {
    QString id;
    QString companyId;
    QString itemId;
    QString batchNumber;
    std::optional<QDateTime> manufacturingDate;
    std::optional<QDateTime> expiryDate;
    double quantity = 0.0;
    std::optional<double> mrp;
    std::optional<double> costPrice;
    std::optional<double> sellingPrice;
    std::optional<QString> warehouseId;
    std::optional<QString> notes;
    bool isSynced = false;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;

    struct Patch {
        std::optional<QString> id;
        std::optional<QString> companyId;
        std::optional<QString> itemId;
        std::optional<double> quantity;
        Nullable<QString> warehouseId;
        std::optional<bool> isSynced;
        Nullable<QDateTime> createdAt;
        Nullable<QDateTime> updatedAt;
    };

    struct NewBatch {
        QString batchNumber;
        QString companyId;
        QString itemId;
        double quantity = 0.0;
        std::optional<QDateTime> manufacturingDate;
        std::optional<QDateTime> expiryDate;
        std::optional<double> mrp;
        std::optional<double> costPrice;
        std::optional<double> sellingPrice;
        std::optional<QString> warehouseId;
        std::optional<QString> notes;
    };

    // A new unsynced batch with a new id and no timestamps.
    static BatchModel create(const NewBatch& fields);
    // Lenient: dates that do not parse are none, numbers may be numeric texts. Throws JsonReadError for a
    // non-boolean is_synced, a number key that is neither a number nor a numeric text, or a non-text text key.
    static BatchModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    // May take a new id and createdAt (the batch dialog keeps the id of the batch it edits).
    BatchModel copyWith(const Patch& patch) const;

    auto equalityKey() const
    {
        return std::tuple(id, companyId, itemId, batchNumber, dateKey(manufacturingDate), dateKey(expiryDate),
                          quantity, mrp, costPrice, sellingPrice, warehouseId, notes, isSynced, dateKey(createdAt),
                          dateKey(updatedAt), dateKey(deletedAt));
    }
};
