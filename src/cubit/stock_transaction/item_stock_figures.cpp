#include "cubit/stock_transaction/item_stock_figures.h"

#include "repositories/stock_internal_transfer_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/warehouse_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "models/item_model.h"
#include "models/stock_transaction_model.h"
#include "service_locator.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"

#include <exception>
#include <vector>

void ItemStockFigures::refresh(const QString& itemId, const QString& logTag)
{
    try {
        available = getIt().get<WarehousesItemsRepository>()->getTotalAvailableStockForItem(itemId);
        std::vector<StockValueLot> lots;
        for (const auto& m : getIt().get<StockTransactionRepository>()->getTransactionsByItemId(itemId, 20, 0))
            lots.push_back({m.stockTransaction.quantity, m.stockTransaction.pricePerUnit, m.stockTransaction.type == QLatin1String("in")});
        value = Utils::calculateStockValue(lots, available);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(logTag + QStringLiteral(" figures error:") + QString::fromUtf8(e.what()));
    }
}

bool ItemStockFigures::isBelowMinimum(const ItemModel& item) const
{
    return available < item.minStock.value_or(0.0);
}

QString movementWarehouseName(const StockTransactionModel& m, TransferEnd end)
{
    try {
        QString id = m.warehouseId;
        if (m.stockInternalTransferId && !m.stockInternalTransferId->isEmpty()) {
            const auto t = getIt().get<StockInternalTransferRepository>()->getTransferById(*m.stockInternalTransferId);
            if (!t)
                return QStringLiteral("-");
            const bool fromHere = t->fromWarehouseId == m.warehouseId;
            if (end == TransferEnd::own)
                id = fromHere ? t->fromWarehouseId : t->toWarehouseId;
            else
                id = fromHere ? t->toWarehouseId : t->fromWarehouseId;
        }
        const auto w = getIt().get<WarehouseRepository>()->getWarehouseById(id);
        return w && !w->name.isEmpty() ? w->name : QStringLiteral("-");
    } catch (const std::exception&) {
        return QStringLiteral("-");
    }
}
