#include "test_server/test_server.h"

#include "test_server/app_update_routes.h"
#include "test_server/multipart_parser.h"

#include "utils/bounded_json_wire.h"

#include <QtHttpServer/QAbstractHttpServer>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QTcpSocket>

#include <algorithm>
#include <exception>

namespace testserver {

QString ServerRequest::formValue(const QString& name) const
{
    for (const auto& [k, v] : formFields)
        if (k == name)
            return v;
    return {};
}

ServerReply ServerReply::ok(const QString& message, ordered_json data)
{
    ServerReply r;
    r.body = ordered_json{{"status", true}, {"message", message.toStdString()}};
    if (!data.is_null())
        r.body["data"] = std::move(data);
    return r;
}

ServerReply ServerReply::failure(int status, const QString& message, ordered_json errors)
{
    ServerReply r;
    r.status = status;
    r.body = ordered_json{{"status", false}, {"message", message.toStdString()}};
    if (!errors.is_null())
        r.body["errors"] = std::move(errors);
    return r;
}

int jsonNestingDepth(const QByteArray& text)
{
    return wire_json::nestingDepth(text.constData(), std::size_t(text.size()), kMaxJsonDepth);
}

// The HTTP side: turns Qt's requests into ServerRequests and writes the replies.
class HttpFrontend : public QAbstractHttpServer {
public:
    explicit HttpFrontend(TestServer& server)
        : m_server(server)
    {
    }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        ServerRequest r;
        switch (request.method()) {
        case QHttpServerRequest::Method::Get: r.method = "GET"; break;
        case QHttpServerRequest::Method::Post: r.method = "POST"; break;
        case QHttpServerRequest::Method::Put: r.method = "PUT"; break;
        case QHttpServerRequest::Method::Delete: r.method = "DELETE"; break;
        case QHttpServerRequest::Method::Patch: r.method = "PATCH"; break;
        case QHttpServerRequest::Method::Head: r.method = "HEAD"; break;
        case QHttpServerRequest::Method::Options: r.method = "OPTIONS"; break;
        default: r.method = "OTHER"; break;
        }
        r.path = request.url().path();
        r.query = request.query();
        for (const auto& [name, value] : request.headers())
            r.headers.insert(name.toLower(), value);
        r.body = request.body();

        ServerReply reply;
        try {
            reply = m_server.dispatch(r);
        } catch (const std::exception& e) {
            reply = ServerReply::failure(500, QStringLiteral("Server error: ") + QString::fromUtf8(e.what()));
        }
        auto responder = makeResponder(request, socket);
        const QByteArray text = reply.rawBody ? *reply.rawBody
                                              : QByteArray::fromStdString(reply.body.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
        const QByteArray contentType = reply.rawBody && !reply.rawContentType.isEmpty() ? reply.rawContentType
                                                                                        : QByteArrayLiteral("application/json");
        responder.write(text, contentType,
                        static_cast<QHttpServerResponder::StatusCode>(reply.status));
        return true;
    }

    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        auto responder = makeResponder(request, socket);
        responder.write(QByteArrayLiteral(R"({"status":false,"message":"Not found."})"), QByteArrayLiteral("application/json"),
                        QHttpServerResponder::StatusCode::NotFound);
    }

private:
    TestServer& m_server;
};

TestServer::TestServer(const QString& dataDir, QObject* parent)
    : QObject(parent)
    , m_store(std::make_unique<ServerStore>(dataDir))
    , m_http(std::make_unique<HttpFrontend>(*this))
{
    addAuthRoutes(*this);
    addSyncRoutes(*this);
    addStaffDeviceRoutes(*this);
    addPosRoutes(*this);
    addReferenceData(*this);
    addAppUpdateRoutes(*this);
}

TestServer::~TestServer() = default;

quint16 TestServer::listen(quint16 port, const QHostAddress& address)
{
    m_port = m_http->listen(address, port);
    return m_port;
}

QString TestServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/api").arg(m_port);
}

void TestServer::addRoute(const QByteArray& method, const QString& pattern, RouteHandler handler, bool requiresAuth)
{
    m_routes.prepend(Route{method.toUpper(), pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts), std::move(handler), requiresAuth});
}

bool TestServer::matches(const Route& route, const QStringList& segments, QHash<QString, QString>& params)
{
    if (route.segments.size() != segments.size())
        return false;
    QHash<QString, QString> found;
    for (int i = 0; i < segments.size(); ++i) {
        const QString& p = route.segments[i];
        if (p.startsWith(QLatin1Char('<')) && p.endsWith(QLatin1Char('>')))
            found.insert(p.mid(1, p.size() - 2), segments[i]);
        else if (p != segments[i])
            return false;
    }
    params = found;
    return true;
}

