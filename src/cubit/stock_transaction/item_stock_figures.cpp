/*
 * Computes the stock quantity and value of an item and finds the warehouse name for a movement
 * line. Both reads go through the repositories in m_stores and keep standard exceptions from the
 * screens. isBelowMinimum compares whatever quantity the last refresh left, so it tells nothing
 * useful before one has run.
 */
#include "cubit/stock_transaction/item_stock_figures.h"

#include "repositories/stock_internal_transfer_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/warehouse_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "models/item_model.h"
#include "models/stock_transaction_model.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"

#include <exception>
#include <vector>

ItemStockReader::ItemStockReader(Stores stores)
    : m_stores(std::move(stores))
{
}

void ItemStockReader::refresh(ItemStockFigures& figures, const QString& itemId, const QString& logTag) const
{
    try {
        figures.available = m_stores.stock->getTotalAvailableStockForItem(itemId);
        std::vector<StockValueLot> lots;
        // The new quantity is already stored here, so if this fetch throws, it stands beside the
        // value of an earlier refresh.
        for (const auto& m : m_stores.movements->getTransactionsByItemId(itemId, 20, 0))
            lots.push_back({m.stockTransaction.quantity, m.stockTransaction.pricePerUnit, m.stockTransaction.type == QLatin1String("in")});
        figures.value = Utils::calculateStockValue(lots, figures.available);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(logTag + QStringLiteral(" figures error:") + QString::fromUtf8(e.what()));
    }
}

bool ItemStockFigures::isBelowMinimum(const ItemModel& item) const
{
    // The comparison is strict: a stock of 5 with a minimum of 5 is not below.
    return available < item.minStock.value_or(0.0);
}

QString ItemStockReader::movementWarehouseName(const StockTransactionModel& m, TransferEnd end) const
{
    try {
        QString id = m.warehouseId;
        // A movement without a transfer keeps its own warehouse, whichever end is asked for.
        if (m.stockInternalTransferId && !m.stockInternalTransferId->isEmpty()) {
            const auto t = m_stores.transfers->getTransferById(*m.stockInternalTransferId);
            if (!t)
                return QStringLiteral("-");
            // For a transfer from A to B, the movement in B gives false here, so own names B and
            // other names A.
            const bool fromHere = t->fromWarehouseId == m.warehouseId;
            if (end == TransferEnd::own)
                id = fromHere ? t->fromWarehouseId : t->toWarehouseId;
            else
                id = fromHere ? t->toWarehouseId : t->fromWarehouseId;
        }
        const auto w = m_stores.warehouses->getWarehouseById(id);
        return w && !w->name.isEmpty() ? w->name : QStringLiteral("-");
    } catch (const std::exception&) {
        return QStringLiteral("-");
    }
}
