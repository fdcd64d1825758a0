/*
 * Builds HTTP requests from JSON bodies or form fields and returns an HttpResponse for answers and
 * transport failures alike. get, post, put and del go through jsonRequest and send; post turns to
 * postMultipart when the body names a file to upload. Both routes end in finish, which reads the
 * reply and enforces the time and size limits. A request that got no status, or was cut by a
 * limit, yields a made-up JSON body with a message in the user's language, so callers read both
 * outcomes the same way. The base URL is resolved on first use and kept, while token and company
 * id are asked from SessionManager during each request that needs them.
 */
#include "api/api_client.h"

#include "api/api_config.h"
#include "api/api_response.h"
#include "api/log_redaction.h"
#include "models/json_text.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <QCoro/QCoroNetworkReply>

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <limits>
#include <memory>

#include <stdexcept>

using nlohmann::ordered_json;

namespace {

// Chooses the text shown to the user, nothing more: the technical reason goes into transportError,
// and a refused connection or a failed name lookup both count as Unreachable.
enum class TransportFailure { Unreachable, TimedOut, Insecure };

// How far the network thread may read ahead of the answer collected so far.
constexpr qint64 kReadAheadBytes = 1024 * 1024;

QString transportMessage(TransportFailure kind)
{
    const QString language = SessionManager::shownLanguage();
    struct Texts {
        const char* en;
        const char* hi;
        const char* gu;
        const char* mr;
    };
    static const Texts unreachable{"Could not reach the server. Check your internet connection.",
                                   "सर्वर से संपर्क नहीं हो सका। अपना इंटरनेट कनेक्शन जाँचें।",
                                   "સર્વર સાથે સંપર્ક થઈ શક્યો નહીં. તમારું ઇન્ટરનેટ કનેક્શન તપાસો.",
                                   "सर्व्हरशी संपर्क होऊ शकला नाही. तुमचे इंटरनेट कनेक्शन तपासा."};
    static const Texts timedOut{"The server did not answer in time. Please try again.",
                                "सर्वर ने समय पर जवाब नहीं दिया। कृपया फिर से प्रयास करें।",
                                "સર્વરે સમયસર જવાબ આપ્યો નહીં. કૃપા કરીને ફરી પ્રયાસ કરો.",
                                "सर्व्हरने वेळेत उत्तर दिले नाही. कृपया पुन्हा प्रयत्न करा."};
    static const Texts insecure{"A secure connection to the server could not be made.",
                                "सर्वर से सुरक्षित कनेक्शन नहीं बन सका।",
                                "સર્વર સાથે સુરક્ષિત જોડાણ થઈ શક્યું નહીં.",
                                "सर्व्हरशी सुरक्षित कनेक्शन होऊ शकले नाही."};
    const Texts& t = kind == TransportFailure::TimedOut ? timedOut : kind == TransportFailure::Insecure ? insecure : unreachable;
    // English is the fallback, so an empty or unknown language code still gives a message.
    const char* text = t.en;
    if (language == QLatin1String("hi"))
        text = t.hi;
    else if (language == QLatin1String("gu"))
        text = t.gu;
    else if (language == QLatin1String("mr"))
        text = t.mr;
    return QString::fromUtf8(text);
}

// Form text of a single value. Null becomes empty text. boolAsDigit picks "1"/"0" for values that
// are form fields of their own; inside arrays and nested text a boolean stays "true"/"false".
QString scalarText(const ordered_json& v, bool boolAsDigit)
{
    if (v.is_null())
        return {};
    if (v.is_boolean())
        return boolAsDigit ? (v.get<bool>() ? QStringLiteral("1") : QStringLiteral("0"))
                           : (v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false"));
    // Strings have to be taken out before dump(), which would add quotes and escapes; what reaches
    // dump() from the callers here is a number.
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump());
}

// The "{k: v}" / "[a, b]" text of a nested value, texts unquoted and null as null.
QString nestedText(const ordered_json& v)
{
    // Caught here because scalarText would turn null into empty text.
    if (v.is_null())
        return QStringLiteral("null");
    // {"a": [1, null], "b": "x"} becomes {a: [1, null], b: x}. Texts are neither quoted nor
    // escaped, so the result cannot be parsed back reliably.
    if (v.is_object()) {
        QStringList parts;
        for (const auto& [k, member] : v.items())
            parts << QString::fromStdString(k) + QStringLiteral(": ") + nestedText(member);
        return QStringLiteral("{") + parts.join(QStringLiteral(", ")) + QStringLiteral("}");
    }
    if (v.is_array()) {
        QStringList parts;
        for (const auto& e : v)
            parts << nestedText(e);
        return QStringLiteral("[") + parts.join(QStringLiteral(", ")) + QStringLiteral("]");
    }
    return scalarText(v, false);
}

// Appends one field per leaf, with the path to it in brackets. {"expense": {"amount": 5, "paid":
// true, "tags": ["a", true]}} gives expense[amount]=5, expense[paid]=1, expense[tags][0]=a and
// expense[tags][1]=true. An empty object or array adds no field at all. The fields keep the order
// of the map.
void flattenInto(FormFields& out, const ordered_json& map, const QString& prefix)
{
    for (const auto& [k, value] : map.items()) {
        const QString key = QString::fromStdString(k);
        const QString name = prefix.isEmpty() ? key : prefix + QLatin1Char('[') + key + QLatin1Char(']');
        if (value.is_object()) {
            flattenInto(out, value, name);
        } else if (value.is_array()) {
            int i = 0;
            for (const auto& element : value) {
                const QString elementName = name + QLatin1Char('[') + QString::number(i++) + QLatin1Char(']');
                // Objects in an array are opened further, as in items[0][qty]; an array directly
                // inside an array is not, so [[1, 2]] under "m" becomes the single field m[0] with
                // the text [1, 2].
                if (element.is_object())
                    flattenInto(out, element, elementName);
                else
                    out.append({elementName, element.is_array() ? nestedText(element) : scalarText(element, false)});
            }
        } else {
            out.append({name, scalarText(value, true)});
        }
    }
}

// Folds a missing and an empty id into nullopt, so callers have one case to test.
std::optional<QString> sessionCompanyId()
{
    auto id = SessionManager::getCompanyId();
    if (!id || id->isEmpty())
        return std::nullopt;
    return id;
}

// `limit` cut to what is left until `until`; at least 1 ms, since 0 would turn Qt's time-out off.
qint64 within(std::chrono::milliseconds limit, const QDeadlineTimer& until)
{
    // remainingTime() is -1 for a deadline that never expires, which the clamp below would turn
    // into a limit of 1 ms.
    if (until.isForever())
        return limit.count();
    // With a limit of 30000 ms and 12000 ms left the result is 12000; once the deadline has
    // passed, remainingTime() is 0 and the result is 1, so the request is still started but ends
    // almost at once.
    return std::max<qint64>(1, std::min<qint64>(limit.count(), until.remainingTime()));
}

// Quotes a name for a Content-Disposition header. A bare quote would end the value early and a
// line break would end the header line, so a"b is written as "a%22b" and line breaks are dropped.
QByteArray quotedHeaderValue(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "%22").replace('\r', "").replace('\n', "");
    return '"' + bytes + '"';
}

} // namespace

