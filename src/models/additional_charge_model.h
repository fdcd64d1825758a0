#pragma once

#include "models/json_rules.h"
#include "models/server_record.h"

#include <QString>

#include <optional>

// A named amount of a sale or purchase document outside its lines, optionally taxable.
// isSystemGenerated lives only in memory (the editor's own lines); it is neither stored nor sent.
struct AdditionalChargeModel : ComparedByKey<AdditionalChargeModel> {
    QString id;
    std::optional<QString> saleId;
    std::optional<QString> purchaseId;
    QString name;
    double amount = 0.0;
    bool isTaxable = false;
    double taxRate = 0.0;
    double taxAmount = 0.0;
    std::optional<QString> taxGroupId;
    bool isSystemGenerated = false;

    struct Patch {
        std::optional<QString> id;
        Nullable<QString> saleId;
        Nullable<QString> purchaseId;
        std::optional<QString> name;
        std::optional<double> amount;
        std::optional<bool> isTaxable;
        std::optional<double> taxRate;
        Nullable<QString> taxGroupId;
        std::optional<bool> isSystemGenerated;
    };

    // A blank charge line with a new id, not taxable and without document or tax group.
    static AdditionalChargeModel create(const QString& name, double amount, bool isSystemGenerated = false);
    // Throws JsonReadError on a value of the wrong JSON type.
    static AdditionalChargeModel fromJson(const OrderedJson& json);
    // tax_amount is computed afresh (amount x rate / 100 when taxable); absent document ids are left out.
    OrderedJson toJson() const;
    // taxAmount is always kept.
    AdditionalChargeModel copyWith(const Patch& patch) const;

    auto equalityKey() const
    {
        return std::tuple(id, saleId, purchaseId, name, amount, isTaxable, taxRate, taxAmount, taxGroupId,
                          isSystemGenerated);
    }
};
