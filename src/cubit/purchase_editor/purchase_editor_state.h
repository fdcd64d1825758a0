#pragma once

#include "cubit/document_editor/document_editor_state.h"
#include "models/stored_codes.h"
#include "models/batch_model.h"
#include "models/purchase_model.h"

#include <map>
#include <optional>
#include <vector>

// How a purchase editor was opened.
struct PurchaseEditorOpening {
    DocumentType type = DocumentType::bill; // a purchase has no quotation
    std::optional<QString> purchaseId;
    bool isDuplicate = false;
    // Route arguments of a conversion; a flag counts only when exactly true.
    bool convertFromPurchaseOrder = false;
    bool convertFromPurchaseBill = false;
    // Hosted in a workspace tab (the tab signals and the number refresh apply).
    bool hosted = false;

    const std::optional<QString>& storedId() const { return purchaseId; }
    bool opensStored() const { return purchaseId.has_value(); }
};

// Everything the purchase document editor shows and saves: the shared fields and the purchase's
// own (the batch rights and the batch each loaded row arrived in).
struct PurchaseEditorState : DocumentEditorFields {
    PurchaseEditorOpening opening;

    bool canCreateBatch = false;
    bool canEditBatch = false;
    std::optional<PurchaseModel> loadedPurchase;
    std::vector<QString> purchaseItemIds;
    // The batch each loaded row arrived in (orders and bills: the grid's drafted batch of the row).
    std::vector<std::optional<BatchModel>> persistedBatches;

    // The save rewrites the stored document (not a copy, conversion or return from a bill).
    bool isUpdateMode() const
    {
        return opening.purchaseId && !opening.isDuplicate && !isConvertMode && !isReturnFromBill && !detachedFromStored;
    }
};
