#pragma once

#include "cubit/cubit.h"
#include "models/batch_model.h"
#include "models/stock_transaction_model.h"
#include "models/unit_model.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <exception>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class AppDatabase;
class BatchRepository;
class ItemRepository;
class StockTransactionRepository;
class UnitConversationRepository;
class UnitRepository;
class WarehousesItemsRepository;
struct StagedRecord;

// Each publication of these states reaches the listeners, equal contents or not.
struct StockTransactionInitial {
    friend bool operator==(const StockTransactionInitial&, const StockTransactionInitial&) { return false; }
};
struct StockTransactionLoading {
    std::vector<StockTransactionWithRelational> transactions;
    bool hasMore = true;
    friend bool operator==(const StockTransactionLoading&, const StockTransactionLoading&) { return false; }
};
struct StockTransactionLoaded {
    std::vector<StockTransactionWithRelational> transactions;
    bool hasMore = true;
    bool isFetching = false;
    friend bool operator==(const StockTransactionLoaded&, const StockTransactionLoaded&) { return false; }
};
struct StockTransactionSuccess {
    friend bool operator==(const StockTransactionSuccess&, const StockTransactionSuccess&) { return false; }
};
struct StockTransactionError {
    QString message;
    friend bool operator==(const StockTransactionError&, const StockTransactionError&) { return false; }
};
using StockTransactionState =
    std::variant<StockTransactionInitial, StockTransactionLoading, StockTransactionLoaded, StockTransactionSuccess, StockTransactionError>;

// What the stock adjustment form hands over.
struct StockAdjustmentForm {
    QString itemId;
    QString warehouseId;
    QString type = QStringLiteral("in"); // "in" or "out"
    double quantity = 0.0;               // in the entered unit
    double pricePerUnit = 0.0;
    std::optional<QString> unitId;
    QDateTime date;
    std::optional<QString> batchId;
};

// An item's stock movements (20 to a page) and its stock adjustments. A booking, change or
// deletion moves the warehouse stock and the batch by the base quantity, and writes the movement,
// the activity-log row and the sync-queue row in one transaction; the send follows the commit.
// Never throws.
class StockTransactionCubit : public Cubit<StockTransactionState>, public std::enable_shared_from_this<StockTransactionCubit> {
public:
    static constexpr int kPageSize = 20;

    // What the movements are read and the adjustments written through.
    struct Stores {
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<StockTransactionRepository> movements;
        std::shared_ptr<ItemRepository> items;
        std::shared_ptr<UnitRepository> units;
        std::shared_ptr<UnitConversationRepository> conversions;
        std::shared_ptr<WarehousesItemsRepository> stock;
        std::shared_ptr<BatchRepository> batches;
    };
    explicit StockTransactionCubit(Stores stores);

    QCoro::Task<void> fetchTransactions(QString itemId, bool reset);
    QCoro::Task<void> insertStockAdjustment(StockAdjustmentForm form);
    QCoro::Task<void> editStockAdjustment(QString movementId, StockAdjustmentForm form);
    QCoro::Task<void> deleteStockAdjustment(QString movementId);
    void clear();
    void close();

    // What the adjustment form offers, read on the window's thread; each throws what the database
    // throws. The conversion's primary and secondary units, else the item's unit, else nothing.
    std::vector<UnitModel> adjustmentUnits(const std::optional<QString>& conversionId, const std::optional<QString>& unitId) const;
    // Every stored batch of the item.
    std::vector<BatchModel> itemBatches(const QString& itemId) const;

private:
    double signedBase(const StockTransactionModel& movement, std::optional<QString>* conversionId = nullptr);
    StagedRecord stageMovement(const StockTransactionModel& movement);
    void validate(const StockAdjustmentForm& form);
    // Logs the failure of `doing` and publishes its text.
    void fail(const QString& doing, const std::exception& e);

    const std::shared_ptr<AppDatabase> m_database;
    const std::shared_ptr<StockTransactionRepository> m_movements;
    const std::shared_ptr<ItemRepository> m_items;
    const std::shared_ptr<UnitRepository> m_units;
    const std::shared_ptr<UnitConversationRepository> m_conversions;
    const std::shared_ptr<WarehousesItemsRepository> m_stock;
    const std::shared_ptr<BatchRepository> m_batches;
    std::vector<StockTransactionWithRelational> m_loaded;
    int m_nextPage = 0;
    bool m_hasMore = true;
    bool m_fetching = false;
    bool m_busy = false;
};
