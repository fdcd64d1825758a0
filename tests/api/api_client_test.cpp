/*
 * Drives ApiClient over real local HTTP and checks what goes out and what comes back. Most
 * requests go to an echo route that returns the request as JSON, so a test compares headers, body
 * text, form fields and files as the server received them. Session values are written to the
 * static store that the client reads, which the fixture resets around each test. The failure tests
 * use a silent server, a closed port or a fixed error reply instead, and check that the caller
 * still gets a response with a readable envelope.
 */
#include "api_test_fixture.h"

#include "api/api_response.h"
#include "api/log_redaction.h"
#include "platform/logger/logger.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>

using nlohmann::ordered_json;
using testserver::ServerReply;
using testserver::ServerRequest;

namespace {

// Answers what arrived: method, headers, JSON body, form fields and files.
ServerReply echo(const ServerRequest& r)
{
    ordered_json data = ordered_json::object();
    data["method"] = r.method.toStdString();
    // A missing header becomes null, so a test can tell "not sent" from "sent empty".
    data["authorization"] = r.headers.contains("authorization") ? ordered_json(r.headers.value("authorization").toStdString())
                                                                 : ordered_json(nullptr);
    data["content_type"] = r.headers.value("content-type").toStdString();
    // The raw body is left out when files came, because nlohmann's dump() throws on bytes that are
    // not valid UTF-8. The file contents travel as hex below for the same reason.
    data["body"] = r.files.isEmpty() ? r.body.toStdString() : std::string();
    data["json"] = r.json ? *r.json : ordered_json(nullptr);
    data["query"] = r.query.toString(QUrl::FullyDecoded).toStdString();
    data["form"] = ordered_json::object();
    for (const auto& [k, v] : r.formFields)
        data["form"][k.toStdString()] = v.toStdString();
    data["files"] = ordered_json::array();
    for (const auto& f : r.files)
        data["files"].push_back({{"field", f.fieldName.toStdString()}, {"name", f.fileName.toStdString()},
                                 {"content_hex", f.content.toHex().toStdString()}});
    return ServerReply::ok(QStringLiteral("echo"), data);
}

// Keeps the message texts in order and drops the level and the two optional texts.
class CapturingLogger : public Logger {
public:
    void log(LogLevel, const QString& message, const std::optional<QString>&, const std::optional<QString>&) override
    {
        lines << message;
    }
    QStringList lines;
};

class ApiClientTest : public ApiTest {
protected:
    void SetUp() override
    {
        // The base creates `server`, so it has to run before the routes are added.
        ApiTest::SetUp();
        // One handler serves all four methods; it has to answer without a token, since some tests
        // call it signed out.
        for (const char* method : {"GET", "POST", "PUT", "DELETE"})
            server->addRoute(method, QStringLiteral("/test/echo"), echo, false);
    }

    ordered_json echoed(const HttpResponse& response)
    {
        // EXPECT and not ASSERT, because a fatal assertion needs a void function. After a wrong
        // status the body is still parsed and its data returned.
        EXPECT_EQ(response.statusCode, 200) << response.body.toStdString();
        return ApiResponse::fromBody(response.body).data;
    }

    QString writeFile(const QString& name, const QByteArray& content) { return test_support::writeFileIn(folders.temp(), name, content); }
};

} // namespace

TEST_F(ApiClientTest, SendsTheBearerTokenOnlyWhenSignedIn)
{
    // No session has been saved yet. Even a GET without a body carries the JSON content type.
    auto anonymous = echoed(wait(api->get(QStringLiteral("/test/echo"))));
    EXPECT_TRUE(anonymous["authorization"].is_null());
    EXPECT_EQ(anonymous["content_type"], "application/json");

    // Saved after `api` was built, so this also shows that the client looks the token up for each
    // request and does not keep the one from its construction.
    SessionManager::saveSession(QStringLiteral("tok-123"), QStringLiteral("C1"), QStringLiteral("U1"), QStringLiteral("Shop"));
    for (const char* method : {"GET", "POST", "PUT", "DELETE"}) {
        HttpResponse r;
        const QString path = QStringLiteral("/test/echo");
        if (QByteArray(method) == "GET")
            r = wait(api->get(path));
        else if (QByteArray(method) == "POST")
            r = wait(api->post(path));
        else if (QByteArray(method) == "PUT")
            r = wait(api->put(path, ordered_json{{"a", 1}}));
        else
            r = wait(api->del(path));
        const auto data = echoed(r);
        EXPECT_EQ(data["method"], method);
        EXPECT_EQ(data["authorization"], "Bearer tok-123") << method;
    }
}

