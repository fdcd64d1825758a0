/*
 * Answers one-off questions about a single item by passing each call straight to the matching
 * repository in m_stores. The methods are const, emit no state and leave m_busy alone, so they
 * also work while a save or delete is running. The edit form fills itself from storedBatches,
 * openingStock and wholesalePrices. An exception from a repository reaches the caller, since
 * nothing is caught here.
 */
#include "cubit/item/item_cubit.h"

#include "repositories/batch_repository.h"
#include "repositories/item_wholesale_price_repository.h"
#include "repositories/purchase_item_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/warehouses_items_repository.h"

std::optional<ItemModel> ItemCubit::storedItem(const QString& itemId) const
{
    return m_stores.items->getSingleItem(itemId);
}

bool ItemCubit::isUsedInSales(const QString& itemId) const
{
    return m_stores.saleLines->isItemUsedInSales(itemId);
}

bool ItemCubit::isUsedInPurchases(const QString& itemId) const
{
    return m_stores.purchaseLines->isItemUsedInPurchases(itemId);
}

std::optional<double> ItemCubit::warehouseQuantity(const QString& itemId, const QString& warehouseId) const
{
    // No row gives nullopt, which keeps "never stocked in this warehouse" apart from a row that
    // holds 0.
    if (const auto row = m_stores.stock->getWarehouseItem(itemId, warehouseId))
        return row->availableQuantity;
    return std::nullopt;
}

db::WatchSubscription ItemCubit::watchItemStock(const QString& itemId, const std::optional<QString>& warehouseId,
                                                std::function<void(double)> onTotal) const
{
    return m_stores.stock->watchTotalAvailableStockForItem(itemId, warehouseId, std::move(onTotal));
}

std::vector<BatchModel> ItemCubit::storedBatches(const QString& itemId) const
{
    return m_stores.batches->getByItemId(itemId);
}

std::optional<StockTransactionWithRelational> ItemCubit::openingStock(const QString& itemId) const
{
    return m_stores.movements->getOpeningStockWithWarehouse(itemId);
}

std::vector<ItemWholesalePriceModel> ItemCubit::wholesalePrices(const QString& itemId) const
{
    return m_stores.wholesale->getByItemId(itemId);
}
