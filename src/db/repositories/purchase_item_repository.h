#pragma once

#include "db/app_database.h"
#include "models/purchase_model.h"

#include <memory>
#include <optional>
#include <vector>

struct PurchaseItem;

// A purchase line with the names a printed document needs.
struct PurchaseItemWithName {
    PurchaseItemModel purchaseItem;
    QString itemName;                  // empty when the item is missing or deleted
    std::optional<QString> hsnCode;
    std::optional<QString> unitShortName; // only when the line's unit is one of the item's units
    QString description;               // the line's, else the item's, else empty
    std::optional<QString> serialNo;
    std::optional<QString> batchNumbers; // the line's batch picks, ", "-joined
};

// Data access of `purchase_items`, the lines of purchase documents. is_synced is never written here
// (new rows take its default) and models read back carry false. Database errors propagate.
class PurchaseItemRepository {
public:
    explicit PurchaseItemRepository(std::shared_ptr<AppDatabase> database);

    static PurchaseItemModel map(const PurchaseItem& row);

    std::vector<PurchaseItemModel> getByPurchaseId(const QString& purchaseId);
    void insert(const PurchaseItemModel& model);
    // The lines of one document, in their order, followed up together (see db::insertRows).
    void insertAll(const std::vector<PurchaseItemModel>& models);
    // Update by id (deleted or not; updated_at now), insert when missing. Throws
    // std::invalid_argument without id.
    void upsert(const PurchaseItemModel& model);
    void softDelete(const QString& id);
    void softDeleteByPurchaseId(const QString& purchaseId, const QDateTime& deletedAt);
    // Three queries per document: lines with items and units, batch picks, unit conversions.
    std::vector<PurchaseItemWithName> getByPurchaseIdWithNames(const QString& purchaseId);
    bool isItemUsedInPurchases(const QString& itemId);

private:
    std::shared_ptr<AppDatabase> m_db;
};
