#pragma once

// StockTransactionModel, StockInternalTransferModel and StockInternalTransferItemModel, declared in
// records/stock_transaction_model.json.
#include "models/records/stock_transaction_model.h"

#include "models/batch_model.h"
#include "models/unit_model.h"
#include "models/warehouse_model.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// A movement with its warehouse or its unit, as the item detail screens receive it.
struct StockTransactionWithRelational {
    StockTransactionModel stockTransaction;
    std::optional<WarehouseModel> warehouse;
    std::optional<UnitModel> unit;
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
