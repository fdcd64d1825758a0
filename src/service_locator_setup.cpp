#include "service_locator.h"

#include "cubit/settings/settings_cubit.h"
#include "cubit/theme/theme_cubit.h"
#include "db/repositories/settings_repository.h"
#include "db/repositories/theme_repository.h"

// Every registration of the program, in registration order. Each feature adds its own lines.
void setupLocator()
{
    auto& locator = getIt();

    // Preference-backed settings stores.
    locator.registerLazySingleton<SettingsRepository>([] { return std::make_shared<SettingsRepository>(); });
    locator.registerLazySingleton<ThemeRepository>([] { return std::make_shared<ThemeRepository>(); });

    // Application settings and theme state.
    locator.registerFactory<SettingsCubit>([] { return std::make_unique<SettingsCubit>(getIt().get<SettingsRepository>()); });
    locator.registerLazySingleton<ThemeCubit>([] { return std::make_shared<ThemeCubit>(getIt().get<ThemeRepository>()); });
}