TEST_F(ApiClientTest, PostAddsTheSessionCompanyOnlyWhenTheBodyHasNone)
{
    struct Case {
        const char* sessionCompany;  // nullptr: none stored
        ordered_json body;
        const char* expectedBody;    // nullptr: no body at all
    };
    // The bodies are compared as text, so member order and number form count: the added company_id
    // comes last and 9.0 keeps its fraction. What matters is whether the key is present, not its
    // value: {"company_id": ""} goes out unchanged although C1 is stored. The rows with a null
    // logo or attachment stay JSON, as there is no file path to send.
    const Case cases[] = {
        {nullptr, nullptr, nullptr},
        {"", ordered_json::object(), nullptr},
        {"C1", nullptr, R"({"company_id":"C1"})"},
        {"C1", ordered_json{{"a", 1}}, R"({"a":1,"company_id":"C1"})"},
        {"C1", ordered_json{{"company_id", ""}}, R"({"company_id":""})"},
        {"C1", ordered_json{{"company_id", "X"}, {"b", 9.0}}, R"({"company_id":"X","b":9.0})"},
        {"C1", ordered_json{{"logo", nullptr}}, R"({"logo":null,"company_id":"C1"})"},
        {"C1", ordered_json{{"expense", {{"attachment", nullptr}}}}, R"({"expense":{"attachment":null},"company_id":"C1"})"},
    };
    for (const Case& c : cases) {
        // Clearing the store keeps one row's company out of the next, so the rows do not depend on
        // their order.
        SessionManager::initKey();
        EncryptedPreferences::instance().clear();
        if (c.sessionCompany)
            SessionManager::setCompanyId(QString::fromUtf8(c.sessionCompany));
        const auto data = echoed(wait(api->post(QStringLiteral("/test/echo"), c.body)));
        EXPECT_EQ(data["body"], c.expectedBody ? c.expectedBody : "") << c.body.dump();
    }
}

TEST_F(ApiClientTest, PostRefusesABodyThatIsNotAnObject)
{
    // An array cannot take the company_id member that post() adds. wait() rethrows what the task
    // throws, so the exception reaches this check.
    EXPECT_THROW(wait(api->post(QStringLiteral("/test/echo"), ordered_json::array({1, 2}))), std::invalid_argument);
}

TEST_F(ApiClientTest, LogoPathGoesAsMultipartWithTheSessionCompany)
{
    SessionManager::saveSession(QStringLiteral("tok"), QStringLiteral("C1"), std::nullopt, QStringLiteral("Shop"));
    // The length is given because the data is binary: 0x89 plus the nine characters of "PNG-bytes"
    // makes 10. 0x89 cannot start a UTF-8 character, so the file is compared as hex.
    const QString logo = writeFile(QStringLiteral("logo.png"), QByteArray("\x89PNG-bytes", 10));
    const auto data = echoed(wait(api->post(
        QStringLiteral("/test/echo"),
        ordered_json{{"company_id", "OTHER"}, {"name", "Asha"}, {"is_default", true}, {"logo", logo.toStdString()},
                     {"meta", {{"a", 1}, {"b", "x"}}}, {"tags", {"p", nullptr}}})));
    EXPECT_TRUE(data["content_type"].get<std::string>().starts_with("multipart/form-data"));
    EXPECT_EQ(data["authorization"], "Bearer tok");
    // In this multipart form the session's company replaces the body's "OTHER"; in a JSON post the
    // body's own company_id wins.
    EXPECT_EQ(data["form"]["company_id"], "C1");
    EXPECT_EQ(data["form"]["name"], "Asha");
    EXPECT_EQ(data["form"]["is_default"], "1");
    // The path is sent as a plain field as well, next to the file part of the same name.
    EXPECT_EQ(data["form"]["logo"], logo.toStdString());
    // A nested object or list becomes one text without quotes, which is not JSON. A null inside it
    // is spelled out, as in "[p, null]".
    EXPECT_EQ(data["form"]["meta"], "{a: 1, b: x}");
    EXPECT_EQ(data["form"]["tags"], "[p, null]");
    ASSERT_EQ(data["files"].size(), 1u);
    EXPECT_EQ(data["files"][0]["field"], "logo");
    EXPECT_EQ(data["files"][0]["name"], "logo.png");
    EXPECT_EQ(data["files"][0]["content_hex"], QByteArray("\x89PNG-bytes", 10).toHex().toStdString());
}

