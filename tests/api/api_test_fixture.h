#pragma once

#include "api/api_client.h"
#include "app_startup/startup_wait.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "services/session_manager.h"
#include "support/temp_app_folders.h"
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
        server = std::make_unique<testserver::TestServer>(folders.root() + QStringLiteral("/server"));
        ASSERT_NE(server->listen(), 0);
        api = std::make_shared<ApiClient>(server->baseUrl());
        api->setTimeout(std::chrono::milliseconds(5000));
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
