#include "service_locator.h"

#include "api/api_registrations.h"
#include "db/app_database.h"
#include "platform/encrypted_preferences.h"

// Every registration of the program, in registration order. Each feature adds its own lines.
void setupLocator()
{
    auto& locator = getIt();

    locator.registerLazySingleton<AppDatabase>([] { return std::make_shared<AppDatabase>(); });
    registerApiServices(locator);

    // The encrypted preference store: the start-up sequence waits for it (allReady) before any
    // screen exists. The store's own instance stays the owner, hence the empty deleter.
    locator.registerSingletonAsync<EncryptedPreferences>([]() -> QCoro::Task<std::shared_ptr<EncryptedPreferences>> {
        co_return std::shared_ptr<EncryptedPreferences>(&EncryptedPreferences::init(), [](EncryptedPreferences*) {});
    });
}