// Decodes the body anew on each call, so keep the result when reading several keys. A body that is
// not JSON, or whose top level is not an object, gives an empty object, which cannot be told from
// a real {}.
ordered_json HttpResponse::jsonObject() const
{
    auto decoded = decodeJsonBody(body);
    if (decoded && decoded->is_object())
        return *decoded;
    return ordered_json::object();
}

// Takes the path without base path and query, and compares it whole: "/sync/" counts as "/sync",
// but "/sync/5" gets the limit for records. A new endpoint that returns long lists has to be added
// here.
qint64 ApiClient::answerLimitFor(const QString& path)
{
    static const QStringList lists = {QStringLiteral("/sync"), QStringLiteral("/sync/master-data"),
                                      QStringLiteral("/activity-logs"), QStringLiteral("/conflicts")};
    QString route = path;
    // The size check keeps a lone "/" from being cut to nothing.
    while (route.size() > 1 && route.endsWith(QLatin1Char('/')))
        route.chop(1);
    return lists.contains(route) ? kListAnswerBytes : kRecordAnswerBytes;
}

ApiClient::ApiClient(QString baseUrl)
    : m_network(std::make_unique<QNetworkAccessManager>())
    , m_baseUrl(std::move(baseUrl))
{
}

// Defined where QNetworkAccessManager is a complete type, which the unique_ptr needs to delete it.
ApiClient::~ApiClient() = default;

