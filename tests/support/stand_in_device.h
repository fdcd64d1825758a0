#pragma once

// One device signed in against the in-process stand-in: the test's own folders with the
// stand-in's store in them, the session of a user of a company with a token the stand-in issued,
// the real encrypted database file, and the sync services in the registry over a client. The test
// bases above it add the services and the network state their tests need.

#include "api/api_client.h"
#include "composition/sync_services.h"
#include "db/app_database.h"
#include "composition/service_locator.h"
#include "support/fresh_state.h"
#include "support/stand_in_session.h"
#include "support/temp_app_folders.h"
#include "test_server/test_server.h"

#include <gtest/gtest.h>

#include <memory>

class StandInDeviceTest : public ::testing::Test {
protected:
    // The stand-in started, `user` of `company` signed in with a token it issued, and a database.
    void startDevice(const QString& user, const QString& company)
    {
        ASSERT_NO_FATAL_FAILURE(test_support::startStandIn(server, folders));
        token = test_support::signInWithStandIn(*server, user, company);
        database = std::make_shared<AppDatabase>();
    }

    // The database, `client` and the sync services in the registry.
    void registerDevice(std::shared_ptr<ApiClient> client)
    {
        api = std::move(client);
        auto& locator = getIt();
        locator.registerLazySingleton<AppDatabase>([db = database] { return db; });
        locator.registerLazySingleton<ApiClient>([a = api] { return a; });
        registerSyncServices(locator);
    }

    // How many requests the stand-in has had to `path` (below "/api").
    int requestsTo(const QString& path) const { return test_support::requestsTo(*server, path); }

    void TearDown() override
    {
        test_support::endRegistrations();
        api.reset();
        database.reset();
        server.reset();
        test_support::forgetSession();
    }

    TempAppFolders folders;
    std::unique_ptr<testserver::TestServer> server;
    QString token;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<ApiClient> api;
};
