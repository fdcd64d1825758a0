#pragma once

#include "models/batch_model.h"
#include "models/json_rules.h"
#include "models/server_record.h"
#include "models/unit_model.h"
#include "models/warehouse_model.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// One stock movement of one item in one warehouse: type "in" or "out", transactionType its kind
// ("purchase", "sale", "opening_stock", "transfer_in", "stock_adjustment", ...). No value equality.
struct StockTransactionModel : KeepsServerMicroseconds {
    QString id;
    QString warehouseId;
    QString itemId;
    double quantity = 0.0;
    QString type;
    double stockValue = 0.0;
    double pricePerUnit = 0.0;
    QString transactionType;
    std::optional<QString> stockInternalTransferId;
    bool isSynced = false;
    std::optional<QString> unitId;
    std::optional<QString> unitConversationId;
    std::optional<QString> purchaseId;
    std::optional<QString> saleId;
    std::optional<QString> batchId;
    std::optional<QDateTime> transactionDate;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    struct Patch {
        std::optional<QString> warehouseId;
        std::optional<QString> itemId;
        std::optional<double> quantity;
        std::optional<QString> type;
        std::optional<double> stockValue;
        std::optional<double> pricePerUnit;
        std::optional<QString> transactionType;
        std::optional<bool> isSynced;
        Nullable<QString> unitId;
        // Not a "keep" field: the copy always takes this value, so leaving it out clears the conversion.
        std::optional<QString> unitConversationId;
        Nullable<QString> purchaseId;
        Nullable<QString> saleId;
        Nullable<QString> batchId;
        Nullable<QDateTime> transactionDate;
        std::optional<QDateTime> updatedAt;
        Nullable<QDateTime> deletedAt;
    };

    // Throws JsonReadError when a required key is missing, on a wrong JSON type or an invalid date-time.
    static StockTransactionModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    StockTransactionModel copyWith(const Patch& patch) const;
    // The English display text of the movement ("Stock In", "Purchase", "Opening Stock", "Unknown", ...).
    QString displayType() const;
};

// A movement with its warehouse or its unit, as the item detail screens receive it.
struct StockTransactionWithRelational {
    StockTransactionModel stockTransaction;
    std::optional<WarehouseModel> warehouse;
    std::optional<UnitModel> unit;
};

// The head of a transfer of stock from one warehouse to another. No value equality.
struct StockInternalTransferModel : KeepsServerMicroseconds {
    QString id;
    QString fromWarehouseId;
    QString toWarehouseId;
    QString createdBy;
    std::optional<QString> remark;
    QDateTime transferDate;
    std::optional<double> totalQuantity;
    std::optional<qint64> totalItems;
    bool isSynced = false;
    qint64 version = 1;
    bool hasConflict = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    struct Patch {
        std::optional<qint64> version;
        std::optional<bool> hasConflict;
        std::optional<QDateTime> updatedAt;
    };

    // has_conflict counts only as the boolean true. Throws JsonReadError when a required key is missing,
    // on a wrong JSON type or an invalid date-time.
    static StockInternalTransferModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    // The copy is always marked synced: both uses record the server's acceptance.
    StockInternalTransferModel copyWith(const Patch& patch) const;
};

// One item line of a stock transfer; unit is the unit id of the quantity. No value equality.
struct StockInternalTransferItemModel : KeepsServerMicroseconds {
    QString id;
    QString stockInternalTransferId;
    QString itemId;
    double quantity = 0.0;
    std::optional<QString> remark;
    std::optional<QString> unit;
    bool isSynced = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    static StockInternalTransferItemModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
};

// One line of the stock-transfer form while the transfer is composed (whole quantities).
struct TransferItem {
    QString sku;
    QString name;
    QString category;
    qint64 available = 0;
    qint64 transfer = 0;
    qint64 balance = 0;
    QString itemId;
    QString unit;
    std::vector<BatchModel> batches;

    OrderedJson toJson() const;
    // The line after the same item is added again: quantities summed, balance recomputed, batches merged.
    TransferItem mergedWith(const TransferItem& added) const;
};