TEST_F(ApiClientTest, ExpenseAttachmentGoesAsFlattenedMultipart)
{
    const QString receipt = writeFile(QStringLiteral("receipt.pdf"), "%PDF-1.4 receipt");
    const auto data = echoed(wait(api->post(
        QStringLiteral("/test/echo"),
        ordered_json{{"expense", {{"amount", 5}, {"paid", true}, {"tags", {"a", nullptr}}, {"attachment", receipt.toStdString()}}}})));
    // Nested keys are written in brackets: expense.tags = ["a", null] gives expense[tags][0] = "a"
    // and expense[tags][1] = "". The attachment path is taken out of the form and goes as the file
    // alone, unlike the logo. No session is saved in this test, and no company_id is in the form.
    EXPECT_EQ(data["form"], ordered_json::parse(R"({"expense[amount]": "5", "expense[paid]": "1", "expense[tags][0]": "a",
                                                   "expense[tags][1]": ""})"));
    ASSERT_EQ(data["files"].size(), 1u);
    EXPECT_EQ(data["files"][0]["field"], "attachment");
    EXPECT_EQ(data["files"][0]["content_hex"], QByteArray("%PDF-1.4 receipt").toHex().toStdString());
}

TEST_F(ApiClientTest, MultipartWithAMissingFileSendsTheFieldsAlone)
{
    // The file was not created. That is no error for the request: it goes out with its fields and
    // without a file part.
    const auto data = echoed(wait(api->postMultipart(QStringLiteral("/test/echo"), {{QStringLiteral("name"), QStringLiteral("x")}},
                                                     folders.temp() + QStringLiteral("/gone.png"))));
    EXPECT_EQ(data["form"], ordered_json::parse(R"({"name": "x"})"));
    EXPECT_TRUE(data["files"].empty());
}

TEST(ApiClientFormTest, FlattenAndConvertGiveTheFormTexts)
{
    const ordered_json body = ordered_json::parse(
        R"({"expense": {"amount": 5, "rate": 9.0, "paid": false, "items": [{"q": 1}, true, null]}, "note": null})");
    // Each leaf gets its own bracketed key. A bool that is an object's member becomes "0" or "1"
    // (paid: false gives "0"), while a bool that is a list element becomes "true", and null gives
    // an empty text in both places. Callers that change one of these forms change what the server
    // receives.
    const FormFields flat = ApiClient::flattenToStringMap(body);
    const FormFields expected = {{"expense[amount]", "5"},       {"expense[rate]", "9.0"},     {"expense[paid]", "0"},
                                 {"expense[items][0][q]", "1"}, {"expense[items][1]", "true"}, {"expense[items][2]", ""},
                                 {"note", ""}};
    EXPECT_EQ(flat, expected);
    // Here there is one pair for each top-level key, so the body gives two. The nested object is
    // written as a single text in which false and null are spelled out, while the top-level null
    // of `note` gives an empty text.
    const FormFields converted = ApiClient::convertToStringMap(body);
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(converted.size(), 2);
    EXPECT_EQ(converted[0].second, QStringLiteral("{amount: 5, rate: 9.0, paid: false, items: [{q: 1}, true, null]}"));
    EXPECT_EQ(converted[1].second, QString());
}

TEST_F(ApiClientTest, GetReplacesTheQueryAndPutAddsNoCompany)
{
    SessionManager::setCompanyId(QStringLiteral("C1"));
    // The given fields replace x=1 from the path and are not added to it. The value holds a space
    // and an ampersand, so it comes back whole only if the client encodes it: a bare & would end
    // the field after "C 1".
    auto got = echoed(wait(api->get(QStringLiteral("/test/echo?x=1"), FormFields{{"company_id", "C 1&2"}})));
    EXPECT_EQ(got["query"], "company_id=C 1&2");
    // C1 is stored, yet put() sends the body as given; post() would add the company. del() sends
    // no body.
    auto put = echoed(wait(api->put(QStringLiteral("/test/echo"), ordered_json{{"a", 1}})));
    EXPECT_EQ(put["body"], R"({"a":1})");
    auto deleted = echoed(wait(api->del(QStringLiteral("/test/echo"))));
    EXPECT_EQ(deleted["body"], "");
}

TEST_F(ApiClientTest, AnHttpErrorIsReturnedNotThrown)
{
    server->addRoute("POST", QStringLiteral("/test/fail"),
                     [](const ServerRequest&) { return ServerReply::failure(500, QStringLiteral("boom"), ordered_json{{"x", "y"}}); },
                     false);
    const HttpResponse r = wait(api->post(QStringLiteral("/test/fail")));
    // The status and the server's own envelope both reach the caller, so an HTTP error is handled
    // by reading the response and not by catching.
    EXPECT_EQ(r.statusCode, 500);
    EXPECT_TRUE(r.hasAnswer());
    const ApiResponse envelope = ApiResponse::fromBody(r.body);
    EXPECT_FALSE(envelope.status);
    EXPECT_EQ(envelope.message, QStringLiteral("boom"));
}

