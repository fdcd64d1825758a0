#pragma once

#include "cubit/document_editor/document_editor_state.h"
#include "models/stored_codes.h"
#include "models/sale_model.h"

#include <optional>
#include <vector>

// How a sale editor was opened.
struct SaleEditorOpening {
    DocumentType type = DocumentType::bill;
    std::optional<QString> saleId;
    bool isDuplicate = false;
    std::vector<QString> consolidatedSourceOrderIds;
    // Route arguments of a conversion; a flag counts only when exactly true.
    bool convertFromSaleOrder = false;
    bool convertFromQuotation = false;
    bool convertFromSaleBill = false;
    std::optional<QString> originalQuotationId;
    std::optional<QString> originalSaleId;
    // Hosted in a workspace tab (the tab signals and the number refresh apply).
    bool hosted = false;

    bool isConsolidationMode() const { return !consolidatedSourceOrderIds.empty(); }
    const std::optional<QString>& storedId() const { return saleId; }
    // The editor fills itself from stored documents (its own, or the orders it combines).
    bool opensStored() const { return saleId.has_value() || isConsolidationMode(); }
};

// Everything the sale document editor shows and saves: the shared fields and the sale's own
// (combined orders grouped by date, quotations, the special cash discount, the dairy flag).
struct SaleEditorState : DocumentEditorFields {
    SaleEditorOpening opening;

    bool isDairyIndustry = false;
    bool groupByDate = false;
    QString advancePaymentNote;
    std::optional<DocumentStatus> storedQuotationStatus;
    std::optional<SaleModel> loadedSale;

    std::vector<std::optional<QString>> storedLineIds;
    std::vector<QString> saleItemIds;
    bool showSpecialCashDiscount = false;
    QString specialCashDiscountType = QStringLiteral("fixed");
    double specialCashDiscountValue = 0.0;
    bool hasSpecialCashDiscountCharge = false;

    // The save rewrites the stored document (not a copy, conversion, return or combined bill).
    bool isUpdateMode() const
    {
        return opening.saleId && !opening.isDuplicate && !isConvertMode && !isReturnFromBill && !detachedFromStored;
    }
};