// An address given to the constructor wins over the configuration. Once a non-empty one is
// resolved it stays for the life of the client, so a later change of configuration is not picked
// up.
QString ApiClient::baseUrl()
{
    if (m_baseUrl.isEmpty())
        m_baseUrl = ApiConfig::resolveBaseUrl();
    return m_baseUrl;
}

// Joins base URL and path as they stand, so the slash between them must come from one of the two.
// The token is read anew per request; without one the Authorization header is left out.
QNetworkRequest ApiClient::jsonRequest(const QString& path)
{
    QNetworkRequest request(QUrl(baseUrl() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (auto token = SessionManager::getToken(); token && !token->isEmpty())
        request.setRawHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token->toUtf8());
    return request;
}

// The arguments are taken by value because the coroutine can outlive the caller's temporaries.
QCoro::Task<HttpResponse> ApiClient::send(QByteArray verb, QNetworkRequest request, QByteArray body, QString logName, QDeadlineTimer until)
{
    // This time-out measures silence, not total time: it starts again whenever bytes move. finish
    // adds the limit on the whole request.
    request.setTransferTimeout(int(within(m_timeout, until)));
    // Null, not empty, is what means "no body": a default-constructed QByteArray sends none.
    QNetworkReply* reply = body.isNull() ? m_network->sendCustomRequest(request, verb)
                                         : m_network->sendCustomRequest(request, verb, body);
    auto finishing = finish(reply, logName, until);
    co_return co_await std::move(finishing);
}

QCoro::Task<HttpResponse> ApiClient::finish(QNetworkReply* reply, QString logName, QDeadlineTimer until)
{
    // Deletes the reply on every way out. It must be deleteLater, since this coroutine may be
    // resumed from within one of the reply's own signals.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(reply, [](QNetworkReply* r) { r->deleteLater(); });
    // The silence time-out (transfer time-out) does not end a server that keeps dripping bytes:
    // the whole request has a deadline too, and an answer may not outgrow the size limit.
    enum class Cut { None, Deadline, TooLarge };
    // Shared with the handlers below, because the reply lives on until its deferred deletion and
    // may outlast this coroutine's frame. The same holds for the collected bytes.
    auto cut = std::make_shared<Cut>(Cut::None);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [reply, cut] {
        *cut = Cut::Deadline;
        reply->abort();
    });
    const qint64 deadlineMs = within(m_deadline, until);
    // QTimer takes an int, so a longer deadline is cut to the largest one instead of wrapping
    // round.
    deadline.start(int(std::min<qint64>(deadlineMs, std::numeric_limits<int>::max())));
    // The answer is collected here as it arrives, and the network thread reads at most a small
    // buffer ahead of it, so an endless or huge answer costs no more memory than the limit.
    const QString path = reply->url().path();
    const QString basePath = QUrl(baseUrl()).path();
    // With a base path of "/api" a request path of "/api/sync" becomes "/sync", the form
    // answerLimitFor compares.
    const QString apiPath = path.startsWith(basePath) ? path.mid(basePath.size()) : path;
    const qint64 maxBytes = m_maxAnswerBytes.value_or(answerLimitFor(apiPath));
    auto received = std::make_shared<QByteArray>();
    const auto take = [reply, cut, maxBytes, received] {
        // Signals may still come in after a cut; nothing more may be collected then.
        if (*cut != Cut::None)
            return;
        const qint64 room = maxBytes - received->size();
        // Asks for one byte more than fits, which tells a full answer from an oversized one. With
        // a limit of 100 and 90 bytes collected, room is 10 and up to 11 are read: 10 are kept, 11
        // mean the answer is too large.
        const QByteArray chunk = reply->read(std::min<qint64>(room + 1, reply->bytesAvailable()));
        // The reason is stored before abort(), because abort() ends the reply and the code after
        // the wait decides by it.
        if (chunk.size() > room) {
            *cut = Cut::TooLarge;
            received->clear();
            reply->abort();
            return;
        }
        received->append(chunk);
    };
    reply->setReadBufferSize(kReadAheadBytes);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    // An announced length over the limit ends the request before its body is read. Without a
    // Content-Length header, take still enforces the limit as the bytes arrive.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cut, maxBytes, received] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!announced.isValid() || *cut != Cut::None)
            return;
        if (announced.toLongLong() > maxBytes) {
            *cut = Cut::TooLarge;
            reply->abort();
        } else if (announced.toLongLong() > received->size()) {
            // One allocation instead of repeated growth; it cannot exceed maxBytes, as checked
            // just above.
            received->reserve(announced.toLongLong());
        }
    });
    if (!reply->isFinished())
        co_await reply;
    deadline.stop();
    // Collects what arrived without a readyRead of its own. The loop ends when the buffer is empty
    // or when take finds the answer too large and sets cut.
    while (*cut == Cut::None && reply->bytesAvailable() > 0)
        take();

    HttpResponse response;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status is known as soon as the headers are in, so a valid one does not rule out a cut.
    // An HTTP error such as 404 is an answer too and keeps the server's own body; callers have to
    // look at statusCode.
    if (status.isValid() && *cut == Cut::None) {
        response.statusCode = status.toInt();
        response.body = std::move(*received);
        if (response.statusCode != 200) {
            // The log file gets the status and the server's message, never the body.
            QString message;
            // The message stays empty when the body is not a JSON object or has no text under
            // "message"; 300 characters keep a long one from flooding the log.
            if (const auto decoded = decodeJsonBody(response.body); decoded && decoded->is_object() && decoded->contains("message")
                && (*decoded)["message"].is_string())
                message = QString::fromStdString((*decoded)["message"].get<std::string>()).left(300);
            loggerDavuveZaz().error(QStringLiteral("[ApiClient] %1 request to %2 failed with status code %3: %4")
                                        .arg(logName, path)
                                        .arg(response.statusCode)
                                        .arg(message));
            loggerDavuveZaz().debug(QStringLiteral("[ApiClient] body:") + redactedBodyForLog(response.body));
        }
        co_return response;
    }
    // No (whole) HTTP answer: a transfer time-out aborts the reply as cancelled, and so do the
    // deadline and the size limit.
    const auto error = reply->error();
    TransportFailure kind = TransportFailure::Unreachable;
    if (*cut == Cut::Deadline || error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
        kind = TransportFailure::TimedOut;
        response.timedOut = true;
    } else if (error == QNetworkReply::SslHandshakeFailedError) {
        kind = TransportFailure::Insecure;
    }
    // The cuts are tested first: an aborted reply reports itself as cancelled, which alone would
    // not tell the deadline or the size limit from silence.
    if (*cut == Cut::Deadline)
        response.transportError = QStringLiteral("the answer did not complete within %1 ms").arg(deadlineMs);
    else if (*cut == Cut::TooLarge)
        response.transportError = QStringLiteral("the answer is larger than %1 bytes").arg(maxBytes);
    else if (response.timedOut)
        response.transportError = QStringLiteral("no answer within %1 ms").arg(m_timeout.count());
    else
        response.transportError = reply->errorString();
    // Test this flag before timedOut: aborting for size can leave the reply cancelled, and then
    // both are set.
    response.tooLarge = *cut == Cut::TooLarge;
    const QString message = transportMessage(kind);
    // Has the form {"status": false, "message": "..."}, so jsonObject() works on it like on a
    // server's answer.
    response.body = QByteArray::fromStdString(ordered_json{{"status", false}, {"message", message.toStdString()}}.dump());
    loggerDavuveZaz().error(QStringLiteral("[ApiClient] %1 request to %2 failed without an answer: %3")
                                .arg(logName, path, response.transportError));
    co_return response;
}

