#include "composition/document_registrations.h"
#include "composition/registry_reads.h"

#include "composition/document_stores_lookup.h"
#include "cubit/document_list/bills_totals_store.h"
#include "cubit/purchase/purchase_cubit.h"
#include "db/app_database.h"
#include "cubit/sale/sale_cubit.h"
#include "repositories/financial_year_repository.h"
#include "repositories/firm_repository.h"
#include "repositories/prefix_settings_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/tax_rate_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/transaction_type_repository.h"
#include "db/sync_queue_repository.h"
#include "composition/service_locator.h"
#include "services/order_number_generator.h"

DocumentHolderStores documentHolderStoresOf(ServiceLocator& locator)
{
    DocumentHolderStores s;
    s.documents = documentStoresOf(locator);
    s.taxRates = locator.get<TaxRateRepository>();
    s.taxGroups = locator.get<TaxGroupRepository>();
    s.transactionTypes = locator.get<TransactionTypeRepository>();
    s.syncQueue = locator.get<SyncQueueRepository>();
    s.prefixes = locator.get<PrefixSettingsRepository>();
    return s;
}

void registerDocumentServices(ServiceLocator& locator)
{
    locator.registerLazySingleton<OrderNumberGenerator>([] {
        return std::make_shared<OrderNumberGenerator>(getIt().get<PurchaseRepository>(), getIt().get<FinancialYearRepository>(),
                                                      getIt().get<SaleRepository>(), getIt().get<TransactionRepository>(),
                                                      registeredOrNull<FirmRepository>());
    });
    locator.registerFactory<SaleCubit>([] { return std::make_unique<SaleCubit>(documentHolderStoresOf(getIt())); });
    locator.registerFactory<SaleReturnCubit>([] { return std::make_unique<SaleReturnCubit>(documentHolderStoresOf(getIt())); });
    locator.registerFactory<PurchaseCubit>([] { return std::make_unique<PurchaseCubit>(documentHolderStoresOf(getIt())); });
    // One for every bills list: the totals of a filter are worked out once for all of them.
    locator.registerLazySingleton<BillsTotalsStore>([] { return std::make_shared<BillsTotalsStore>(getIt().get<AppDatabase>()); });
}
