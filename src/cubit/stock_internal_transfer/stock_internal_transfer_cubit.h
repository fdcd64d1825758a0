#pragma once

#include "cubit/cubit.h"
#include "models/stock_transaction_model.h"
#include "models/warehouse_model.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <memory>
#include <optional>
#include <vector>

class AppDatabase;
class BatchRepository;
class StockInternalTransferItemRepository;
class StockInternalTransferRepository;
class StockTransactionRepository;
class WarehousesItemsRepository;
struct StagedRecord;

// The stock transfer screen's state; every publication reaches the listeners.
struct StockInternalTransferState {
    std::optional<bool> success;
    QString message;
    std::optional<QDateTime> transferDate;

    static StockInternalTransferState initial() { return {std::nullopt, QString(), QDateTime::currentDateTime()}; }
    static StockInternalTransferState dateUpdate(const QDateTime& date) { return {std::nullopt, QString(), date}; }
    static StockInternalTransferState succeeded() { return {true, QStringLiteral("Transfer completed successfully!"), std::nullopt}; }
    static StockInternalTransferState failure(const QString& message) { return {false, message, std::nullopt}; }
    friend bool operator==(const StockInternalTransferState&, const StockInternalTransferState&) { return false; }
};

// Moves stock of several items from one warehouse to another in one step: the transfer with its
// lines, a pair of movements per line, both warehouses' stock, the batches that move, the
// activity-log row and the sync-queue row, all in one transaction; the send and the published
// result follow the commit. Never throws; input problems are told through the UI host.
class StockInternalTransferCubit : public Cubit<StockInternalTransferState>,
                                   public std::enable_shared_from_this<StockInternalTransferCubit> {
public:
    // What a transfer is written through.
    struct Stores {
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<StockInternalTransferRepository> transfers;
        std::shared_ptr<StockInternalTransferItemRepository> transferLines;
        std::shared_ptr<StockTransactionRepository> movements;
        std::shared_ptr<WarehousesItemsRepository> stock;
        std::shared_ptr<BatchRepository> batches;
    };
    explicit StockInternalTransferCubit(Stores stores);

    QCoro::Task<void> completeTransfer(std::optional<WarehouseModel> from, std::optional<WarehouseModel> to,
                                       std::vector<TransferItem> items);
    void setTransferDate(const QDateTime& date);
    void reset();

private:
    // One batch quantity moved: from the source batch into the destination batch.
    struct BatchMove {
        QString sourceId;
        QString targetId;
        double quantity = 0.0;
    };
    std::vector<BatchMove> moveBatches(const QDateTime& at, const std::vector<BatchModel>& batches, const QString& toWarehouseId,
                                       std::vector<BatchModel>& changed);

    const Stores m_stores;
    bool m_busy = false;
};
