#pragma once

#include "models/document_model.h"
#include "models/server_record.h"
#include "models/stored_codes.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <initializer_list>
#include <optional>

// A sale document: type 1 order, 2 bill, 3 return, 4 quotation. Status: 1 active, 2 completed; a
// quotation 3 draft, 4 sent, 5 accepted, 6 rejected, 7 expired, 8 converted.
struct SaleModel : DocumentHeader, ComparedByKey<SaleModel> {
    std::optional<QString> saleOrderId;
    std::optional<QString> saleBillId;
    QString customerId;
    std::optional<QString> advancePaymentNote;
    bool isPosEntry = false;
    std::optional<QString> terminalId;

    // Strict: throws JsonReadError on a wrong JSON type or a date-time text that is not ISO-8601.
    // A missing order_date or created_at is now.
    static SaleModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    SaleModel copyWith(const Patch& patch) const;

    bool isBill() const { return type == DocumentType::bill; }
    bool isQuotationDraft() const { return isQuotationIn({DocumentStatus::draft}); }
    bool isQuotationSent() const { return isQuotationIn({DocumentStatus::sent}); }
    bool isQuotationConverted() const { return isQuotationIn({DocumentStatus::converted}); }
    bool canConvertQuotationToInvoice() const
    {
        return isQuotationIn({DocumentStatus::draft, DocumentStatus::sent, DocumentStatus::accepted});
    }
    bool canDeleteQuotation() const
    {
        return isQuotationIn({DocumentStatus::draft, DocumentStatus::sent, DocumentStatus::rejected, DocumentStatus::expired});
    }
    // A quotation whose status is one of these.
    bool isQuotationIn(std::initializer_list<DocumentStatus> statuses) const
    {
        return type == DocumentType::quotation
            && std::any_of(statuses.begin(), statuses.end(), [this](DocumentStatus s) { return status == s; });
    }

    auto equalityKey() const
    {
        return std::tuple_cat(headerKey(), std::tuple(saleOrderId, saleBillId, customerId, advancePaymentNote,
                                                      isPosEntry, terminalId));
    }
};

// One line of a sale document.
struct SaleItemModel : StoredDocumentLine, ComparedByKey<SaleItemModel> {
    QString saleId;
    std::optional<QString> groupDate;

    struct Patch : StoredDocumentLine::Patch {
        std::optional<QString> saleId;
    };

    // Strict, as SaleModel::fromJson; a non-text tax_rate is kept as its compact JSON text.
    static SaleItemModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    SaleItemModel copyWith(const Patch& patch) const;

    auto equalityKey() const { return std::tuple_cat(lineKey(), std::tuple(saleId, groupDate)); }
};

// One batch pick of a sale line; saleItemId is also the pick's own id. Equal when line, sale, batch
// and quantity are equal.
struct SaleItemBatchModel : DocumentBatchPick {
    QString saleItemId;
    QString saleId;
    QString itemUnit;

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
