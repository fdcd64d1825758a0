#include "repositories/sale_item_repository.h"

#include "repositories/document_item_repository_impl.h"
#include "db/tables/sale_item_batches_table.h"
#include "db/tables/sale_items_columns.h"
#include "db/tables/sales_table.h"

// What sale lines add to the shared line repository.
struct SaleItemSide {
    using Table = SaleItemsTable;
    static constexpr const char* kModelName = "SaleItemModel";

    static SaleItemsTable& lines(AppDatabase& db) { return db.saleItems(); }
    static SalesTable& documents(AppDatabase& db) { return db.sales(); }
    static db::Column<QString> documentId(const SaleItemsTable& si) { return si.saleId(); }
    static SaleItemModel& lineOf(SaleItemWithName& w) { return w.saleItem; }

    // A sale line is its columns as they are.
    static void writeOwn(SaleItemsCompanion&, const SaleItemModel&) {}
    static void readOwn(SaleItemModel&, const SaleItem&) {}

    // Picks name their line (sale_item_id); older picks without a line fall back to the item.
    static DocumentLinePicks batchPicks(AppDatabase& db, const QString& saleId)
    {
        auto& b = db.saleItemBatches();
        DocumentLinePicks picks;
        for (const auto& pick : db.select(b).where(b.saleId().equals(saleId) && b.deletedAt().isNull()).get()) {
            if (!pick.saleItemId.isEmpty())
                picks.byLine[pick.saleItemId] << pick.batchNumber;
            picks.byItem[pick.itemId] << pick.batchNumber;
        }
        return picks;
    }
};

template class DocumentItemRepository<SaleItemModel, SaleItemWithName, SaleItemSide>;

void SaleItemRepository::markSynced(const QString& id)
{
    auto& si = m_db->saleItems();
    SaleItemsCompanion c;
    c.updatedAt = std::optional<QDateTime>(txn_support::now());
    m_db->update(si, c, si.id().equals(id));
}
