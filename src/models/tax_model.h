#pragma once

#include "models/json_rules.h"
#include "models/server_record.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// A GST tax group: its total rate in percent and the ids of its component rates, in order.
struct TaxGroupModel : ServerRecord<TaxGroupModel> {
    std::optional<QString> id;
    QString name;
    double rate = 0.0;
    QStringList taxRates;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;
    bool isSynced = false;

    // tax_rates must be an array when present; its elements become texts.
    // Throws JsonReadError on a missing or invalid created_at or a wrong JSON type.
    static TaxGroupModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;

    auto equalityKey() const
    {
        return std::tuple(id, name, rate, taxRates, dateKey(createdAt), dateKey(updatedAt), dateKey(deletedAt),
                          isSynced);
    }
};

// One component tax rate; type 1 IGST, 2 SGST, 3 CGST, 4 other.
struct TaxRateModel : ServerRecord<TaxRateModel> {
    std::optional<QString> id;
    QString name;
    qint64 type = 4;
    double rate = 0.0;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;
    bool isSynced = false;

    // Throws JsonReadError on a missing or invalid created_at or a wrong JSON type.
    static TaxRateModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;

    auto equalityKey() const
    {
        return std::tuple(id, name, type, rate, dateKey(createdAt), dateKey(updatedAt), dateKey(deletedAt),
                          isSynced);
    }
};
