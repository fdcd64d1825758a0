#pragma once

#include <QString>

struct ItemModel;
struct StockTransactionModel;

// The stock figures of one item that both item detail screens show: the quantity in stock over
// all warehouses and the value of that stock, taken from the item's 20 most recent movements
// with the quantity of the same refresh.
struct ItemStockFigures {
    double available = 0;
    double value = 0;

    // Fetches the quantity, then the movements for the value. A failing fetch leaves its figure
    // as it was (0 at first) and is logged under `logTag`.
    void refresh(const QString& itemId, const QString& logTag);
    // The quantity is below the item's minimum stock (a missing minimum counts as 0).
    bool isBelowMinimum(const ItemModel& item) const;
};

// Which warehouse the line of a transfer movement names: the movement's own end of the transfer
// (the desktop table) or the other end (the phone list).
enum class TransferEnd { own, other };

// The name of the warehouse a movement's line shows; "-" when the transfer or the warehouse is
// missing, has no name, or cannot be read.
QString movementWarehouseName(const StockTransactionModel& movement, TransferEnd end);
