#pragma once

#include "models/stock_transaction_model.h"

#include <vector>

class AppDatabase;
struct StockInternalTransferItemData;

// The `stock_internal_transfer_item` lines of transfers. Database errors reach the caller.
class StockInternalTransferItemRepository {
public:
    explicit StockInternalTransferItemRepository(AppDatabase& database);

    static StockInternalTransferItemModel fromRow(const StockInternalTransferItemData& row);

    void insertTransferItem(const StockInternalTransferItemModel& line);
    // Insert or update by id, every listed column from the model (version and conflict flag kept).
    void upsert(const StockInternalTransferItemModel& line);
    // Live lines of the transfer, in table order.
    std::vector<StockInternalTransferItemModel> getItemsByTransfer(const QString& transferId);
    // Every line of the transfer (deleted ones too): deleted now, not synced.
    void softDeleteStockInternalTransferItem(const QString& transferId);
    void markItemsSyncedByTransferId(const QString& transferId);

private:
    AppDatabase& m_db;
};
