/*
 * Checks the registry on each call, and builds the fallback cubit, with a ThemeRepository of its
 * own, only when none is registered.
 */
#include "composition/shared_theme_cubit.h"

#include "cubit/theme/theme_cubit.h"
#include "repositories/theme_repository.h"
#include "composition/service_locator.h"

std::shared_ptr<ThemeCubit> sharedThemeCubit()
{
    if (getIt().isRegistered<ThemeCubit>())
        return getIt().get<ThemeCubit>();
    static std::shared_ptr<ThemeCubit> fallback = std::make_shared<ThemeCubit>(std::make_shared<ThemeRepository>());
    return fallback;
}
