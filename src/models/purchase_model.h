#pragma once

#include "models/document_model.h"
#include "models/server_record.h"
#include "models/tax_model.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// A purchase document: type 1 order, 2 bill, 3 return; status 1 active, 2 completed.
struct PurchaseModel : DocumentHeader, ComparedByKey<PurchaseModel> {
    std::optional<QString> purchaseOrderId;
    std::optional<QString> purchaseBillId;
    QString vendorId;

    // Strict: throws JsonReadError on a wrong JSON type or a date-time text that is not ISO-8601.
    // A missing order_date or created_at is now.
    static PurchaseModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    PurchaseModel copyWith(const Patch& patch) const;

    auto equalityKey() const
    {
        return std::tuple_cat(headerKey(), std::tuple(purchaseOrderId, purchaseBillId, vendorId));
    }
};

// One line of a purchase document.
struct PurchaseItemModel : StoredDocumentLine, ComparedByKey<PurchaseItemModel> {
    QString purchaseId;
    bool isSynced = false;

    struct Patch : StoredDocumentLine::Patch {
        std::optional<QString> purchaseId;
        std::optional<bool> isSynced;
    };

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
    // The split of a line as the line's figures make it: each part worked out on the taxable value
    // (or, with the price including tax, taken out of the total), when the parts make the line's
    // tax; a tax they do not make (a line stored before the parts were worked out so) is divided as
    // buildTaxRateJson divides it. Same form and "{}" cases as buildTaxRateJson.
    static QString taxRateJsonOfLine(const std::vector<TaxRateModel>& allTaxRates, const TaxGroupModel& group,
                                     const StoredDocumentLine& line);

    auto equalityKey() const
    {
        return std::tuple_cat(lineKey(), std::tuple(purchaseId, isSynced));
    }
};

// One batch that a purchase line brings in, with a copy of the batch's and item's details.
struct PurchaseItemBatchModel : DocumentBatchPick {
    QString id;
    QString purchaseItemId;
    QString purchaseId;
    std::optional<QDateTime> batchManufacturingDate;
    std::optional<QString> batchNotes;
    std::optional<QString> itemUnit;

    // Lenient: unusable numbers and dates take their defaults; throws JsonReadError only for a
    // non-text batch_notes, item_code or item_unit.
    static PurchaseItemBatchModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    QString toString() const;
};
