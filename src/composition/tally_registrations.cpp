/*
 * Registers the Tally export's repository and cubit, each only if absent, so an earlier
 * registration stays in force and a repeated call changes nothing.
 */
#include "composition/tally_registrations.h"

#include "cubit/export/export_cubit.h"
#include "db/app_database.h"
#include "composition/service_locator.h"
#include "services/tally/export_repository.h"

void registerTallyExportServices(ServiceLocator& locator)
{
    if (!locator.isRegistered<tally::ExportRepository>())
        locator.registerLazySingleton<tally::ExportRepository>(
            [] { return std::make_shared<tally::ExportRepository>(getIt().get<AppDatabase>()); });
    if (!locator.isRegistered<ExportCubit>())
        locator.registerFactory<ExportCubit>([] { return std::make_unique<ExportCubit>(getIt().get<tally::ExportRepository>()); });
}
