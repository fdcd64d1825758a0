#include "cubit/item/item_cubit.h"

#include "cubit/holder_support.h"
#include "repositories/purchase_item_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/warehouses_items_repository.h"

std::optional<ItemModel> ItemCubit::storedItem(const QString& itemId)
{
    return holder_support::repo<ItemRepository>()->getSingleItem(itemId);
}

bool ItemCubit::isUsedInSales(const QString& itemId)
{
    return holder_support::repo<SaleItemRepository>()->isItemUsedInSales(itemId);
}

bool ItemCubit::isUsedInPurchases(const QString& itemId)
{
    return holder_support::repo<PurchaseItemRepository>()->isItemUsedInPurchases(itemId);
}

std::optional<double> ItemCubit::warehouseQuantity(const QString& itemId, const QString& warehouseId)
{
    if (const auto row = holder_support::repo<WarehousesItemsRepository>()->getWarehouseItem(itemId, warehouseId))
        return row->availableQuantity;
    return std::nullopt;
}

db::WatchSubscription ItemCubit::watchItemStock(const QString& itemId, const std::optional<QString>& warehouseId,
                                                std::function<void(double)> onTotal)
{
    return holder_support::repo<WarehousesItemsRepository>()->watchTotalAvailableStockForItem(itemId, warehouseId, std::move(onTotal));
}
