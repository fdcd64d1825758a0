/*
 * Gives each test a fully wired program of its own. SetUp clears process-wide state, starts a
 * local server, stores its address as the API base URL and only then builds the service locator,
 * from which the database is taken. Test bodies fill the database through the seed helpers and
 * repositories, and TearDown takes things down again, so that registrations, hooks and preferences
 * don't reach the next test.
 */
#pragma once

#include "utils/startup_wait.h"
#include "cubit/passcode/passcode_cubit.h"
#include "repositories/company_repository.h"
#include "repositories/user_repository.h"
#include "db/app_database.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "sync/sync_registry.h"
#include "support/qstring_print.h"
#include "support/shop_seed.h"
#include "support/staff_seed.h"
#include "support/temp_app_folders.h"
#include "test_server/test_server.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// Own folders and preference store, the stand-in server on a free loopback port, the program's
// registry pointed at it, and the real encrypted database file in the temporary folder.
class AuthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EncryptedPreferences::resetForTests();
        EncryptedPreferences::init();
        SessionManager::resetHooksForTests();
        SyncTypeRegistry::instance().clearForTests();
        CompanyPullRegistry::instance().clearForTests();
        server = std::make_unique<testserver::TestServer>(folders.root() + QStringLiteral("/server"));
        // A 0 from listen() counts as failure. The fatal assert leaves SetUp here and the test
        // body is not run, but TearDown still is, so it has to cope with a null database pointer.
        ASSERT_NE(server->listen(), 0);
        // The address is read after listen(), when the port is known, and stored before
        // setupLocator(), so whatever the locator builds finds the test server's address.
        EnvFile::setValues({{QStringLiteral("API_BASE_URL"), server->baseUrl()}});
        getIt().resetForTests();
        setupLocator();
        database = getIt().get<AppDatabase>();
    }

    void TearDown() override
    {
        // While the fixture holds its shared reference, resetting the locator could not destroy
        // the database object, so this one goes first.
        database.reset();
        getIt().resetForTests();
        server.reset();
        EnvFile::setValues({});
        SyncTypeRegistry::instance().clearForTests();
        CompanyPullRegistry::instance().clearForTests();
        SessionManager::resetHooksForTests();
        EncryptedPreferences::resetForTests();
    }

    // Lets plain test code run a coroutine to its end and use its result. The task is moved in, so
    // the caller can't use it again.
    template <typename T>
    static T wait(QCoro::Task<T>&& task)
    {
        return waitForTask(std::move(task));
    }

    // Asha (u1) of the company "Main" (c1) signed in with `token`; her passcode is `pin` when one
    // is given.
    void signInAsha(const QString& token, const std::optional<QString>& pin = std::nullopt)
    {
        test_support::seedCompany({.id = QStringLiteral("c1"), .businessName = QStringLiteral("Main")});
        test_support::storeUser(QStringLiteral("c1"), QStringLiteral("u1"), QStringLiteral("admin"), QStringLiteral("Asha"),
                                QStringLiteral("9876543210"));
        if (pin)
            getIt().get<UserRepository>()->updateUserPin(QStringLiteral("u1"), PasscodeHash::hash(*pin, 10000));
        SessionManager::saveSession(token, QStringLiteral("c1"), QStringLiteral("u1"), QStringLiteral("Main"));
    }

    qint64 count(const QString& table)
    {
        // A table name can't be a bound parameter, so it goes into the text as a quoted
        // identifier. There is no WHERE clause: rows marked as deleted are counted too.
        return database->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM \"%1\"").arg(table)).front().readInt(QStringLiteral("n"));
    }

    // Declared first and therefore destroyed last, after the server and database members that keep
    // their files below this root.
    TempAppFolders folders;
    std::unique_ptr<testserver::TestServer> server;
    std::shared_ptr<AppDatabase> database;
};
