/*
 * Registers the stock reports in two layers: repositories and the workbook reader, built once at
 * their first request, and cubits, built anew for each request on top of them. Every factory
 * resolves its dependencies through getIt() when it runs, so the order of the lines below does not
 * matter to them. The locator passed in has to be the registry getIt() returns, as it is in
 * setupLocator, or the factories would look elsewhere than where the types were registered.
 */
#include "composition/stock_report_registrations.h"
#include "composition/report_sources_install.h"

#include "cubit/reports/item_detail_report_rows.h"
#include "cubit/reports/stock_report_cubits.h"
#include "db/app_database.h"
#include "repositories/party_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "composition/service_locator.h"
#include "services/reports/item_stock_workbook.h"

void registerStockReportServices(ServiceLocator& locator)
{
    // Runs at once, during registration, unlike the factories below, which wait for a request.
    installReportSources();
    // Captures nothing, so the copies held by the factories keep no database alive; each call asks
    // the registry for it.
    auto database = [] { return getIt().get<AppDatabase>(); };
    // Its reports are read beside the window: it holds its movements rather than ask the registry.
    locator.registerLazySingleton<StockSummaryReportRepository>(
        [] { return std::make_shared<StockSummaryReportRepository>(getIt().get<StockTransactionRepository>()); });
    locator.registerLazySingleton<TodaysStockReportRepository>(
        [database] { return std::make_shared<TodaysStockReportRepository>(database()); });
    locator.registerLazySingleton<LowStockReportRepository>([database] { return std::make_shared<LowStockReportRepository>(database()); });
    locator.registerLazySingleton<ProductPLReportRepository>([database] { return std::make_shared<ProductPLReportRepository>(database()); });

    // The reader receives shared pointers to its five repositories and looks nothing up later, so
    // all five must be registered before its first request.
    locator.registerLazySingleton<reports::ItemStockWorkbookReader>([] {
        auto& registry = getIt();
        reports::ItemStockWorkbookReader::Stores stores;
        stores.movements = registry.get<StockTransactionRepository>();
        stores.stock = registry.get<WarehousesItemsRepository>();
        stores.sales = registry.get<SaleRepository>();
        stores.purchases = registry.get<PurchaseRepository>();
        stores.parties = registry.get<PartyRepository>();
        return std::make_shared<reports::ItemStockWorkbookReader>(std::move(stores));
    });

    // A cubit gets the database beside its repository.
    locator.registerFactory<StockSummaryReportCubit>(
        [] { return std::make_unique<StockSummaryReportCubit>(getIt().get<StockSummaryReportRepository>(), getIt().get<AppDatabase>()); });
    // Reads the stock movements directly; there is no report repository in between, and the same
    // holds for ItemDetailReportRowsCubit below.
    locator.registerFactory<StockDetailReportCubit>(
        [] { return std::make_unique<StockDetailReportCubit>(getIt().get<StockTransactionRepository>(), getIt().get<AppDatabase>()); });
    locator.registerFactory<TodaysStockReportCubit>(
        [] { return std::make_unique<TodaysStockReportCubit>(getIt().get<TodaysStockReportRepository>(), getIt().get<AppDatabase>()); });
    locator.registerFactory<LowStockReportCubit>([] { return std::make_unique<LowStockReportCubit>(getIt().get<LowStockReportRepository>(), getIt().get<AppDatabase>()); });
    locator.registerFactory<ProductPLReportCubit>(
        [] { return std::make_unique<ProductPLReportCubit>(getIt().get<ProductPLReportRepository>(), getIt().get<AppDatabase>()); });
    locator.registerFactory<ItemDetailReportRowsCubit>(
        [] { return std::make_unique<ItemDetailReportRowsCubit>(getIt().get<StockTransactionRepository>(), getIt().get<AppDatabase>()); });
    // Needs nothing from the registry, so it can be built before any repository is registered.
    locator.registerFactory<ItemDetailReportCubit>([] { return std::make_unique<ItemDetailReportCubit>(); });
}