ServerReply TestServer::dispatch(ServerRequest& request)
{
    m_requests.append(RecordedRequest{request.method, request.path, request.headers, request.body});

    if (!request.path.startsWith(QStringLiteral("/api/")) && request.path != QStringLiteral("/api"))
        return ServerReply::failure(404, QStringLiteral("Not found."));
    request.path = request.path.mid(4);

    const QByteArray contentType = request.headers.value("content-type");
    const bool multipart = contentType.startsWith("multipart/form-data");
    if (request.body.size() > (multipart ? kMaxUploadBytes : kMaxBodyBytes))
        return ServerReply::failure(413, QStringLiteral("The request body is too large."));
    if (multipart) {
        if (!parseMultipart(contentType, request.body, request.formFields, request.files))
            return ServerReply::failure(400, QStringLiteral("The form data is not well formed."));
    } else if (!request.body.trimmed().isEmpty()) {
        if (jsonNestingDepth(request.body) > kMaxJsonDepth)
            return ServerReply::failure(400, QStringLiteral("The request body is nested too deeply."));
        ordered_json decoded = ordered_json::parse(request.body.constData(), request.body.constData() + request.body.size(), nullptr, false);
        if (decoded.is_discarded())
            request.jsonInvalid = true;
        else
            request.json = std::move(decoded);
    }

    const QByteArray authorization = request.headers.value("authorization");
    if (authorization.startsWith("Bearer ")) {
        const QString token = QString::fromUtf8(authorization.mid(7)).trimmed();
        if (!token.isEmpty())
            request.auth = m_store->tokenContext(digest(token));
    }
    // A caller works in the company its request names (the device adds its session's company to
    // every body) when its account may work there: the company it registered or one it created
    // since. Otherwise the company of its sign-in stays, and the routes refuse records and pulls
    // of any other.
    if (request.auth) {
        QString named;
        if (request.json && request.json->is_object()) {
            if (const auto it = request.json->find("company_id"); it != request.json->end() && it->is_string())
                named = QString::fromStdString(it->get<std::string>());
        } else if (!request.formFields.isEmpty()) {
            named = request.formValue(QStringLiteral("company_id"));
        }
        if (named.isEmpty())
            named = request.query.queryItemValue(QStringLiteral("company_id"));
        if (!named.isEmpty() && named != request.auth->companyId && m_store->userHasCompany(request.auth->userId, named))
            request.auth->companyId = named;
    }

    const QStringList segments = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    bool pathKnown = false;
    bool pathNeedsAuth = true;
    for (const Route& route : m_routes) {
        QHash<QString, QString> params;
        if (!matches(route, segments, params))
            continue;
        pathKnown = true;
        pathNeedsAuth = pathNeedsAuth && route.requiresAuth;
        if (route.method != request.method)
            continue;
        if (route.requiresAuth && !request.auth)
            return ServerReply::failure(401, QStringLiteral("Unauthenticated."));
        if (request.jsonInvalid)
            return ServerReply::failure(400, QStringLiteral("The request body is not valid JSON."));
        request.params = params;
        ServerReply reply = route.handler(request);
        if (m_replyFilter)
            m_replyFilter(request, reply);
        return reply;
    }
    // Only the caller who may use the API learns which paths exist.
    if ((!pathKnown || pathNeedsAuth) && !request.auth)
        return ServerReply::failure(401, QStringLiteral("Unauthenticated."));
    if (pathKnown)
        return ServerReply::failure(405, QStringLiteral("Method not allowed."));
    return ServerReply::failure(404, QStringLiteral("Not found."));
}

QString TestServer::digest(const QString& secret)
{
    return QString::fromLatin1(QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString TestServer::issueOtp(const QString& phone)
{
    const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
    m_store->putOtp(phone, digest(phone + QLatin1Char(':') + code),
                    QDateTime::currentMSecsSinceEpoch() + std::chrono::milliseconds(m_otpLifetime).count());
    m_lastOtps.insert(phone, code);
    emit otpIssued(phone, code);
    return code;
}

QString TestServer::issueToken(const AuthContext& context)
{
    QByteArray random(32, 0);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(random.data()),
                                         reinterpret_cast<quint32*>(random.data() + random.size()));
    const QString token = QString::fromLatin1(random.toHex());
    m_store->putToken(digest(token), context);
    return token;
}

std::optional<QString> TestServer::lastOtp(const QString& phone) const
{
    const auto it = m_lastOtps.find(phone);
    if (it == m_lastOtps.end())
        return std::nullopt;
    return *it;
}

} // namespace testserver
