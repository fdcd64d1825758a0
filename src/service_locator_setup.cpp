#include "service_locator.h"

#include "db/app_database.h"

// Every registration of the program, in registration order. Each feature adds its own lines.
void setupLocator()
{
    auto& locator = getIt();
    (void)locator;
    locator.registerLazySingleton<AppDatabase>([] { return std::make_shared<AppDatabase>(); });
}
