#pragma once

#include "db/app_database.h"
#include "models/purchase_model.h"

#include <memory>
#include <optional>
#include <vector>

struct PurchaseItemBatche;
struct PurchaseItemBatchesCompanion;

// Data access of `purchase_item_batches`, the batches a purchase line brings in. Rows are matched
// on (purchase, line, batch) and every new row gets an id of its own, so two batches of one line
// never overwrite each other whatever id the sender gave them. Database errors propagate.
class PurchaseItemBatchRepository {
public:
    explicit PurchaseItemBatchRepository(std::shared_ptr<AppDatabase> database);

    static PurchaseItemBatchModel toModel(const PurchaseItemBatche& row);
    static PurchaseItemBatchesCompanion toCompanion(const PurchaseItemBatchModel& model);

    std::vector<PurchaseItemBatchModel> getBatchesForPurchase(const QString& purchaseId);
    // One transaction (nested in the caller's): a stored (purchase, line, batch) row is
    // overwritten, deleted or not; other models become new rows with new ids. `freshPurchase`: the
    // rows' purchase was made in this transaction, so none of its rows is stored.
    void insertPurchaseItemBatches(const std::vector<PurchaseItemBatchModel>& models, bool freshPurchase = false);
    void upsert(const PurchaseItemBatchModel& model);
    void softDeleteBatchesForPurchase(const QString& purchaseId);

private:
    std::optional<QString> storedId(const PurchaseItemBatchModel& model);

    std::shared_ptr<AppDatabase> m_db;
};
