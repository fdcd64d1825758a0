#pragma once

// A device signed in to its company without a server: the process state fresh, the network off,
// no order numbers reserved, a stored session and a new encrypted database file in the registry
// with the services every document needs (the API client, sync and master data). The fixture
// keeps its own app folders (TempAppFolders) so that the file lies in them.

#include "composition/api_registrations.h"
#include "composition/sync_services.h"
#include "db/app_database.h"
#include "platform/connectivity.h"
#include "composition/service_locator.h"
#include "composition/master_data_registrations.h"
#include "services/order_number_generator.h"
#include "session/session_manager.h"
#include "support/fresh_state.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace test_support {

class OfflineShopTest : public ::testing::Test {
public:
    using Json = nlohmann::ordered_json;
    static inline const QString kCompany = QStringLiteral("company-1");
    static inline const QString kUser = QStringLiteral("user-1");

    template <typename T>
    std::shared_ptr<T> repo()
    {
        return getIt().get<T>();
    }

    std::shared_ptr<AppDatabase> database;

protected:
    // Signed in to kCompany (named `companyName`) as kUser, the database open and registered.
    void openShop(const QString& companyName)
    {
        startFresh();
        OrderNumberGenerator::clearReservationsForTests();
        NetworkHelper::setOverrideForTests(false);
        SessionManager::saveSession(QStringLiteral("tok"), kCompany, kUser, companyName);
        database = std::make_shared<AppDatabase>();
        auto& locator = getIt();
        locator.registerLazySingleton<AppDatabase>([db = database] { return db; });
        registerApiServices(locator);
        registerSyncServices(locator);
        registerMasterDataServices(locator);
    }

    // The registries emptied, the database let go and the session forgotten; the fixture lets go
    // of what holds the database first.
    void closeShop()
    {
        endRegistrations();
        database.reset();
        forgetSession();
    }

};

} // namespace test_support
