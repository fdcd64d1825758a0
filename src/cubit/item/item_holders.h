#pragma once

#include <memory>

class CategoryCubit;
class ItemCubit;
class StockTransactionCubit;
class TaxGroupCubit;
class UnitConversationCubit;
class UnitCubit;
class WarehouseCubit;

// The state holders the item screens share and hand on to their forms and dialogs.
struct ItemHolders {
    std::shared_ptr<ItemCubit> items;
    std::shared_ptr<WarehouseCubit> warehouses;
    std::shared_ptr<UnitCubit> units;
    std::shared_ptr<CategoryCubit> categories;
    std::shared_ptr<UnitConversationCubit> conversions;
    std::shared_ptr<TaxGroupCubit> taxGroups;
    std::shared_ptr<StockTransactionCubit> movements;
};
