#pragma once

// The in-process stand-in server a test's device talks to: started in the test's own folders,
// the session signed in with a token it issued, and an API client to it.

#include "api/api_client.h"
#include "session/session_manager.h"
#include "support/temp_app_folders.h"
#include "test_server/test_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace test_support {

// The stand-in, listening, with its store in the test's folders.
inline void startStandIn(std::unique_ptr<testserver::TestServer>& server, const TempAppFolders& folders)
{
    server = std::make_unique<testserver::TestServer>(folders.root() + QStringLiteral("/server"));
    ASSERT_NE(server->listen(), 0);
}

// The session of `user` of `company` ("Test Co") with a token the stand-in issued for `device`;
// the token.
inline QString signInWithStandIn(testserver::TestServer& server, const QString& user, const QString& company,
                                 const QString& device = QStringLiteral("DEVICE"))
{
    const QString token = server.issueToken(testserver::AuthContext{user, company, device});
    SessionManager::saveSession(token, company, user, QStringLiteral("Test Co"));
    return token;
}

// A client of the stand-in that waits 5 s for an answer.
inline std::shared_ptr<ApiClient> standInApi(const testserver::TestServer& server)
{
    auto api = std::make_shared<ApiClient>(server.baseUrl());
    api->setTimeout(std::chrono::milliseconds(5000));
    return api;
}

// How many requests the stand-in has had to `path` (below "/api"), of any method or of `method`
// alone.
inline int requestsTo(const testserver::TestServer& server, const QString& path, const QByteArray& method = {})
{
    int n = 0;
    for (const auto& r : server.requests())
        n += r.path == QStringLiteral("/api") + path && (method.isEmpty() || r.method == method) ? 1 : 0;
    return n;
}

} // namespace test_support
