#pragma once

#include "sync/sync_outbox.h"

#include "models/item_model.h"
#include "models/report_models/item_stock_summary.h"
#include "models/stock_transaction_model.h"

#include <QDate>
#include <QDateTime>

#include <map>
#include <QCoro/QCoroTask>
#include <optional>
#include <vector>

class AppDatabase;
class UnitConversationRepository;
struct StockTransactionData;

// One item's stock by day over a period, in its base unit: the stock before the first day, then
// per day what its sale documents took out (returns netted), what its purchase documents brought
// in (returns netted) and what the other stock-moving movements added.
struct ItemStockDays {
    struct Day {
        double sale = 0.0;
        double purchase = 0.0;
        double adjustment = 0.0;
    };
    double opening = 0.0;
    std::map<QDate, Day> days;
};

// A movement's quantity in the item's base unit.
struct BaseQuantity {
    double quantity = 0.0;
    std::optional<QString> conversationId;
    // Secondary units per base unit applied (1 when none was).
    double rate = 1.0;
};

// What one item's stock-moving movements in one warehouse add up to, in the item's base unit.
struct WarehouseMovementTotal {
    double quantity = 0.0;
    // Whether the pair has any stock-moving movement at all, deleted ones included.
    bool hasMovements = false;
};

// The `stock_transaction` table (stock movements; no company column: a movement belongs to the
// company of its item). Database errors reach the caller as db::DatabaseException.
class StockTransactionRepository {
public:
    explicit StockTransactionRepository(AppDatabase& database);

    static StockTransactionModel fromRow(const StockTransactionData& row);
    // Whether a movement of this cause changes stock (orders do not).
    static bool movesStock(const QString& transactionType);

    void insertTransaction(const StockTransactionModel& movement);
    // Many movements at once (an import's opening stock), inside the caller's transaction; the
    // stock totals of their items are made once for all of them. `itemsAreNew`: the items were made
    // in this transaction, so no movement named them before (an import's new items); with one
    // movement an item, their totals are then written at once.
    void insertTransactionsBulk(const std::vector<StockTransactionModel>& movements, bool itemsAreNew = false);
    std::vector<StockTransactionModel> getBySaleId(const QString& saleId);
    void softDeleteBySaleId(const QString& saleId, const QDateTime& at);
    // Update by id (stored not synced; item, conversion, created and deleted times kept), else insert.
    void upsertStockTransaction(const StockTransactionModel& movement);
    // Rewrites the movement (deleted or not), not synced; item and sale kept. Returns rows changed.
    int updateStockTransaction(const StockTransactionModel& movement);
    BaseQuantity getBaseQuantity(const StockTransactionModel& movement, const ItemModel& item,
                                 UnitConversationRepository& conversations);
    std::vector<StockTransactionModel> getByPurchaseId(const QString& purchaseId);
    std::optional<StockTransactionModel> getStockTransactionById(const QString& id);
    std::vector<StockTransactionModel> getTransactionsByInternalTransferId(const QString& transferId);
    // The item's live opening stock with its live warehouse; throws when there are several.
    std::optional<StockTransactionWithRelational> getOpeningStockWithWarehouse(const QString& itemId);
    void deleteByItemId(const QString& itemId);
    void softDeleteByPurchaseId(const QString& purchaseId, const QDateTime& at);
    void softDeleteById(const QString& id);
    // softDeleteById of each, in one statement.
    void softDeleteByIds(const std::vector<QString>& ids);
    // A movement the server reports deleted: a live local copy takes the server's deletion time.
    void applyServerDeletion(const QString& id, const QDateTime& deletedAt);
    void deleteOpeningStock(const QString& movementId);
    void softDeleteStockTransaction(const QString& transferId);

    void markStockTransactionAsSynced(const QString& id);
    void markTransactionsSyncedByTransferId(const QString& transferId);

    // Ids of the session company's live items with live movements. Throws std::runtime_error
    // without a company.
    std::vector<QString> getAllItemIds();
    // Stock figures per item over the period (bounds inclusive), in base units of stock-moving
    // movements only: quantities to the thousandth, the value to the paisa.
    std::vector<ItemStockSummary> getItemStockSummaries(const std::optional<QDateTime>& start,
                                                        const std::optional<QDateTime>& end);
    // The same for the items of `companyId`.
    std::vector<ItemStockSummary> getItemStockSummaries(const QString& companyId, const std::optional<QDateTime>& start,
                                                        const std::optional<QDateTime>& end);
    // The item's stock before `start` and by local day from `start` to `end` (both inclusive).
    ItemStockDays getItemStockDays(const QString& companyId, const QString& itemId, const QDateTime& start, const QDateTime& end);
    // Per item of the company, the signed base quantity of its opening-stock movements dated
    // from `start` to `end` (both inclusive).
    std::map<QString, double> getOpeningStockEntries(const QString& companyId, const QDateTime& start, const QDateTime& end);
    // Newest first (by creation, the later written first within a second); movements of converted
    // orders are hidden.
    std::vector<StockTransactionWithRelational> getTransactionsByItemId(const QString& itemId, int limit = 20, int offset = 0);
    // The stock the item's live stock-moving movements leave in the warehouse (orders and
    // document types do not count; secondary units converted as in the stock summary).
    WarehouseMovementTotal getWarehouseMovementTotal(const QString& itemId, const QString& warehouseId);
    std::map<QDate, double> getAdjustmentQuantitiesByItemAndDateRange(const QString& itemId, const QDateTime& start,
                                                                      const QDateTime& end);

private:
    AppDatabase& m_db;
};
