#pragma once

#include "db/app_database.h"
#include "models/sale_model.h"

#include <memory>
#include <optional>
#include <vector>

struct SaleItem;

// A sale line with the names a printed document needs.
struct SaleItemWithName {
    SaleItemModel saleItem;
    QString itemName;                  // empty when the item is missing or deleted
    std::optional<QString> hsnCode;
    std::optional<QString> unitShortName; // only when the line's unit is one of the item's units
    QString description;               // the line's, else the item's, else empty
    std::optional<QString> serialNo;
    std::optional<QString> batchNumbers; // the line's batch picks, ", "-joined
};

// Data access of `sale_items`, the lines of sale documents. Database errors propagate.
class SaleItemRepository {
public:
    explicit SaleItemRepository(std::shared_ptr<AppDatabase> database);

    static SaleItemModel map(const SaleItem& row);

    std::vector<SaleItemModel> getBySaleId(const QString& saleId);
    void insert(const SaleItemModel& model);
    // The lines of one document, in their order, followed up together (see db::insertRows).
    void insertAll(const std::vector<SaleItemModel>& models);
    // Update by id (deleted or not; updated_at now), insert when missing. Throws
    // std::invalid_argument without id.
    void upsert(const SaleItemModel& model);
    void softDelete(const QString& id);
    void softDeleteBySaleId(const QString& saleId, const QDateTime& deletedAt);
    // Three queries per document: lines with items and units, batch picks, unit conversions.
    std::vector<SaleItemWithName> getBySaleIdWithNames(const QString& saleId);
    bool isItemUsedInSales(const QString& itemId);
    // The line's sync mark (sales keep no synced column): updated_at := now.
    void markSynced(const QString& id);

private:
    std::shared_ptr<AppDatabase> m_db;
};
