#include "api_test_fixture.h"

#include "api/api_endpoints.h"
#include "api/auth_repository.h"
#include "models/auth/user_model.h"
#include "platform/device_info_service.h"

#include <QTcpServer>
#include <QTest>
#include <QUuid>

using nlohmann::ordered_json;

namespace {

const QString kPhone = QStringLiteral("9876543210");

QString newId()
{
    // Without the braces that QUuid adds by default, so the id is the plain hyphenated form.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A registration body as the registration page builds it.
ordered_json registrationBody(const QString& phone, const QString& email)
{
    // One id for all four records: the user, warehouse and account refer to the company by it, so
    // it is made once and the others are made in place.
    const std::string company = newId().toStdString();
    ordered_json body = ordered_json::object();
    body["user"] = {{"id", newId().toStdString()}, {"user_type", "admin"}, {"name", "Asha Patel"}, {"email", email.toStdString()},
                    {"phone", phone.toStdString()}, {"company_id", company}, {"company_name", nullptr},
                    {"business_category_id", nullptr}, {"is_synced", false}};
    body["company"] = {{"id", company}, {"name", "Asha Patel"}, {"business_name", "Asha Stores"}, {"gstin", nullptr},
                       {"location", nullptr}, {"state_id", nullptr}, {"phone_no", phone.toStdString()},
                       {"email", email.toStdString()}, {"logo", nullptr}, {"business_category_id", nullptr},
                       {"is_default", true}, {"parent_company_id", nullptr}, {"is_synced", false},
                       {"created_at", nullptr}, {"updated_at", nullptr}, {"deleted_at", nullptr}};
    body["warehouse"] = {{"id", newId().toStdString()}, {"company_id", company}, {"name", "Asha Stores"}, {"type", 1},
                         {"phone_no", phone.toStdString()}, {"email_id", email.toStdString()}, {"address", nullptr},
                         {"is_default", true}, {"is_synced", true}, {"version", 1}, {"has_conflict", false},
                         {"created_at", "2026-01-05T10:00:00.000"}, {"updated_at", "2026-01-05T10:00:00.000"},
                         {"deleted_at", nullptr}};
    body["account"] = {{"id", newId().toStdString()}, {"company_id", company}, {"type", 2}, {"name", "Cash"},
                       {"opening_balance", 0}, {"initial_balance_date", "2026-01-05T10:00:00.000"}, {"current_balance", 0},
                       {"details", nullptr}, {"is_default", true}, {"version", 1}, {"has_conflict", false},
                       {"is_synced", false}, {"created_at", "2026-01-05T10:00:00.000"},
                       {"updated_at", "2026-01-05T10:00:00.000"}, {"deleted_at", nullptr}};
    return body;
}

class AuthFlowTest : public ApiTest {
protected:
    void SetUp() override
    {
        // The base makes `api`, which the repository below takes, so it has to run first.
        ApiTest::SetUp();
        deviceInfo = std::make_shared<DeviceInfoService>();
        auth = std::make_unique<AuthRepository>(api, deviceInfo);
    }

    // Returns the body that was sent, not the answer, so a test can compare the ids it chose with
    // those the server gives back later. It uses EXPECT because ASSERT needs a void function, so a
    // failed registration shows here and the test goes on.
    ordered_json registerAndReadCompany(const QString& phone, const QString& email = QStringLiteral("asha@example.in"))
    {
        const ordered_json body = registrationBody(phone, email);
        const HttpResponse r = wait(auth->registerBusiness(body));
        EXPECT_EQ(r.statusCode, 200) << r.body.toStdString();
        EXPECT_TRUE(ApiResponse::fromBody(r.body).status);
        return body;
    }

    // Kept beside the repository so that a test can compare the device id with the one the server
    // received.
    std::shared_ptr<DeviceInfoService> deviceInfo;
    std::unique_ptr<AuthRepository> auth;
};

} // namespace

TEST_F(AuthFlowTest, RegisterThenSignInWithTheCodeAndStoreTheSession)
{
    const ordered_json registration = registerAndReadCompany(kPhone);
    // Registration alone already produces a code, before sendOtp() is called.
    ASSERT_TRUE(server->lastOtp(kPhone).has_value());

    const HttpResponse sent = wait(auth->sendOtp(kPhone));
    EXPECT_EQ(sent.statusCode, 200);
    EXPECT_EQ(sent.jsonObject()["message"], "OTP sent successfully.");
    // Read after sendOtp(), so it is the code of that request.
    const QString code = *server->lastOtp(kPhone);
    EXPECT_EQ(code.size(), 6);

    const ApiResponse envelope = wait(auth->loginRequest(kPhone, code));
    // Fatal, because the data read below exists only after a successful sign-in.
    ASSERT_TRUE(envelope.status) << envelope.message.value_or(QString()).toStdString();
    const ordered_json& data = envelope.data;
    ASSERT_TRUE(data["access_token"].is_string());
    EXPECT_EQ(data["company"]["id"], registration["company"]["id"]);
    EXPECT_EQ(data["company"]["business_name"], "Asha Stores");
    // The registration sent null here; the server filled in the time, in UTC as the Z shows.
    EXPECT_TRUE(data["company"]["created_at"].get<std::string>().ends_with("Z"));
    // The registration calls this field `phone`, but the answer calls it `phone_no`.
    EXPECT_EQ(data["user"]["phone_no"], kPhone.toStdString());
    EXPECT_EQ(data["warehouse"]["id"], registration["warehouse"]["id"]);
    // The registration had a null category, and the answer leaves the key out where it could have
    // sent null.
    EXPECT_FALSE(data.contains("business_category"));

    // The server got this device's identity with the code.
    const auto validate = server->requests().last();
    const ordered_json sentBody = ordered_json::parse(validate.body.toStdString());
    EXPECT_EQ(sentBody["device_id"], deviceInfo->getDeviceId().toStdString());
    EXPECT_EQ(sentBody["device_type"], "desktop");
    EXPECT_EQ(sentBody["device_info"]["platform"], "linux");
    // ordered_json keeps the members in the order they were sent, so this pins the order as well
    // as the set of keys: the device fields first, then the phone number and the code.
    std::vector<std::string> keys;
    for (const auto& [k, v] : sentBody.items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"device_id", "device_fingerprint", "device_type", "device_name", "device_info",
                                              "phone_no", "otp"}));

    // The user object reads as the sign-in reads it (phone copied from phone_no).
    ordered_json user = data["user"];
    user["phone"] = user["phone_no"];
    EXPECT_EQ(UserModel::fromMap(user).phone, kPhone);

    // The client reads this static store, so `auth` and `api` pick up the token without being
    // rebuilt.
    SessionManager::saveSession(QString::fromStdString(data["access_token"]), QString::fromStdString(data["company"]["id"]),
                                QString::fromStdString(data["user"]["id"]), QStringLiteral("Asha Stores"));
    EXPECT_TRUE(SessionManager::isLogin());

    // The stored token opens the routes that need one, and the company goes with the request.
    const HttpResponse deleted = wait(auth->deleteAccount());
    EXPECT_EQ(deleted.statusCode, 200) << deleted.body.toStdString();
    EXPECT_TRUE(ApiResponse::fromBody(deleted.body).status);
    const auto deleteRequest = server->requests().last();
    EXPECT_EQ(deleteRequest.headers.value("authorization"), "Bearer " + SessionManager::getToken()->toUtf8());
    // deleteAccount() is called without a company, so the id in the body comes from the session
    // saved above.
    EXPECT_EQ(ordered_json::parse(deleteRequest.body.toStdString())["company_id"], registration["company"]["id"]);

    // The account is gone: its number is unknown and its token no longer works.
    EXPECT_EQ(wait(auth->sendOtp(kPhone)).statusCode, 404);
    EXPECT_EQ(wait(auth->deleteAccount()).statusCode, 401);
}

