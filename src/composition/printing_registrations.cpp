#include "composition/printing_registrations.h"

#include "cubit/printer_settings/barcode_generator_cubit.h"
#include "cubit/printer_settings/thermal_printer_settings_cubit.h"
#include "repositories/thermal_printer_settings_repository.h"
#include "service_locator.h"

void registerPrintingServices(ServiceLocator& locator)
{
    locator.registerFactory<ThermalPrinterSettingsCubit>(
        [] { return std::make_unique<ThermalPrinterSettingsCubit>(getIt().get<ThermalPrinterSettingsRepository>()); });
    locator.registerLazySingleton<BarcodeGeneratorCubit>([] { return std::make_shared<BarcodeGeneratorCubit>(); });
}
