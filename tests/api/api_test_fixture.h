#pragma once

#include "api/api_client.h"
#include "utils/startup_wait.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "session/session_manager.h"
#include "support/temp_app_folders.h"
#include "support/stand_in_session.h"
#include "test_server/test_server.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>

// A fresh session store in its own folders, the stand-in server in-process on a free port, and
// a client pointed at it.
class ApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EncryptedPreferences::resetForTests();
        SessionManager::resetHooksForTests();
        EnvFile::setValues({});
        ASSERT_NO_FATAL_FAILURE(test_support::startStandIn(server, folders));
        api = test_support::standInApi(*server);
    }

    void TearDown() override
    {
        api.reset();
        server.reset();
        EncryptedPreferences::resetForTests();
        SessionManager::resetHooksForTests();
    }

    // Waits for the task and rethrows its exception (QCoro::waitFor alone never returns when the
    // awaited task throws).
    template <typename T>
    static T wait(QCoro::Task<T>&& task)
    {
        return waitForTask(std::move(task));
    }

    TempAppFolders folders;
    std::unique_ptr<testserver::TestServer> server;
    std::shared_ptr<ApiClient> api;
};
