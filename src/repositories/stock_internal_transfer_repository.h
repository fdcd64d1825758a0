#pragma once

#include "models/stock_transaction_model.h"

#include <optional>
#include <vector>

class AppDatabase;
struct StockInternalTransferData;

// The `stock_internal_transfer` headers; a transfer belongs to the company of its source
// warehouse. Database errors reach the caller as db::DatabaseException.
class StockInternalTransferRepository {
public:
    explicit StockInternalTransferRepository(AppDatabase& database);

    static StockInternalTransferModel fromRow(const StockInternalTransferData& row);

    void insertTransfer(const StockInternalTransferModel& transfer);
    // Insert or update by id, every column from the model.
    void upsert(const StockInternalTransferModel& transfer);
    // By id, soft-deleted or not.
    std::optional<StockInternalTransferModel> getTransferById(const QString& id);
    // The session company's live transfers (dates inclusive; a warehouse id matches either end),
    // newest first; nothing when the session has no company.
    std::vector<StockInternalTransferModel> getTransfers(const std::optional<QDateTime>& end,
                                                         const std::optional<QDateTime>& start,
                                                         const std::optional<QString>& warehouseId);
    void softDeleteTransfer(const QString& id);
    void markTransferSynced(const QString& id);
    void applySyncSuccess(const QString& id, qint64 version);

private:
    AppDatabase& m_db;
};