// Takes no deadline from the caller, unlike the other verbs, so just the client's own limits
// apply. Given parameters replace a query already in the path; nullopt leaves it alone.
QCoro::Task<HttpResponse> ApiClient::get(QString path, std::optional<FormFields> queryParameters)
{
    QNetworkRequest request = jsonRequest(path);
    if (queryParameters) {
        QUrl url = request.url();
        QUrlQuery query;
        // Encoded beforehand because QUrlQuery leaves characters such as "+" as they are: "a+b&c"
        // goes out as a%2Bb%26c.
        for (const auto& [k, v] : *queryParameters)
            query.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(k)), QString::fromUtf8(QUrl::toPercentEncoding(v)));
        url.setQuery(query);
        request.setUrl(url);
    }
    const QByteArray verb = QByteArrayLiteral("GET");
    const QByteArray noBody;
    const QString logName = QStringLiteral("Get");
    const QDeadlineTimer noLimit(QDeadlineTimer::Forever);
    auto sending = send(verb, request, noBody, logName, noLimit);
    co_return co_await std::move(sending);
}

// Sends JSON, or a multipart form when the body names a file by its path. A null body counts as
// {}; any other value that is not an object throws, which the caller meets when awaiting the task.
QCoro::Task<HttpResponse> ApiClient::post(QString path, ordered_json body, QDeadlineTimer until)
{
    ordered_json map;
    if (body.is_null())
        map = ordered_json::object();
    else if (body.is_object())
        map = std::move(body);
    else
        throw std::invalid_argument("a POST body must be a JSON object");

    // A "logo" key decides alone: if it is present but not a string, the body goes out as JSON and
    // "expense" is not looked at.
    if (auto logo = map.find("logo"); logo != map.end()) {
        if (logo->is_string()) {
            const QString file = QString::fromStdString(logo->get<std::string>());
            FormFields fields = convertToStringMap(map);
            const QString fieldName = QStringLiteral("logo");
            auto posting = postMultipart(path, std::move(fields), file, fieldName, until);
            co_return co_await std::move(posting);
        }
    } else if (auto expense = map.find("expense"); expense != map.end() && expense->is_object()) {
        if (auto attachment = expense->find("attachment"); attachment != expense->end() && attachment->is_string()) {
            const QString file = QString::fromStdString(attachment->get<std::string>());
            // The path was copied above since erase invalidates the iterator. The file travels as
            // the part "attachment", while the rest keeps its nesting in names such as
            // expense[amount].
            expense->erase(attachment);
            FormFields fields = flattenToStringMap(map);
            const QString fieldName = QStringLiteral("attachment");
            auto posting = postMultipart(path, std::move(fields), file, fieldName, until);
            co_return co_await std::move(posting);
        }
    }

    // A company_id in the body is kept here, whereas postMultipart replaces it with the session's.
    if (!map.contains("company_id")) {
        if (auto companyId = sessionCompanyId())
            map["company_id"] = companyId->toStdString();
    }
    // An empty map must give a null QByteArray, so that send leaves the body out instead of
    // sending {}.
    const QByteArray payload = map.empty() ? QByteArray() : QByteArray::fromStdString(json_text::compact(map));
    const QByteArray verb = QByteArrayLiteral("POST");
    const QNetworkRequest request = jsonRequest(path);
    const QString logName = QStringLiteral("Post");
    auto sending = send(verb, request, payload, logName, until);
    co_return co_await std::move(sending);
}

