#pragma once

#include "models/json_rules.h"
#include "models/prefix_settings_model.h"
#include "models/server_record.h"
#include "models/stored_codes.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <tuple>

// The members a sale and a purchase document (and their lines and batch picks) share. Each side
// derives from the core and adds only what is its own: the party, the order and bill a document came
// from, a line's document, and the fields one side alone keeps. Each side's JSON table
// (document_json.h) puts the members in the order its server body has them.

// A document's header: its type (order, bill, return; a sale also quotation) and status (active,
// completed; a quotation draft .. converted) held as their stored codes.
struct DocumentHeader : KeepsServerMicroseconds {
    std::optional<QString> id;
    QString companyId;
    DocumentType type = DocumentType::order;
    std::optional<QString> orderNo;
    QDateTime orderDate;
    std::optional<QString> referenceNo;
    std::optional<QDateTime> referenceDate;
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
    DocumentStatus status = DocumentStatus::active;
    qint64 priceTaxType = 1;
    QString createdBy;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;
    qint64 version = 1;
    bool hasConflict = false;
    bool isSynced = false;

    // What a copy of a header may change.
    struct Patch {
        Nullable<QString> id;
        std::optional<QString> companyId;
        std::optional<DocumentStatus> status;
        std::optional<QDateTime> createdAt;
        Nullable<QDateTime> updatedAt;
        Nullable<QDateTime> deletedAt;
        std::optional<qint64> version;
        std::optional<bool> hasConflict;
        std::optional<bool> isSynced;
    };

    // "# " + the series prefix (looked up by prefixId) + orderNo, "N/A" for a missing number.
    QString formattedPoNumber(const PrefixSettingsLookup& lookup) const
    {
        return formatDocumentNumber(prefixId, orderNo, lookup);
    }

protected:
    // The shared members as compared; each side adds its own to the end.
    auto headerKey() const
    {
        return std::tuple(id, companyId, type, orderNo, dateKey(orderDate), referenceNo, dateKey(referenceDate),
                          warehouseId, dateKey(dueDate), totalAmount, totalTax, totalDiscount, totalAmountWithTax,
                          advanceAmount, balanceAmount, description, referenceNotes, termsAndConditions,
                          financialYearId, prefixId, attachment, stateOfSupply, status, priceTaxType, createdBy,
                          dateKey(createdAt), dateKey(updatedAt), dateKey(deletedAt), version, hasConflict,
                          isSynced);
    }
};

// One stored line of a document (the base of the sale and purchase line rows). taxRate holds the
// per-rate GST split text (see PurchaseItemModel::buildTaxRateJson).
struct StoredDocumentLine : KeepsServerMicroseconds {
    std::optional<QString> id;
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

    // What a copy of a line may change; each side adds its document's id.
    struct Patch {
        Nullable<QString> id;
        Nullable<QString> taxRate;
        std::optional<double> taxPercentage;
        std::optional<QDateTime> createdAt;
        Nullable<QDateTime> updatedAt;
        Nullable<QDateTime> deletedAt;
    };

protected:
    auto lineKey() const
    {
        return std::tuple(id, productId, quantity, unitId, pricePerUnit, priceTaxType, discountPercentage, subTotal,
                          totalDiscount, taxableAmount, taxGroupId, taxRate, totalTax, additionalCess, totalAmount,
                          taxPercentage, description, dateKey(createdAt), dateKey(updatedAt), dateKey(deletedAt));
    }
};

// One batch pick of a line, with a copy of the batch's and item's details.
struct DocumentBatchPick : KeepsServerMicroseconds {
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
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;
};