TEST_F(AuthFlowTest, AWrongCodeIsRefusedWithTheServersMessage)
{
    registerAndReadCompany(kPhone);
    const QString code = *server->lastOtp(kPhone);
    // The code could happen to be 000000; then 111111 is used, so the wrong code differs from the
    // right one in each run.
    const QString wrong = code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    const ApiResponse refused = wait(auth->loginRequest(kPhone, wrong));
    EXPECT_FALSE(refused.status);
    EXPECT_EQ(refused.message, QStringLiteral("Invalid OTP. Please check the code and try again."));
    // The right code still works after one wrong try, and only once.
    EXPECT_TRUE(wait(auth->loginRequest(kPhone, code)).status);
    EXPECT_FALSE(wait(auth->loginRequest(kPhone, code)).status);
}

TEST_F(AuthFlowTest, RepeatedWrongCodesLockTheCode)
{
    registerAndReadCompany(kPhone);
    const QString code = *server->lastOtp(kPhone);
    const QString wrong = code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    // Five wrong tries use up the code. The right one, sent as the sixth try, is then refused with
    // the lock message and not accepted late.
    for (int i = 0; i < 5; ++i)
        wait(auth->loginRequest(kPhone, wrong));
    const ApiResponse locked = wait(auth->loginRequest(kPhone, code));
    EXPECT_FALSE(locked.status);
    EXPECT_EQ(locked.message, QStringLiteral("Too many wrong attempts. Please request a new OTP."));
    // A resend ends the lock. The code has to be read again afterwards, as the locked one is no
    // longer of use.
    EXPECT_EQ(wait(auth->resendOtp(kPhone)).statusCode, 200);
    EXPECT_TRUE(wait(auth->loginRequest(kPhone, *server->lastOtp(kPhone))).status);
}

