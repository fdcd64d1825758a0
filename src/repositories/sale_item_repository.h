#pragma once

#include "repositories/document_item_repository.h"
#include "models/sale_model.h"

// A sale line with the names a printed document needs.
struct SaleItemWithName : DocumentLineNames {
    SaleItemModel saleItem;
};

struct SaleItemSide;

// Data access of `sale_items`, the lines of sale documents. Database errors propagate.
class SaleItemRepository : public DocumentItemRepository<SaleItemModel, SaleItemWithName, SaleItemSide> {
public:
    using DocumentItemRepository::DocumentItemRepository;

    std::vector<SaleItemModel> getBySaleId(const QString& saleId) { return linesOf(saleId); }
    void softDeleteBySaleId(const QString& saleId, const QDateTime& deletedAt) { softDeleteLinesOf(saleId, deletedAt); }
    std::vector<SaleItemWithName> getBySaleIdWithNames(const QString& saleId) { return namedLinesOf(saleId); }
    bool isItemUsedInSales(const QString& itemId) { return isItemUsed(itemId); }
    // The line's sync mark (sales keep no synced column): updated_at := now.
    void markSynced(const QString& id);
};
