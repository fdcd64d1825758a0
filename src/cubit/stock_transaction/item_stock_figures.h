#pragma once

#include <QString>

#include <memory>

class StockInternalTransferRepository;
class StockTransactionRepository;
class WarehouseRepository;
class WarehousesItemsRepository;
struct ItemModel;
struct StockTransactionModel;

// The stock figures of one item that both item detail screens show: the quantity in stock over
// all warehouses and the value of that stock, taken from the item's 20 most recent movements
// with the quantity of the same refresh.
struct ItemStockFigures {
    double available = 0;
    double value = 0;

    // The quantity is below the item's minimum stock (a missing minimum counts as 0).
    bool isBelowMinimum(const ItemModel& item) const;
};

// Which warehouse the line of a transfer movement names: the movement's own end of the transfer
// (the desktop table) or the other end (the phone list).
enum class TransferEnd { own, other };

// Reads what the item detail screens show of an item's stock: its figures and the warehouse each
// movement line names.
class ItemStockReader {
public:
    struct Stores {
        std::shared_ptr<WarehousesItemsRepository> stock;
        std::shared_ptr<StockTransactionRepository> movements;
        std::shared_ptr<StockInternalTransferRepository> transfers;
        std::shared_ptr<WarehouseRepository> warehouses;
    };
    explicit ItemStockReader(Stores stores);

    // Fetches the quantity, then the movements for the value. A failing fetch leaves its figure
    // as it was (0 at first) and is logged under `logTag`.
    void refresh(ItemStockFigures& figures, const QString& itemId, const QString& logTag) const;
    // The name of the warehouse a movement's line shows; "-" when the transfer or the warehouse
    // is missing, has no name, or cannot be read.
    QString movementWarehouseName(const StockTransactionModel& movement, TransferEnd end) const;

private:
    const Stores m_stores;
};
