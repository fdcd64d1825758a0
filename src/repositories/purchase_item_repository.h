#pragma once

#include "repositories/document_item_repository.h"
#include "models/purchase_model.h"

// A purchase line with the names a printed document needs.
struct PurchaseItemWithName : DocumentLineNames {
    PurchaseItemModel purchaseItem;
};

struct PurchaseItemSide;

// Data access of `purchase_items`, the lines of purchase documents. is_synced is never written here
// (new rows take its default) and models read back carry false. Database errors propagate.
class PurchaseItemRepository
    : public DocumentItemRepository<PurchaseItemModel, PurchaseItemWithName, PurchaseItemSide> {
public:
    using DocumentItemRepository::DocumentItemRepository;

    std::vector<PurchaseItemModel> getByPurchaseId(const QString& purchaseId) { return linesOf(purchaseId); }
    void softDeleteByPurchaseId(const QString& purchaseId, const QDateTime& deletedAt)
    {
        softDeleteLinesOf(purchaseId, deletedAt);
    }
    std::vector<PurchaseItemWithName> getByPurchaseIdWithNames(const QString& purchaseId)
    {
        return namedLinesOf(purchaseId);
    }
    bool isItemUsedInPurchases(const QString& itemId) { return isItemUsed(itemId); }
};
