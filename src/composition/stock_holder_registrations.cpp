/*
 * Gathers the repositories that the stock cubits and the item stock reader work on, and registers
 * those types. The three Stores functions look their members up in whichever registry they are
 * given; the factories call them with getIt() at the moment a cubit is asked for. Registration
 * therefore creates no repository, and the repositories need only be registered by the time the
 * first cubit or reader is requested.
 */
#include "composition/stock_holder_registrations.h"

#include "cubit/stock_transaction/item_stock_figures.h"
#include "db/app_database.h"
#include "repositories/batch_repository.h"
#include "repositories/company_repository.h"
#include "repositories/item_repository.h"
#include "repositories/stock_internal_transfer_item_repository.h"
#include "repositories/stock_internal_transfer_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "composition/service_locator.h"

StockTransactionCubit::Stores stockMovementStoresOf(ServiceLocator& l)
{
    // Designated initialisers must follow the order in which Stores declares its members, so a new
    // member goes in at its declared place, not at the end.
    return {
        .database = l.get<AppDatabase>(),
        .movements = l.get<StockTransactionRepository>(),
        .items = l.get<ItemRepository>(),
        .units = l.get<UnitRepository>(),
        .conversions = l.get<UnitConversationRepository>(),
        .stock = l.get<WarehousesItemsRepository>(),
        .batches = l.get<BatchRepository>(),
    };
}

StockInternalTransferCubit::Stores stockTransferStoresOf(ServiceLocator& l)
{
    return {
        .database = l.get<AppDatabase>(),
        .transfers = l.get<StockInternalTransferRepository>(),
        .transferLines = l.get<StockInternalTransferItemRepository>(),
        .movements = l.get<StockTransactionRepository>(),
        .stock = l.get<WarehousesItemsRepository>(),
        .batches = l.get<BatchRepository>(),
    };
}

StockTransactionHistoryCubit::Stores stockHistoryStoresOf(ServiceLocator& l)
{
    // Takes the same members as the transfer stores, plus warehouses, items, units and companies.
    return {
        .database = l.get<AppDatabase>(),
        .transfers = l.get<StockInternalTransferRepository>(),
        .transferLines = l.get<StockInternalTransferItemRepository>(),
        .warehouses = l.get<WarehouseRepository>(),
        .stock = l.get<WarehousesItemsRepository>(),
        .movements = l.get<StockTransactionRepository>(),
        .batches = l.get<BatchRepository>(),
        .items = l.get<ItemRepository>(),
        .units = l.get<UnitRepository>(),
        .companies = l.get<CompanyRepository>(),
    };
}

void registerStockHolders(ServiceLocator& locator)
{
    // One reader serves every caller. It is built at the first request and holds its four
    // repositories from then on.
    locator.registerLazySingleton<ItemStockReader>([] {
        auto& l = getIt();
        return std::make_shared<ItemStockReader>(ItemStockReader::Stores{
            .stock = l.get<WarehousesItemsRepository>(),
            .movements = l.get<StockTransactionRepository>(),
            .transfers = l.get<StockInternalTransferRepository>(),
            .warehouses = l.get<WarehouseRepository>(),
        });
    });
    // Each request yields a new cubit owned by the caller through unique_ptr, so two open screens
    // do not share state, while the Stores are collected afresh for each of them.
    locator.registerFactory<StockTransactionCubit>([] { return std::make_unique<StockTransactionCubit>(stockMovementStoresOf(getIt())); });
    locator.registerFactory<StockInternalTransferCubit>([] { return std::make_unique<StockInternalTransferCubit>(stockTransferStoresOf(getIt())); });
    locator.registerFactory<StockTransactionHistoryCubit>(
        [] { return std::make_unique<StockTransactionHistoryCubit>(stockHistoryStoresOf(getIt())); });
}
