#pragma once

#include "test_server/server_store.h"
#include "test_server/server_types.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace testserver {

class HttpFrontend;

// Request limits: a JSON body above 1 MB is refused with 413 (file uploads may be larger), and
// one nested deeper than 64 levels with 400.
constexpr qsizetype kMaxBodyBytes = 1024 * 1024;
constexpr qsizetype kMaxUploadBytes = 32 * 1024 * 1024;
constexpr int kMaxJsonDepth = 64;
// The deepest nesting of arrays and objects in a JSON text (brackets inside strings do not
// count); stops as soon as it passes kMaxJsonDepth.
int jsonNestingDepth(const QByteArray& text);

// The local stand-in of the server API. Every route lives under "/api" and answers the server's
// envelope {"status", "message", "data", "errors"}. The sign-in routes ("/auth/...") are open;
// every other route needs a bearer token issued by "/auth/validate-otp" (401 otherwise), and keeps
// to the token's company (403 for another company's record). Records are kept in a SQLite file in
// the data folder. Runs on the thread that creates it.
class TestServer : public QObject {
    Q_OBJECT
public:
    // Throws std::runtime_error when the data folder or its database cannot be opened.
    explicit TestServer(const QString& dataDir, QObject* parent = nullptr);
    ~TestServer() override;

    // Listens on `address`:`port` (0 picks a free port). Returns the port, or 0 on failure.
    quint16 listen(quint16 port = 0, const QHostAddress& address = QHostAddress::LocalHost);
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>/api".
    QString baseUrl() const;

    // Adds a route below "/api". `pattern` may hold "<name>" segments ("/conflicts/<id>/resolve").
    // Routes added later win over earlier ones with the same method and pattern.
    void addRoute(const QByteArray& method, const QString& pattern, RouteHandler handler, bool requiresAuth = true);

    // The last one-time code issued for `phone` (for tests; the executable prints it).
    std::optional<QString> lastOtp(const QString& phone) const;
    void setOtpLifetime(std::chrono::seconds lifetime) { m_otpLifetime = lifetime; }
    std::chrono::seconds otpLifetime() const { return m_otpLifetime; }

    // When set, "/user/delete" answers 422 with this message and deletes nothing.
    void setAccountDeletionRefusal(std::optional<QString> message) { m_deletionRefusal = std::move(message); }
    const std::optional<QString>& accountDeletionRefusal() const { return m_deletionRefusal; }

    // A proxy in front of the routes, for tests: sees each answer of a route after the route has
    // done its work, and may change it before it is sent (null an id, lose an answer).
    using ReplyFilter = std::function<void(const ServerRequest& request, ServerReply& reply)>;
    void setReplyFilter(ReplyFilter filter) { m_replyFilter = std::move(filter); }

    QList<RecordedRequest> requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    ServerStore& store() { return *m_store; }

    // Makes a new six-digit code for `phone`, keeps its digest and announces it.
    QString issueOtp(const QString& phone);
    // Makes a new access token for the context and keeps its digest.
    QString issueToken(const AuthContext& context);
    static QString digest(const QString& secret);

    // Handles one request (the HTTP front end calls it).
    ServerReply dispatch(ServerRequest& request);

signals:
    void otpIssued(const QString& phone, const QString& code);

private:
    struct Route {
        QByteArray method;
        QStringList segments;
        RouteHandler handler;
        bool requiresAuth = true;
    };
    static bool matches(const Route& route, const QStringList& segments, QHash<QString, QString>& params);

    std::unique_ptr<ServerStore> m_store;
    std::unique_ptr<HttpFrontend> m_http;
    QList<Route> m_routes;
    QList<RecordedRequest> m_requests;
    QHash<QString, QString> m_lastOtps;
    std::chrono::seconds m_otpLifetime{600};
    std::optional<QString> m_deletionRefusal;
    ReplyFilter m_replyFilter;
    quint16 m_port = 0;
};

// Adds "/auth/login", "/auth/resend-otp", "/auth/validate-otp", "/auth/register" and "/user/delete".
void addAuthRoutes(TestServer& server);
// Adds the record sync, pull, conflict and activity-log routes (sync_routes.cpp).
void addSyncRoutes(TestServer& server);
// Shared reference data a new user needs: the states, the permission module groups and modules.
void addReferenceData(TestServer& server);
// Adds GET "/staffs/<id>/devices" and DELETE "/staffs/<id>/devices/<deviceId>" (own company only).
void addStaffDeviceRoutes(TestServer& server);
// Adds the point-of-sale terminal and session routes (pos_routes.cpp).
void addPosRoutes(TestServer& server);

} // namespace testserver
