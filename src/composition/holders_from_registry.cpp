/*
 * Collects repositories and state holders from the service registry into the two structs an item
 * screen works with. itemStoresOf reads from the locator it is handed, while
 * itemHoldersFromRegistry goes to the global registry behind getIt(). Both look things up when
 * called, so the registrations have to be in place by then.
 */
#include "composition/holders_from_registry.h"

#include "cubit/category/category_cubit.h"
#include "cubit/stock_transaction/stock_transaction_cubit.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "cubit/unit/unit_cubit.h"
#include "cubit/unit_conversation/unit_conversation_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "db/app_database.h"
#include "repositories/batch_repository.h"
#include "repositories/item_repository.h"
#include "repositories/item_wholesale_price_repository.h"
#include "repositories/purchase_item_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/warehouses_items_repository.h"

ItemCubit::Stores itemStoresOf(ServiceLocator& locator)
{
    ItemCubit::Stores s;
    s.database = locator.get<AppDatabase>();
    s.items = locator.get<ItemRepository>();
    s.batches = locator.get<BatchRepository>();
    s.stock = locator.get<WarehousesItemsRepository>();
    s.movements = locator.get<StockTransactionRepository>();
    s.wholesale = locator.get<ItemWholesalePriceRepository>();
    s.conversions = locator.get<UnitConversationRepository>();
    s.saleLines = locator.get<SaleItemRepository>();
    s.purchaseLines = locator.get<PurchaseItemRepository>();
    return s;
}

ItemHolders itemHoldersFromRegistry(bool ownItems)
{
    ItemHolders h;
    // An own ItemCubit is built directly over the registry's stores, so its state is separate from
    // the shared holder's although both work on the registered repositories. It must be owned by a
    // shared_ptr from the start.
    h.items = ownItems ? std::make_shared<ItemCubit>(itemStoresOf(getIt())) : getIt().get<ItemCubit>();
    h.warehouses = makeShared<WarehouseCubit>();
    h.units = getIt().get<UnitCubit>();
    h.categories = getIt().get<CategoryCubit>();
    h.conversions = getIt().get<UnitConversationCubit>();
    h.taxGroups = makeShared<TaxGroupCubit>();
    h.movements = makeShared<StockTransactionCubit>();
    return h;
}
