#include "composition/printing_registrations.h"
#include "composition/registry_reads.h"

#include "cubit/printer_settings/barcode_generator_cubit.h"
#include "cubit/printer_settings/printer_settings_data.h"
#include "cubit/printer_settings/thermal_printer_settings_cubit.h"
#include "db/app_database.h"
#include "repositories/account_repository.h"
#include "repositories/company_repository.h"
#include "repositories/item_repository.h"
#include "repositories/thermal_printer_settings_repository.h"
#include "composition/service_locator.h"
#include "services/printing/print_jobs.h"

void registerPrintingServices(ServiceLocator& locator)
{
    locator.registerFactory<ThermalPrinterSettingsCubit>(
        [] { return std::make_unique<ThermalPrinterSettingsCubit>(getIt().get<ThermalPrinterSettingsRepository>(), getIt().get<AppDatabase>()); });
    // The company's own reads: a start with no company store yet reads through one on the database.
    locator.registerLazySingleton<PrinterSettingsData>([] {
        auto companies = getIt().isRegistered<CompanyRepository>() ? getIt().get<CompanyRepository>()
                                                                   : std::make_shared<CompanyRepository>(getIt().get<AppDatabase>());
        return std::make_shared<PrinterSettingsData>(std::move(companies), getIt().get<ItemRepository>());
    });
    // A receipt without stored settings or accounts prints with the layout's defaults and no bank block.
    locator.registerLazySingleton<PrintJobs>([] {
        auto settings = registeredOrNull<ThermalPrinterSettingsRepository>();
        auto accounts = registeredOrNull<AccountRepository>();
        return std::make_shared<PrintJobs>(std::move(settings), std::move(accounts));
    });
    locator.registerLazySingleton<BarcodeGeneratorCubit>([] { return std::make_shared<BarcodeGeneratorCubit>(); });
}
