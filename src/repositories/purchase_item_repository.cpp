#include "repositories/purchase_item_repository.h"

#include "repositories/document_item_repository_impl.h"
#include "db/tables/purchase_item_batches_table.h"
#include "db/tables/purchase_items_columns.h"
#include "db/tables/purchases_table.h"

// What purchase lines add to the shared line repository.
struct PurchaseItemSide {
    using Table = PurchaseItemsTable;
    static constexpr const char* kModelName = "PurchaseItemModel";

    static PurchaseItemsTable& lines(AppDatabase& db) { return db.purchaseItems(); }
    static PurchasesTable& documents(AppDatabase& db) { return db.purchases(); }
    static db::Column<QString> documentId(const PurchaseItemsTable& pi) { return pi.purchaseId(); }
    static PurchaseItemModel& lineOf(PurchaseItemWithName& w) { return w.purchaseItem; }

    // A purchase line's sync mark is neither written nor read here: the column keeps its default and
    // the model reads as not synced.
    static void writeOwn(PurchaseItemsCompanion& c, const PurchaseItemModel&) { c.isSynced = {}; }
    static void readOwn(PurchaseItemModel& m, const PurchaseItem&) { m.isSynced = false; }

    // A purchase batch row names its line; none falls back to the item.
    static DocumentLinePicks batchPicks(AppDatabase& db, const QString& purchaseId)
    {
        auto& b = db.purchaseItemBatches();
        DocumentLinePicks picks;
        for (const auto& pick : db.select(b).where(b.purchaseId().equals(purchaseId) && b.deletedAt().isNull()).get())
            picks.byLine[pick.purchaseItemId] << pick.batchNumber;
        return picks;
    }
};

template class DocumentItemRepository<PurchaseItemModel, PurchaseItemWithName, PurchaseItemSide>;
