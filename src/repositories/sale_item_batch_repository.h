#pragma once

#include "db/app_database.h"
#include "models/sale_model.h"

#include <memory>
#include <vector>

struct SaleItemBatche;

// Data access of `sale_item_batches`, the batch picks of sale lines. A pick is identified by its
// sale, line and batch: the server sends picks with the line's id as "id", so a stored pick keeps
// an id of its own and writes match on (sale, line, batch). Database errors propagate.
class SaleItemBatchRepository {
public:
    explicit SaleItemBatchRepository(std::shared_ptr<AppDatabase> database);

    static SaleItemBatchModel toModel(const SaleItemBatche& row);

    // Live picks, by item name then batch number.
    std::vector<SaleItemBatchModel> getBatchesForSale(const QString& saleId);
    // Writes every pick in one transaction (nested in the caller's): a pick whose (sale, line,
    // batch) is stored overwrites that row, deleted or not; others become new rows with new ids.
    // `freshSale`: the picks' sale was made in this transaction, so none of its picks is stored.
    void insertSaleItemBatches(const std::vector<SaleItemBatchModel>& models, bool freshSale = false);
    // Pulled picks: update the stored pick (optional copies only when given, updated_at now),
    // else insert it.
    void upsert(const SaleItemBatchModel& model);
    void softDeleteBatchesForSale(const QString& saleId);

private:
    std::optional<QString> storedId(const SaleItemBatchModel& model);

    std::shared_ptr<AppDatabase> m_db;
};