TEST_F(ApiClientTest, ARouteThatNeverAnswersEndsAsATimedOutFailure)
{
    QTcpServer silent;  // accepts connections and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    ApiClient client(QStringLiteral("http://127.0.0.1:%1/api").arg(silent.serverPort()));
    // Short, so that the three waits below end quickly.
    client.setTimeout(std::chrono::milliseconds(300));

    QElapsedTimer timer;
    timer.start();
    const HttpResponse post = wait(client.post(QStringLiteral("/auth/login"), ordered_json{{"phone_no", "9876543210"}}));
    // Far above the 300 ms limit to allow for a slow machine, but still proof that the wait ends.
    EXPECT_LT(timer.elapsed(), 5000);
    // Status 0 means that no HTTP answer came. The body is still an envelope, made by the client,
    // so callers parse it as they do a server's failure.
    EXPECT_EQ(post.statusCode, 0);
    EXPECT_TRUE(post.timedOut);
    const ApiResponse envelope = ApiResponse::fromBody(post.body);
    EXPECT_FALSE(envelope.status);
    EXPECT_EQ(envelope.message, QStringLiteral("The server did not answer in time. Please try again."));

    const HttpResponse get = wait(client.get(QStringLiteral("/sync")));
    EXPECT_TRUE(get.timedOut);
    const HttpResponse multipart = wait(client.postMultipart(QStringLiteral("/x"), {{QStringLiteral("a"), QStringLiteral("b")}}, {}));
    EXPECT_TRUE(multipart.timedOut);
}

TEST_F(ApiClientTest, AClosedPortEndsAsAFailureInTheUsersLanguage)
{
    // Listening and closing again yields a port number that was free a moment ago, so connecting
    // to it is refused at once. That is why the result is a transport error and not a timeout.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    // The failure message is made on this side, so its language follows the stored locale.
    SessionManager::saveLocale(QStringLiteral("hi"));
    ApiClient client(QStringLiteral("http://127.0.0.1:%1/api").arg(port));
    const HttpResponse r = wait(client.post(QStringLiteral("/auth/login")));
    EXPECT_EQ(r.statusCode, 0);
    EXPECT_FALSE(r.timedOut);
    EXPECT_FALSE(r.transportError.isEmpty());
    EXPECT_EQ(ApiResponse::fromBody(r.body).message, QStringLiteral("सर्वर से संपर्क नहीं हो सका। अपना इंटरनेट कनेक्शन जाँचें।"));
}

TEST_F(ApiClientTest, FailureBodiesReachTheLogWithoutSecrets)
{
    server->addRoute("POST", QStringLiteral("/test/leak"),
                     [](const ServerRequest&) {
                         return ServerReply{401, ordered_json{{"status", false}, {"message", "expired"},
                                                              {"data", {{"access_token", "SECRET-TOKEN"}, {"otp", "123456"}}}}};
                     },
                     false);
    auto logger = std::make_unique<CapturingLogger>();
    // setLoggerForTests() takes the ownership; this pointer is kept to read the lines afterwards.
    CapturingLogger* captured = logger.get();
    setLoggerForTests(std::move(logger));
    wait(api->post(QStringLiteral("/test/leak")));
    // Joined into a copy before the next call replaces the logger, after which `captured` must not
    // be used.
    const QString all = captured->lines.join(QLatin1Char('\n'));
    setLoggerForTests(std::make_unique<CapturingLogger>());
    // The path, the status and the server's message stay in the log; the values of access_token
    // and otp must not.
    EXPECT_TRUE(all.contains(QStringLiteral("[ApiClient] Post request to /api/test/leak failed with status code 401: expired"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("expired")));
    EXPECT_FALSE(all.contains(QStringLiteral("SECRET-TOKEN")));
    EXPECT_FALSE(all.contains(QStringLiteral("123456")));
}

TEST_F(ApiClientTest, TheRootComesFromTheSettings)
{
    qputenv("ORVANE_API_BASE_URL", "http://127.0.0.1:1/api/");
    // The trailing slash of the setting is dropped, so ".../api/" reads as ".../api" and a route
    // can be appended with its own slash.
    EXPECT_EQ(ApiClient().baseUrl(), QStringLiteral("http://127.0.0.1:1/api"));
    // The variable belongs to the whole process and would otherwise reach the checks below and
    // later tests.
    qunsetenv("ORVANE_API_BASE_URL");
    EnvFile::setValues({{QStringLiteral("API_BASE_URL"), QStringLiteral("https://example.test/api")}});
    EXPECT_EQ(ApiClient().baseUrl(), QStringLiteral("https://example.test/api"));
    EnvFile::setValues({});
    // With neither setting present a built-in root remains, and it has to be https.
    EXPECT_TRUE(ApiClient().baseUrl().startsWith(QStringLiteral("https://")));
}
