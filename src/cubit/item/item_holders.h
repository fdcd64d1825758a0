#pragma once

#include "service_locator.h"

#include <memory>

class CategoryCubit;
class ItemCubit;
class StockTransactionCubit;
class TaxGroupCubit;
class UnitConversationCubit;
class UnitCubit;
class WarehouseCubit;

// A new instance of a factory registration, owned jointly (state holders keep themselves alive
// through weak_from_this while an operation runs).
template <typename T>
std::shared_ptr<T> makeShared()
{
    return std::shared_ptr<T>(getIt().create<T>().release());
}

// The state holders the item screens share and hand on to their forms and dialogs.
struct ItemHolders {
    std::shared_ptr<ItemCubit> items;
    std::shared_ptr<WarehouseCubit> warehouses;
    std::shared_ptr<UnitCubit> units;
    std::shared_ptr<CategoryCubit> categories;
    std::shared_ptr<UnitConversationCubit> conversions;
    std::shared_ptr<TaxGroupCubit> taxGroups;
    std::shared_ptr<StockTransactionCubit> movements;

    // The registry's shared item, unit, conversion and category holders and new warehouse, tax-group
    // and movement holders. With `ownItems` the item holder is a new one too.
    static ItemHolders fromRegistry(bool ownItems = false);
};
