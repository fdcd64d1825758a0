#pragma once

#include "models/json_rules.h"
#include "models/prefix_settings_model.h"
#include "models/tax_model.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// A purchase document: type 1 order, 2 bill, 3 return; status 1 active, 2 completed.
struct PurchaseModel {
    std::optional<QString> id;
    QString companyId;
    qint64 type = 1;
    std::optional<QString> purchaseOrderId;
    std::optional<QString> purchaseBillId;
    std::optional<QString> orderNo;
    QDateTime orderDate;
    std::optional<QString> referenceNo;
    std::optional<QDateTime> referenceDate;
    QString vendorId;
    QString warehouseId;
    std::optional<QDateTime> dueDate;
    double totalAmount = 0.0;
    double totalTax = 0.0;
    double totalDiscount = 0.0;
    double totalAmountWithTax = 0.0;
    double advanceAmount = 0.0;
    double balanceAmount = 0.0;
    std::optional<QString> description;
    std::optional<QString> referenceNotes;
    std::optional<QString> termsAndConditions;
    QString financialYearId;
    std::optional<QString> prefixId;
    std::optional<QString> attachment;
    std::optional<QString> stateOfSupply;
    qint64 status = 1;
    qint64 priceTaxType = 1;
    QString createdBy;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;
    qint64 version = 1;
    bool hasConflict = false;
    bool isSynced = false;

    struct Patch {
        Nullable<QString> id;
        std::optional<QString> companyId;
        std::optional<qint64> status;
        std::optional<QDateTime> createdAt;
        Nullable<QDateTime> updatedAt;
        Nullable<QDateTime> deletedAt;
        std::optional<qint64> version;
        std::optional<bool> hasConflict;
        std::optional<bool> isSynced;
    };

    // The microseconds of the server's date-time texts the record was read from.
    json_rules::ServerMicroseconds serverMicroseconds;

    // Strict: throws JsonReadError on a wrong JSON type or a date-time text that is not ISO-8601.
    // A missing order_date or created_at is now.
    static PurchaseModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    PurchaseModel copyWith(const Patch& patch) const;

    // "# " + the series prefix (looked up by prefixId) + orderNo, "N/A" for a missing number.
    QString formattedPoNumber(const PrefixSettingsLookup& lookup) const
    {
        return formatDocumentNumber(prefixId, orderNo, lookup);
    }

    auto equalityKey() const
    {
        return std::tuple(id, companyId, type, purchaseOrderId, purchaseBillId, orderNo, dateKey(orderDate),
                          referenceNo, dateKey(referenceDate), vendorId, warehouseId, dateKey(dueDate), totalAmount,
                          totalTax, totalDiscount, totalAmountWithTax, advanceAmount, balanceAmount, description,
                          referenceNotes, termsAndConditions, financialYearId, prefixId, attachment, stateOfSupply,
                          status, priceTaxType, createdBy, dateKey(createdAt), dateKey(updatedAt),
                          dateKey(deletedAt), version, hasConflict, isSynced);
    }
    bool operator==(const PurchaseModel& other) const { return equalityKey() == other.equalityKey(); }
    std::size_t hash() const { return model_hash::tuple(equalityKey()); }
};

// One line of a purchase document.
struct PurchaseItemModel {
    std::optional<QString> id;
    QString purchaseId;
    QString productId;
    double quantity = 0.0;
    QString unitId;
    double pricePerUnit = 0.0;
    std::optional<qint64> priceTaxType;
    double discountPercentage = 0.0;
    double subTotal = 0.0;
    double totalDiscount = 0.0;
    double taxableAmount = 0.0;
    std::optional<QString> taxGroupId;
    std::optional<QString> taxRate;
    double totalTax = 0.0;
    std::optional<double> additionalCess;
    double totalAmount = 0.0;
    double taxPercentage = 0.0;
    std::optional<QString> description;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;
    bool isSynced = false;

    struct Patch {
        Nullable<QString> id;
        std::optional<QString> purchaseId;
        Nullable<QString> taxRate;
        std::optional<double> taxPercentage;
        std::optional<QDateTime> createdAt;
        Nullable<QDateTime> updatedAt;
        Nullable<QDateTime> deletedAt;
        std::optional<bool> isSynced;
    };

    // The microseconds of the server's date-time texts the record was read from.
    json_rules::ServerMicroseconds serverMicroseconds;

    // Strict, as PurchaseModel::fromJson; a non-text tax_rate is kept as its compact JSON text.
    static PurchaseItemModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    PurchaseItemModel copyWith(const Patch& patch) const;

    // The per-rate GST split of a sale or purchase line, stored in its taxRate: compact JSON with the
    // keys "igst", "sgst", "cgst", "other" (first-seen order), each {"rate":r,"amount":a} where a is
    // lineTax x r / group rate rounded to 2 decimals. Components of the same kind are added together.
    // "{}" for a group without components, with rate 0, or whose components are all unknown.
    static QString buildTaxRateJson(const std::vector<TaxRateModel>& allTaxRates, const TaxGroupModel& group,
                                    double lineTax);

    auto equalityKey() const
    {
        return std::tuple(id, purchaseId, productId, quantity, unitId, pricePerUnit, priceTaxType,
                          discountPercentage, subTotal, totalDiscount, taxableAmount, taxGroupId, taxRate, totalTax,
                          additionalCess, totalAmount, taxPercentage, description, dateKey(createdAt),
                          dateKey(updatedAt), dateKey(deletedAt), isSynced);
    }
    bool operator==(const PurchaseItemModel& other) const { return equalityKey() == other.equalityKey(); }
    std::size_t hash() const { return model_hash::tuple(equalityKey()); }
};

// One batch that a purchase line brings in, with a copy of the batch's and item's details.
struct PurchaseItemBatchModel {
    QString id;
    QString purchaseItemId;
    QString purchaseId;
    QString batchId;
    QString itemId;
    double quantity = 0.0;
    double unitPrice = 0.0;
    double totalAmount = 0.0;
    QString batchNumber;
    std::optional<double> batchMrp;
    std::optional<double> batchCostPrice;
    std::optional<double> batchSellingPrice;
    std::optional<QDateTime> batchManufacturingDate;
    std::optional<QDateTime> batchExpiryDate;
    std::optional<QString> batchNotes;
    QString itemName;
    std::optional<QString> itemCode;
    std::optional<QString> itemUnit;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    // The microseconds of the server's date-time texts the record was read from.
    json_rules::ServerMicroseconds serverMicroseconds;

    // Lenient: unusable numbers and dates take their defaults; throws JsonReadError only for a
    // non-text batch_notes, item_code or item_unit.
    static PurchaseItemBatchModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    QString toString() const;
};