// Sends the body as given: no company_id is added, arrays are accepted, and an empty object goes
// out as {}, which post would leave out.
QCoro::Task<HttpResponse> ApiClient::put(QString path, ordered_json body, QDeadlineTimer until)
{
    const QByteArray payload = body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump());
    const QByteArray verb = QByteArrayLiteral("PUT");
    const QNetworkRequest request = jsonRequest(path);
    const QString logName = QStringLiteral("Put");
    auto sending = send(verb, request, payload, logName, until);
    co_return co_await std::move(sending);
}

QCoro::Task<HttpResponse> ApiClient::del(QString path, QDeadlineTimer until)
{
    const QByteArray verb = QByteArrayLiteral("DELETE");
    const QNetworkRequest request = jsonRequest(path);
    const QByteArray noBody;
    const QString logName = QStringLiteral("Delete");
    auto sending = send(verb, request, noBody, logName, until);
    co_return co_await std::move(sending);
}

QCoro::Task<HttpResponse> ApiClient::postMultipart(QString path, FormFields fields, QString filePath, QString fileFieldName,
                                                   QDeadlineTimer until)
{
    // Removing first leaves exactly one company_id, the session's. Without a company in the
    // session the caller's fields stay untouched.
    if (auto companyId = sessionCompanyId()) {
        fields.removeIf([](const QPair<QString, QString>& f) { return f.first == QLatin1String("company_id"); });
        fields.append({QStringLiteral("company_id"), *companyId});
    }

    // Not built with jsonRequest, whose JSON content type would be wrong here: the network manager
    // sets the multipart type with the boundary that separates the parts.
    QNetworkRequest request(QUrl(baseUrl() + path));
    if (auto token = SessionManager::getToken(); token && !token->isEmpty())
        request.setRawHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token->toUtf8());

    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QByteArrayLiteral("form-data; name=") + quotedHeaderValue(name));
        part.setBody(value.toUtf8());
        multipart->append(part);
    }
    if (QFileInfo(filePath).isFile()) {
        // The file is read while the request is being sent, so it has to stay open until then; as
        // a child of the multipart it is closed and deleted along with it.
        auto* file = new QFile(filePath, multipart);
        if (file->open(QIODevice::ReadOnly)) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QByteArrayLiteral("form-data; name=") + quotedHeaderValue(fileFieldName)
                               + QByteArrayLiteral("; filename=") + quotedHeaderValue(QFileInfo(filePath).fileName()));
            part.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
            part.setBodyDevice(file);
            multipart->append(part);
        }
    }

    loggerDavuveZaz().info(QStringLiteral("[ApiClient] Multipart request to: ") + request.url().toString());
    loggerDavuveZaz().debug(QStringLiteral("[ApiClient] Fields: ") + redactedFieldsForLog(fields));
    loggerDavuveZaz().debug(QStringLiteral("[ApiClient] File: ") + filePath);

    request.setTransferTimeout(int(within(m_timeout, until)));
    QNetworkReply* reply = m_network->post(request, multipart);
    // The reply reads from the multipart during the upload, so both must live equally long:
    // deleting the reply in finish now frees the multipart and the file too.
    multipart->setParent(reply);
    const QString logName = QStringLiteral("Multipart");
    auto finishing = finish(reply, logName, until);
    co_return co_await std::move(finishing);
}

// Spreads nested values over several bracketed fields; with the prefix "expense" the key "amount"
// becomes expense[amount]. Anything but an object gives an empty list.
FormFields ApiClient::flattenToStringMap(const ordered_json& map, const QString& prefix)
{
    FormFields out;
    if (map.is_object())
        flattenInto(out, map, prefix);
    return out;
}

// Keeps one field per top-level key, unlike flattenToStringMap: {"name": "A", "address": {"city":
// "X"}, "active": true} gives name=A, address={city: X} and active=1.
FormFields ApiClient::convertToStringMap(const ordered_json& map)
{
    FormFields out;
    if (!map.is_object())
        return out;
    for (const auto& [k, value] : map.items()) {
        const QString name = QString::fromStdString(k);
        if (value.is_object() || value.is_array())
            out.append({name, nestedText(value)});
        else
            out.append({name, scalarText(value, true)});
    }
    return out;
}