TEST_F(AuthFlowTest, AnExpiredCodeIsRefused)
{
    // Set before registering, because registration makes the code under test.
    server->setOtpLifetime(std::chrono::seconds(0));
    registerAndReadCompany(kPhone);
    // With a lifetime of 0 seconds the code ends at the instant it is made; waiting 5 ms puts the
    // sign-in clearly after that instant, even on a coarse clock.
    QTest::qWait(5);
    const ApiResponse refused = wait(auth->loginRequest(kPhone, *server->lastOtp(kPhone)));
    EXPECT_FALSE(refused.status);
    EXPECT_EQ(refused.message, QStringLiteral("The OTP has expired. Please request a new one."));
}

TEST_F(AuthFlowTest, AnUnknownNumberGetsNoCode)
{
    // Well formed but not registered, which gives 404. The short number at the end gives 422
    // instead: its form is refused before it counts as unknown.
    const HttpResponse r = wait(auth->sendOtp(QStringLiteral("9000000001")));
    EXPECT_EQ(r.statusCode, 404);
    EXPECT_EQ(r.jsonObject()["message"], "This mobile number is not registered. Please sign up first.");
    // The refusal must not leave a code behind for the number.
    EXPECT_FALSE(server->lastOtp(QStringLiteral("9000000001")).has_value());
    EXPECT_EQ(wait(auth->sendOtp(QStringLiteral("12345"))).statusCode, 422);
}

TEST_F(AuthFlowTest, ASecondRegistrationNamesTheTakenFields)
{
    registerAndReadCompany(kPhone, QStringLiteral("asha@example.in"));
    struct Case {
        QString phone;
        QString email;
        bool emailTaken;
        bool phoneTaken;
    };
    // Each row names which fields clash with the first registration. The second differs from the
    // stored address only in case, ASHA@ against asha@, and still counts as taken. The third
    // clashes in both, and both have to be reported in one answer.
    const Case cases[] = {
        {kPhone, QStringLiteral("other@example.in"), false, true},
        {QStringLiteral("9123456780"), QStringLiteral("ASHA@example.in"), true, false},
        {kPhone, QStringLiteral("asha@example.in"), true, true},
    };
    for (const Case& c : cases) {
        // registrationBody() makes new ids on each call, so a clash can come only from the phone
        // or the email.
        const HttpResponse r = wait(auth->registerBusiness(registrationBody(c.phone, c.email)));
        const ApiResponse envelope = ApiResponse::fromBody(r.body);
        EXPECT_EQ(r.statusCode, 422);
        EXPECT_FALSE(envelope.status);
        EXPECT_EQ(envelope.containsErrorKey(QStringLiteral("user.email")), c.emailTaken) << c.email.toStdString();
        EXPECT_EQ(envelope.containsErrorKey(QStringLiteral("user.phone")), c.phoneTaken) << c.phone.toStdString();
    }
}

TEST_F(AuthFlowTest, RoutesOtherThanSignInNeedAToken)
{
    // The unknown route answers 401 as well, not 404: the token is checked before the route is
    // looked up, so a signed-out caller does not learn which routes exist.
    for (const QString& path : {ApiEndpoints::deleteUser, ApiEndpoints::companyDataSync, QStringLiteral("/no/such/route")}) {
        const HttpResponse r = wait(api->post(path));
        EXPECT_EQ(r.statusCode, 401) << path.toStdString();
        EXPECT_EQ(ApiResponse::fromBody(r.body).message, QStringLiteral("Unauthenticated."));
    }
    // A token that the server did not issue gets the same answer as no token.
    SessionManager::saveSession(QStringLiteral("not-a-real-token"), QStringLiteral("C1"), std::nullopt, QStringLiteral("x"));
    EXPECT_EQ(wait(api->post(ApiEndpoints::deleteUser)).statusCode, 401);
}

