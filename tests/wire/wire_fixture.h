/*
 * Base fixture that gives each wire test a fresh program state and a real HTTP server in the same
 * process. SetUp clears global state, starts the server, points API_BASE_URL at it and only then
 * registers the program's objects; TearDown undoes this once pending pushes have ended. Tests call
 * signIn() and put records on the server before they start a pull.
 */
#pragma once

#include "composition/app_exit.h"
#include "app/app_start_hooks.h"
#include "composition/start_hooks.h"
#include "utils/startup_wait.h"
#include "generated/app_localizations.h"
#include "platform/connectivity.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "screens/splash/splash_screen.h"
#include "composition/service_locator.h"
#include "db/database_error_state_service.h"
#include "session/session_manager.h"
#include "sync/sync_outbox.h"
#include "sync/sync_registry.h"
#include "support/fresh_state.h"
#include "support/stand_in_session.h"
#include "support/temp_app_folders.h"
#include "support/wait_and_shots.h"
#include "test_server/server_store.h"
#include "test_server/test_server.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The program's own registrations (setupLocator) against the in-process stand-in, signed in to a
// company the stand-in holds, with the start hooks main installs.
class WireTest : public ::testing::Test {
protected:
    // The token, the saved session and the server's records share these ids, so they all refer to
    // the same company.
    static inline const QString kCompanyId = QStringLiteral("company-1");
    static inline const QString kUserId = QStringLiteral("user-1");

    void SetUp() override
    {
        EncryptedPreferences::resetForTests();
        EncryptedPreferences::init();
        SessionManager::resetHooksForTests();
        clearRegistries();
        NetworkHelper::setOverrideForTests(true);
        server = std::make_unique<testserver::TestServer>(folders.root() + QStringLiteral("/server"));
        // listen() returns the port, with 0 meaning failure. The base URL below depends on it.
        ASSERT_NE(server->listen(), 0);
        EnvFile::setValues({{QStringLiteral("API_BASE_URL"), server->baseUrl()}});
        setupLocator();
        LocalizationX::instance().setLocale(QStringLiteral("en"));
        DatabaseErrorStateService::resetForTests();
        StartHooks::reset();
        installAppStartHooks();
        // Records the requested exit code in the fixture. The handler captures this, so TearDown
        // must remove it before the fixture is destroyed.
        setExitHandlerForTests([this](int code) { exitCode = code; });
        SplashScreen::setDecisionDelayForTests(0);
    }

    void TearDown() override
    {
        setExitHandlerForTests({});
        StartHooks::reset();
        // Undoes the zero delay from SetUp, as the setting is static and would carry over into
        // later tests.
        SplashScreen::setDecisionDelayForTests(2000);
        // A push still waiting for its answer calls back into the repository that staged it: let
        // it end before the registry (and with it the repositories) goes.
        waitFor([] { return SyncOutbox::sendsInFlight() == 0 && document_sync::sendsWaiting() == 0; }, 5000);
        getIt().resetForTests();
        clearRegistries();
        NetworkHelper::setOverrideForTests(std::nullopt);
        EnvFile::setValues({});
        // The server goes after the registry, so the registered objects are released while it
        // still exists.
        server.reset();
        EncryptedPreferences::resetForTests();
        SessionManager::resetHooksForTests();
    }

    // Runs at both ends of a test, so entries left by an earlier one cannot leak into the next.
    static void clearRegistries()
    {
        getIt().resetForTests();
        test_support::clearSyncRegistries();
    }

    // Stores a company record of the signed-in company on the stand-in.
    void serverCompany(const QString& id, const QString& name, const QString& logo, const QString& parent = QString())
    {
        testserver::ServerStore::Record r;
        r.type = QStringLiteral("company");
        r.id = id;
        // The owner is the signed-in company even when the record has another id: firm-1 is filed
        // under company-1.
        r.companyId = kCompanyId;
        // A record without a parent gets is_default true and a JSON null parent. Both branches are
        // wrapped in ordered_json because the conditional needs one common type.
        r.data = {{"id", id.toStdString()}, {"business_name", name.toStdString()}, {"name", "Owner"},
                  {"state_id", "24"}, {"logo_path", logo.toStdString()}, {"is_default", parent.isEmpty()},
                  {"parent_company_id", parent.isEmpty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(parent.toStdString())},
                  {"created_at", "2026-04-02T10:00:00.000Z"}, {"updated_at", "2026-04-02T10:00:00.000Z"}};
        server->store().putRecord(r);
    }

    // Takes a token straight from the server and saves the session locally, so no login request is
    // made.
    void signIn()
    {
        const QString token = server->issueToken(testserver::AuthContext{kUserId, kCompanyId, QStringLiteral("DEVICE")});
        SessionManager::saveSession(token, kCompanyId, kUserId, QStringLiteral("Shree Traders"));
    }

    int requestsTo(const QString& path) const { return test_support::requestsTo(*server, path); }

    static bool waitFor(const std::function<bool()>& cond, int ms = 8000) { return test_support::waitFor(cond, ms); }

    // Declared before the server so that it is destroyed after it; the server keeps its data
    // inside this folder.
    TempAppFolders folders;
    std::unique_ptr<testserver::TestServer> server;
    // Stays empty unless the program asks to exit.
    std::optional<int> exitCode;
};
