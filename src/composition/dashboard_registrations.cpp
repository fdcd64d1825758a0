#include "composition/dashboard_registrations.h"

#include "cubit/dashboard/dashboard_core.h"
#include "cubit/dashboard/dashboard_records.h"
#include "cubit/dashboard/dashboard_statistics_cubit.h"
#include "db/app_database.h"
#include "db/conflicts_repository.h"
#include "repositories/firm_repository.h"
#include "repositories/item_repository.h"
#include "repositories/local_activity_log_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/transaction_repository_support.h"
#include "repositories/unit_conversation_repository.h"
#include "composition/service_locator.h"
#include "repositories/dashboard_statistics_repository.h"

void registerDashboardServices(ServiceLocator& locator)
{
    locator.registerLazySingleton<DashboardStatisticsRepository>([] {
        auto database = getIt().get<AppDatabase>();
        DashboardStatisticsRepository::CompanyIdsFn ids;
        if (getIt().isRegistered<FirmRepository>()) {
            ids = [firms = getIt().get<FirmRepository>()](const QString& companyId) {
                const QStringList list = firms->getCompanyAndChildIds(companyId);
                return std::vector<QString>(list.begin(), list.end());
            };
        } else {
            ids = txn_support::companyAndChildIdsFrom(database);
        }
        return std::make_shared<DashboardStatisticsRepository>(database, std::move(ids));
    });
    locator.registerFactory<DashboardStatisticsCubit>([] {
        std::shared_ptr<ConflictsRepository> conflicts;
        std::shared_ptr<LocalActivityLogRepository> logs;
        if (getIt().isRegistered<ConflictsRepository>())
            conflicts = getIt().get<ConflictsRepository>();
        if (getIt().isRegistered<LocalActivityLogRepository>())
            logs = getIt().get<LocalActivityLogRepository>();
        return std::make_unique<DashboardStatisticsCubit>(getIt().get<DashboardStatisticsRepository>(), conflicts, logs);
    });
    locator.registerFactory<DashboardCore::Parts>([] {
        return std::make_unique<DashboardCore::Parts>(
            DashboardCore::Parts{getIt().create<DashboardStatisticsCubit>(), getIt().get<DashboardStatisticsRepository>()});
    });
    locator.registerLazySingleton<DashboardRecords>([] {
        return std::make_shared<DashboardRecords>(DashboardRecords::Stores{getIt().get<ItemRepository>(), getIt().get<SaleRepository>(),
                                                                           getIt().get<PurchaseRepository>(),
                                                                           getIt().get<UnitConversationRepository>()});
    });
}