TEST_F(AuthFlowTest, RecordsSurviveARestartOfTheServer)
{
    registerAndReadCompany(kPhone);
    // Has to be the folder in which the fixture's server keeps its records; with another one the
    // number would be unknown and sendOtp() would give 404.
    const QString dataDir = folders.root() + QStringLiteral("/server");
    // The old server is destroyed before the new one opens the same folder.
    server.reset();
    server = std::make_unique<testserver::TestServer>(dataDir);
    // listen() gives the port, and 0 means it failed.
    ASSERT_NE(server->listen(), 0);
    // The new server may have another port. The repository holds the old client, so both have to
    // be made again.
    api = std::make_shared<ApiClient>(server->baseUrl());
    auth = std::make_unique<AuthRepository>(api, deviceInfo);
    EXPECT_EQ(wait(auth->sendOtp(kPhone)).statusCode, 200);
    EXPECT_TRUE(wait(auth->loginRequest(kPhone, *server->lastOtp(kPhone))).status);
}

TEST_F(AuthFlowTest, AServerThatIsDownGivesAClearFailureAndNothingIsStored)
{
    // Listening and closing yields a port where nothing answers, so the connection is refused at
    // once.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    auto down = std::make_shared<ApiClient>(QStringLiteral("http://127.0.0.1:%1/api").arg(port));
    AuthRepository offline(down, deviceInfo);

    // The code does not matter, as the request does not reach a server. The repository still
    // returns an envelope with a message to show, and does not throw.
    const ApiResponse r = wait(offline.loginRequest(kPhone, QStringLiteral("123456")));
    EXPECT_FALSE(r.status);
    EXPECT_EQ(r.message, QStringLiteral("Could not reach the server. Check your internet connection."));
    const HttpResponse sent = wait(offline.sendOtp(kPhone));
    // hasAnswer() tells this case from a refusal by the server, although jsonObject() can be read
    // in both.
    EXPECT_FALSE(sent.hasAnswer());
    EXPECT_EQ(sent.jsonObject()["message"], "Could not reach the server. Check your internet connection.");
    // A failed sign-in must leave no part of a session behind.
    EXPECT_FALSE(SessionManager::isLogin());
    EXPECT_FALSE(SessionManager::getCompanyId().has_value());
}

TEST_F(AuthFlowTest, TheStandInAnswersMalformedRequestsWithTheirStatus)
{
    registerAndReadCompany(kPhone);
    const ApiResponse signedIn = wait(auth->loginRequest(kPhone, *server->lastOtp(kPhone)));
    ASSERT_TRUE(signedIn.status);
    // The token is needed for the rows below: without one, the unknown route would answer 401 and
    // not 404.
    SessionManager::saveSession(QString::fromStdString(signedIn.data["access_token"]), QStringLiteral(""), std::nullopt,
                                QStringLiteral(""));

    // A bare client, so that requests can be sent which the repository would not build. It uses
    // the same stored session.
    ApiClient raw(server->baseUrl());
    struct Case {
        const char* method;
        QString path;
        int status;
    };
    // A known path with the wrong method gives 405, an unknown path 404, and a known path with
    // missing fields 422.
    const Case cases[] = {
        {"GET", ApiEndpoints::login, 405},
        {"GET", QStringLiteral("/no/such/route"), 404},
        {"POST", ApiEndpoints::validateOtp, 422},  // no phone number
    };
    for (const Case& c : cases) {
        // Anything other than GET is sent as POST, so a row with another method needs a branch
        // here.
        const HttpResponse r = QByteArray(c.method) == "GET" ? wait(raw.get(c.path)) : wait(raw.post(c.path));
        EXPECT_EQ(r.statusCode, c.status) << c.method << " " << c.path.toStdString();
        EXPECT_FALSE(ApiResponse::fromBody(r.body).status);
    }
    // Sent apart from the table, because put() takes a body. The method is refused whatever the
    // body holds.
    const HttpResponse broken = wait(raw.put(ApiEndpoints::login, ordered_json{{"a", 1}}));
    EXPECT_EQ(broken.statusCode, 405);
}
