#include "cubit/item/item_holders.h"

#include "cubit/category/category_cubit.h"
#include "cubit/item/item_cubit.h"
#include "cubit/stock_transaction/stock_transaction_cubit.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "cubit/unit/unit_cubit.h"
#include "cubit/unit_conversation/unit_conversation_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"

ItemHolders ItemHolders::fromRegistry(bool ownItems)
{
    ItemHolders h;
    h.items = ownItems ? std::make_shared<ItemCubit>() : getIt().get<ItemCubit>();
    h.warehouses = makeShared<WarehouseCubit>();
    h.units = getIt().get<UnitCubit>();
    h.categories = getIt().get<CategoryCubit>();
    h.conversions = getIt().get<UnitConversationCubit>();
    h.taxGroups = makeShared<TaxGroupCubit>();
    h.movements = makeShared<StockTransactionCubit>();
    return h;
}
