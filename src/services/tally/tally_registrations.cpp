#include "services/tally/tally_registrations.h"

#include "cubit/export/export_cubit.h"
#include "db/app_database.h"
#include "db/repositories/purchase_additional_charge_repository.h"
#include "db/repositories/purchase_item_repository.h"
#include "db/repositories/sale_additional_charge_repository.h"
#include "db/repositories/sale_item_repository.h"
#include "db/repositories/transaction_repository.h"
#include "service_locator.h"
#include "services/tally/export_repository.h"

void registerTallyExportServices(ServiceLocator& locator)
{
    if (!locator.isRegistered<tally::ExportRepository>())
        locator.registerLazySingleton<tally::ExportRepository>([] {
            auto& l = getIt();
            return std::make_shared<tally::ExportRepository>(l.get<AppDatabase>(), l.get<SaleItemRepository>(), l.get<PurchaseItemRepository>(),
                                                             l.get<TransactionRepository>(), l.get<SaleAdditionalChargeRepository>(),
                                                             l.get<PurchaseAdditionalChargeRepository>());
        });
    if (!locator.isRegistered<ExportCubit>())
        locator.registerFactory<ExportCubit>([] { return std::make_unique<ExportCubit>(getIt().get<tally::ExportRepository>()); });
}
