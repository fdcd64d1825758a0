#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QPair>
#include <QString>

#include <QCoro/QCoroTask>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// One HTTP answer of the server, or the failure that stood in for it. When no answer came
// (time-out, refused connection, failed name lookup or TLS handshake) `statusCode` is 0,
// `transportError` says why, and `body` holds a failure envelope {"status": false, "message": ...}
// with a message for the user, so callers that read the envelope end in a failure.
struct HttpResponse {
    int statusCode = 0;
    QByteArray body;
    QString transportError;
    bool timedOut = false;
    // The answer grew past its route's size limit and was cut off unread.
    bool tooLarge = false;

    bool hasAnswer() const { return statusCode != 0; }
    // The body decoded as a JSON object; an empty object when it is empty or not an object.
    nlohmann::ordered_json jsonObject() const;
};

// Multipart text fields, in order.
using FormFields = QList<QPair<QString, QString>>;

// The client of the server API. JSON requests carry "Content-Type: application/json" and, when
// the session holds a token, "Authorization: Bearer <token>"; POST bodies get the session's
// company id. It never throws because of an HTTP status, and every request has a silence time-out
// and a whole-request deadline, both ending as a failure answer (see HttpResponse); so does an
// answer above its route's size limit, which is cut off while it streams in (or at once when its
// announced length is larger). A caller with a time budget of its own passes `until`: the request
// then ends by that time at the latest (its silence time-out and deadline are cut to what is
// left). Throws only for local faults: a POST body that is not a JSON object, or a failing
// session store.
class ApiClient {
public:
    // Silence: the longest wait for the next bytes of an answer.
    static constexpr std::chrono::milliseconds kDefaultTimeout{30000};
    // The longest a whole request may take, however steadily the answer trickles in.
    static constexpr std::chrono::milliseconds kDefaultDeadline{120000};
    // The largest answer of a route that answers with one record, a short list or a message.
    static constexpr qint64 kRecordAnswerBytes = qint64(32) * 1024 * 1024;
    // The largest answer of the routes that hand over many records at once (the pulls of company
    // and reference data, the activity-log and conflict lists).
    static constexpr qint64 kListAnswerBytes = qint64(128) * 1024 * 1024;
    // The size limit of the answers of `path` (below the API root, without its query).
    static qint64 answerLimitFor(const QString& path);

    // `baseUrl` empty: the root is resolved from the settings on first use (ApiConfig).
    explicit ApiClient(QString baseUrl = {});
    ~ApiClient();
    ApiClient(const ApiClient&) = delete;
    ApiClient& operator=(const ApiClient&) = delete;

    QString baseUrl();
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds timeout() const { return m_timeout; }
    void setDeadline(std::chrono::milliseconds deadline) { m_deadline = deadline; }
    std::chrono::milliseconds deadline() const { return m_deadline; }
    // One limit for every route instead of each route's own (tests).
    void setMaxAnswerBytes(qint64 bytes) { m_maxAnswerBytes = bytes; }

    // GET root + path; given query parameters replace the URL's query.
    QCoro::Task<HttpResponse> get(QString path, std::optional<FormFields> queryParameters = std::nullopt);
    // POST: a body with a text "logo" member, or (without "logo") an "expense" object with a text
    // "attachment", goes as a multipart form with that file; any other body goes as JSON with the
    // session's company id added when it has none. A null body is an empty map.
    QCoro::Task<HttpResponse> post(QString path, nlohmann::ordered_json body = nullptr,
                                   QDeadlineTimer until = QDeadlineTimer(QDeadlineTimer::Forever));
    // PUT with the JSON text of the body (no body when null); no company id is added.
    QCoro::Task<HttpResponse> put(QString path, nlohmann::ordered_json body = nullptr,
                                  QDeadlineTimer until = QDeadlineTimer(QDeadlineTimer::Forever));
    // DELETE without a body.
    QCoro::Task<HttpResponse> del(QString path, QDeadlineTimer until = QDeadlineTimer(QDeadlineTimer::Forever));
    // Multipart POST of text fields and one file part (left out when the file does not exist).
    // The session's company id replaces any "company_id" among the fields.
    QCoro::Task<HttpResponse> postMultipart(QString path, FormFields fields, QString filePath,
                                            QString fileFieldName = QStringLiteral("logo"),
                                            QDeadlineTimer until = QDeadlineTimer(QDeadlineTimer::Forever));

    // Nested form names: expense[amount], expense[tags][0]; booleans "1"/"0" (inside lists
    // "true"/"false"), null an empty text.
    static FormFields flattenToStringMap(const nlohmann::ordered_json& map, const QString& prefix = {});
    // One field per member; nested maps and lists in their "{k: v}" / "[a, b]" text form.
    static FormFields convertToStringMap(const nlohmann::ordered_json& map);

private:
    QCoro::Task<HttpResponse> send(QByteArray verb, QNetworkRequest request, QByteArray body, QString logName, QDeadlineTimer until);
    QCoro::Task<HttpResponse> finish(QNetworkReply* reply, QString logName, QDeadlineTimer until);
    QNetworkRequest jsonRequest(const QString& path);

    std::unique_ptr<QNetworkAccessManager> m_network;
    QString m_baseUrl;
    std::chrono::milliseconds m_timeout = kDefaultTimeout;
    std::chrono::milliseconds m_deadline = kDefaultDeadline;
    std::optional<qint64> m_maxAnswerBytes;
};
