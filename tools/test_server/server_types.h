#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

namespace testserver {

using nlohmann::ordered_json;

// The signed-in caller of a request, from its bearer token.
struct AuthContext {
    QString userId;
    QString companyId;
    QString deviceId;
};

struct FormFile {
    QString fieldName;
    QString fileName;
    QByteArray contentType;
    QByteArray content;
};

// One request as a route handler sees it.
struct ServerRequest {
    QByteArray method;
    // The path below "/api", for example "/auth/login".
    QString path;
    QUrlQuery query;
    // Header names in lower case.
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;
    // The body decoded, when it is JSON.
    std::optional<ordered_json> json;
    bool jsonInvalid = false;
    // Multipart text fields and files, in order.
    QList<QPair<QString, QString>> formFields;
    QList<FormFile> files;
    // Values of the route pattern's "<name>" segments.
    QHash<QString, QString> params;
    std::optional<AuthContext> auth;

    QString formValue(const QString& name) const;
};

// A route's answer: an HTTP status and a JSON body (the server's envelope).
struct ServerReply {
    int status = 200;
    ordered_json body = ordered_json::object();
    // Sent as it is instead of `body` when set (tests of answers that are not an envelope).
    std::optional<QByteArray> rawBody;

    static ServerReply ok(const QString& message, ordered_json data = nullptr);
    static ServerReply failure(int status, const QString& message, ordered_json errors = nullptr);
};

using RouteHandler = std::function<ServerReply(const ServerRequest&)>;

// One request as it arrived, kept for tests.
struct RecordedRequest {
    QByteArray method;
    QString path;
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;
};

} // namespace testserver
