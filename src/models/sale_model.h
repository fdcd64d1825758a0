#pragma once

#include "models/json_rules.h"
#include "models/prefix_settings_model.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A sale document: type 1 order, 2 bill, 3 return, 4 quotation. Status: 1 active, 2 completed; a
// quotation 3 draft, 4 sent, 5 accepted, 6 rejected, 7 expired, 8 converted.
struct SaleModel {
    std::optional<QString> id;
    QString companyId;
    qint64 type = 1;
    std::optional<QString> saleOrderId;
    std::optional<QString> saleBillId;
    std::optional<QString> orderNo;
    QDateTime orderDate;
    std::optional<QString> referenceNo;
    std::optional<QDateTime> referenceDate;
    QString customerId;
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
    std::optional<QString> advancePaymentNote;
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
    bool isPosEntry = false;
    std::optional<QString> terminalId;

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
    static SaleModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    SaleModel copyWith(const Patch& patch) const;

    bool isBill() const { return type == 2; }
    bool isQuotationDraft() const { return type == 4 && status == 3; }
    bool isQuotationSent() const { return type == 4 && status == 4; }
    bool isQuotationConverted() const { return type == 4 && status == 8; }
    bool canConvertQuotationToInvoice() const { return type == 4 && (status == 3 || status == 4 || status == 5); }
    bool canDeleteQuotation() const
    {
        return type == 4 && (status == 3 || status == 4 || status == 6 || status == 7);
    }
    // "# " + the series prefix (looked up by prefixId) + orderNo, "N/A" for a missing number.
    QString formattedPoNumber(const PrefixSettingsLookup& lookup) const
    {
        return formatDocumentNumber(prefixId, orderNo, lookup);
    }

    auto equalityKey() const
    {
        return std::tuple(id, companyId, type, saleOrderId, saleBillId, orderNo, dateKey(orderDate), referenceNo,
                          dateKey(referenceDate), customerId, warehouseId, dateKey(dueDate), totalAmount, totalTax,
                          totalDiscount, totalAmountWithTax, advanceAmount, balanceAmount, description,
                          referenceNotes, advancePaymentNote, termsAndConditions, financialYearId, prefixId,
                          attachment, stateOfSupply, status, priceTaxType, createdBy, dateKey(createdAt),
                          dateKey(updatedAt), dateKey(deletedAt), version, hasConflict, isSynced, isPosEntry,
                          terminalId);
    }
    bool operator==(const SaleModel& other) const { return equalityKey() == other.equalityKey(); }
    std::size_t hash() const { return model_hash::tuple(equalityKey()); }
};

// One line of a sale document. taxRate holds the per-rate GST split text (see
// PurchaseItemModel::buildTaxRateJson).
struct SaleItemModel {
    std::optional<QString> id;
    QString saleId;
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
    std::optional<QString> groupDate;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;

    struct Patch {
        Nullable<QString> id;
        std::optional<QString> saleId;
        Nullable<QString> taxRate;
        std::optional<double> taxPercentage;
        std::optional<QDateTime> createdAt;
        Nullable<QDateTime> updatedAt;
        Nullable<QDateTime> deletedAt;
    };

    // The microseconds of the server's date-time texts the record was read from.
    json_rules::ServerMicroseconds serverMicroseconds;

    // Strict, as SaleModel::fromJson; a non-text tax_rate is kept as its compact JSON text.
    static SaleItemModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    SaleItemModel copyWith(const Patch& patch) const;

    auto equalityKey() const
    {
        return std::tuple(id, saleId, productId, quantity, unitId, pricePerUnit, priceTaxType, discountPercentage,
                          subTotal, totalDiscount, taxableAmount, taxGroupId, taxRate, totalTax, additionalCess,
                          totalAmount, taxPercentage, description, groupDate, dateKey(createdAt),
                          dateKey(updatedAt), dateKey(deletedAt));
    }
    bool operator==(const SaleItemModel& other) const { return equalityKey() == other.equalityKey(); }
    std::size_t hash() const { return model_hash::tuple(equalityKey()); }
};

// One batch pick of a sale line; saleItemId is also the pick's own id. Equal when line, sale, batch
// and quantity are equal.
struct SaleItemBatchModel {
    QString saleItemId;
    QString saleId;
    QString batchId;
    QString itemId;
    double quantity = 0.0;
    double unitPrice = 0.0;
    double totalAmount = 0.0;
    QString batchNumber;
    std::optional<double> batchMrp;
    std::optional<double> batchCostPrice;
    std::optional<double> batchSellingPrice;
    std::optional<QDateTime> batchExpiryDate;
    QString itemName;
    std::optional<QString> itemCode;
    QString itemUnit;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    // The microseconds of the server's date-time texts the record was read from.
    json_rules::ServerMicroseconds serverMicroseconds;

    // Lenient: unusable numbers and dates take their defaults; throws JsonReadError only for a
    // non-text item_code.
    static SaleItemBatchModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    QString toString() const;

    bool operator==(const SaleItemBatchModel& other) const
    {
        return saleItemId == other.saleItemId && saleId == other.saleId && batchId == other.batchId &&
               quantity == other.quantity;
    }
    std::size_t hash() const
    {
        return model_hash::one(saleItemId) ^ model_hash::one(saleId) ^ model_hash::one(batchId) ^
               model_hash::one(quantity);
    }
};
