/*
 * Checks sign-up, sign-in, account deletion and staff devices by running the real cubits and
 * repositories against a test server and a local database. Most tests first put an account on the
 * server with registerBusiness(), then ask for a code and hand it back, since a number the server
 * does not know is refused. The code is read from the server object, and wait() finishes each
 * coroutine before the state is looked at. Results are judged by the cubit's state, the
 * SessionManager values and the row counts of local tables, so a refused step must also leave the
 * session and the tables as they were.
 */
#include "auth_test_fixture.h"

#include "cubit/auth/auth_cubit.h"
#include "cubit/registration/registration_cubit.h"
#include "db/database_maintenance.h"
#include "repositories/business_category_repository.h"
#include "repositories/company_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/user_repository.h"
#include "platform/connectivity.h"
#include "services/staff_permission_service.h"

#include <QTcpServer>

namespace {

const QString kPhone = QStringLiteral("9876543210");

// GoogleTest builds a new fixture for each test, so the counter below starts at zero every time,
// while the SessionManager and NetworkHelper values are reached through static calls and do not
// belong to the fixture object.
class SignInTest : public AuthTest {
protected:
    void SetUp() override
    {
        AuthTest::SetUp();
        // The connectivity answer is forced to "online" so that results do not depend on the
        // network of the machine running the tests.
        NetworkHelper::setOverrideForTests(true);
    }
    void TearDown() override
    {
        // The override is static and outlives the fixture. Without this reset, a test that
        // switched it to false would leave later suites in the same process offline.
        NetworkHelper::setOverrideForTests(std::nullopt);
        AuthTest::TearDown();
    }

    // release() gives up the container result's ownership, so the returned pointer alone destroys
    // the cubit.
    RegistrationCubitPtr newRegistration() { return RegistrationCubitPtr(getIt().create<RegistrationCubit>().release()); }
    AuthCubitPtr newAuth(bool confirmWipe = false)
    {
        AuthCubitPtr cubit(getIt().create<AuthCubit>().release());
        // The answer to the wipe question is fixed when the cubit is made, and by default it is a
        // refusal. The captures live in the lambda object, not in the coroutine's frame, and one
        // of them is the fixture itself, so the cubit must not outlive the test.
        cubit->setConfirmWipe([this, confirmWipe]() -> QCoro::Task<bool> {
            ++wipeQuestions;
            co_return confirmWipe;
        });
        return cubit;
    }

    // Creates the account on the server only; no local row is written and nobody is signed in. An
    // ASSERT that fails here leaves this helper, not the calling test, which then goes on with its
    // next line.
    void registerBusiness(const QString& phone = kPhone, const QString& email = QStringLiteral("asha@example.in"))
    {
        auto cubit = newRegistration();
        wait(cubit->register_(QStringLiteral("bc-retail"), QStringLiteral("Asha Patel"), email, phone, QStringLiteral("Asha Stores"),
                              QStringLiteral("27ABCDE1234F1Z5"), QStringLiteral("MG Road, Pune")));
        ASSERT_TRUE(std::holds_alternative<RegistrationSentOTP>(cubit->state()));
    }

    // Runs both steps of an ordinary sign-in for a number that is already registered. The cubit
    // refuses any wipe question, so this helper fails if the request would first have to remove
    // another user's data.
    void signIn(const QString& phone = kPhone)
    {
        auto auth = newAuth();
        wait(auth->loginRequest(phone));
        ASSERT_TRUE(std::holds_alternative<AuthOtpSent>(auth->state()));
        // Read after loginRequest(), because registration has already sent a code to the same
        // number and the newest one is wanted.
        const QString code = server->lastOtp(phone).value();
        wait(auth->loginWithMobile(phone, code, false));
        ASSERT_TRUE(std::holds_alternative<AuthSuccess>(auth->state()));
    }

    // Shared by all cubits that newAuth() makes within one test, so it counts questions across
    // them.
    int wipeQuestions = 0;
};

} // namespace

TEST_F(SignInTest, RegistrationSendsTheFourRecordsAndStoresNothingLocally)
{
    auto cubit = newRegistration();
    std::vector<int> kinds;
    // Connected before register_() is called, so that the first state change is recorded too.
    QObject::connect(cubit.get(), &CubitBase::changed, [&] { kinds.push_back(int(cubit->state().index())); });
    wait(cubit->register_(std::nullopt, QStringLiteral("Asha Patel"), QString(), kPhone, QStringLiteral("Asha Stores"), QString(), QString()));
    ASSERT_TRUE(std::holds_alternative<RegistrationSentOTP>(cubit->state()));
    EXPECT_EQ(std::get<RegistrationSentOTP>(cubit->state()).mobile, kPhone);
    // The numbers are positions in the state variant: two changes, the last being
    // RegistrationSentOTP at index 2. Adding an alternative ahead of it or reordering them changes
    // these values.
    EXPECT_EQ(kinds, (std::vector<int>{1, 2}));
    EXPECT_TRUE(server->lastOtp(kPhone).has_value());
    EXPECT_EQ(count(QStringLiteral("users")), 0);
    EXPECT_EQ(count(QStringLiteral("companies")), 0);

    const auto requests = server->requests();
    // last() must not be called on an empty list, hence the fatal check.
    ASSERT_FALSE(requests.isEmpty());
    const auto body = nlohmann::ordered_json::parse(requests.last().body.toStdString());
    EXPECT_EQ(body["user"]["user_type"], "admin");
    // Empty input is not treated alike: an empty email is sent as an empty string, while a missing
    // category and an empty GSTIN are sent as JSON null.
    EXPECT_EQ(body["user"]["email"], "");
    EXPECT_TRUE(body["user"]["business_category_id"].is_null());
    EXPECT_TRUE(body["company"]["gstin"].is_null());
    EXPECT_EQ(body["company"]["business_name"], "Asha Stores");
    EXPECT_EQ(body["account"]["name"], "Cash");
    EXPECT_EQ(body["account"]["type"], 2);
    // The records refer to each other by ids made before sending, so the warehouse must carry the
    // id of the company in the same body.
    EXPECT_EQ(body["warehouse"]["company_id"], body["company"]["id"]);
    EXPECT_NE(body["warehouse"]["id"], body["account"]["id"]);
}

TEST_F(SignInTest, RegistrationRefusalsNameTheTakenField)
{
    registerBusiness();
    struct Case {
        QString phone;
        QString email;
        QString expected;
    };
    // In the first case both phone and email are taken, and the email is the one reported. The
    // second changes only the email, which leaves the phone as the reason.
    const Case cases[] = {
        {kPhone, QStringLiteral("asha@example.in"), QStringLiteral("Email already exists.")},
        {kPhone, QStringLiteral("new@example.in"), QStringLiteral("Phone number already exists.")},
    };
    for (const Case& c : cases) {
        auto cubit = newRegistration();
        wait(cubit->register_(std::nullopt, QStringLiteral("B"), c.email, c.phone, QStringLiteral("B Co"), QString(), QString()));
        ASSERT_TRUE(std::holds_alternative<RegistrationFailure>(cubit->state()));
        EXPECT_EQ(std::get<RegistrationFailure>(cubit->state()).message, c.expected);
    }
    NetworkHelper::setOverrideForTests(false);
    // Uses a number that is not registered, so the failure cannot come from a duplicate.
    auto offline = newRegistration();
    wait(offline->register_(std::nullopt, QStringLiteral("B"), QString(), QStringLiteral("9000000000"), QStringLiteral("B Co"), QString(), QString()));
    EXPECT_EQ(std::get<RegistrationFailure>(offline->state()).message, QStringLiteral("No internet connection"));
}

TEST_F(SignInTest, SignInStoresTheSessionUserCompanyAndWarehouse)
{
    registerBusiness();
    signIn();
    EXPECT_TRUE(SessionManager::isLogin());
    const QString companyId = SessionManager::getCompanyId().value();
    const QString userId = SessionManager::getUserId().value();
    EXPECT_EQ(SessionManager::getCompanyName(), QStringLiteral("Asha Stores"));
    EXPECT_EQ(SessionManager::getBusinessCategoryId(), QStringLiteral("bc-retail"));
    // The company is kept in the session as JSON text, without its three timestamp keys.
    const auto info = nlohmann::ordered_json::parse(SessionManager::getCompanyInfo().value().toStdString());
    EXPECT_FALSE(info.contains("created_at"));
    EXPECT_FALSE(info.contains("updated_at"));
    EXPECT_FALSE(info.contains("deleted_at"));
    EXPECT_EQ(info["id"], companyId.toStdString());

    const auto user = getIt().get<UserRepository>()->getUserById(userId);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->phone, kPhone);
    EXPECT_EQ(user->companyId, companyId);
    const auto company = getIt().get<CompanyRepository>()->getCompanyById(companyId);
    ASSERT_TRUE(company);
    EXPECT_EQ(company->businessCategoryId, QStringLiteral("bc-retail"));
    EXPECT_EQ(count(QStringLiteral("warehouses")), 1);
    // The database held no other user's data, so there was nothing to ask about.
    EXPECT_EQ(wipeQuestions, 0);

    // The token works for the routes that need one.
    const auto me = server->requests();
    (void)me;
    auto permissions = getIt().get<StaffPermissionService>();
    // Has to finish before isOwner() is asked. The registered user was sent with user_type "admin"
    // and counts as the owner.
    wait(permissions->initialize());
    EXPECT_TRUE(permissions->isOwner());
}

TEST_F(SignInTest, ANonDairyCompanyLeavesTheDairyPdfTheme)
{
    registerBusiness();
    // Set before signing in, so that the change to theme1 can only come from the sign-in of this
    // "bc-retail" company.
    SessionManager::setRegularPdfTheme(QStringLiteral("theme3"));
    signIn();
    EXPECT_EQ(SessionManager::getRegularPdfTheme(), QStringLiteral("theme1"));
}

TEST_F(SignInTest, DairyIsTheCategoryNamedDairyProducts)
{
    auto categories = getIt().get<BusinessCategoryRepository>();
    categories->insertBusinessCategory({QStringLiteral("bc-d"), QStringLiteral("Milk & Dairy Products"), {}, false});
    categories->insertBusinessCategory({QStringLiteral("bc-x"), QStringLiteral("Dairy"), {}, false});
    CompanyModel c;
    c.id = QStringLiteral("c1");
    c.businessName = QStringLiteral("Gokul");
    c.businessCategoryId = QStringLiteral("bc-d");
    auto companies = getIt().get<CompanyRepository>();
    companies->insertCompany(c);
    // The result pairs the yes/no answer with the category name it was based on, here taken from
    // the company's own category.
    EXPECT_EQ(companies->isDairyIndustry(QStringLiteral("c1")), std::make_pair(true, std::optional<QString>(QStringLiteral("Milk & Dairy Products"))));
    c.id = QStringLiteral("c2");
    // With no category of its own, the company falls back to the one in the session. That is
    // "bc-x", named just "Dairy", which is not enough to count: the answer is false, with the name
    // still returned.
    c.businessCategoryId = QString();
    companies->insertCompany(c);
    SessionManager::setBusinessCategoryId(QStringLiteral("bc-x"));
    EXPECT_EQ(companies->isDairyIndustry(QStringLiteral("c2")), std::make_pair(false, std::optional<QString>(QStringLiteral("Dairy"))));
    // A company id without a row takes the session's category as well.
    EXPECT_EQ(companies->isDairyIndustry(QStringLiteral("none")).second, QStringLiteral("Dairy"));
}

TEST_F(SignInTest, AWrongCodeIsRefusedWithTheServersMessageAndStoresNothing)
{
    registerBusiness();
    auto auth = newAuth();
    wait(auth->loginRequest(kPhone));
    const QString code = server->lastOtp(kPhone).value();
    // Guarantees a code that differs from the real one: if the server happened to send 000000,
    // 111111 is tried instead.
    const QString wrong = code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    wait(auth->loginWithMobile(kPhone, wrong, false));
    ASSERT_TRUE(std::holds_alternative<AuthFailure>(auth->state()));
    EXPECT_EQ(std::get<AuthFailure>(auth->state()).message, QStringLiteral("Invalid OTP. Please check the code and try again."));
    EXPECT_FALSE(SessionManager::isLogin());
    EXPECT_EQ(count(QStringLiteral("users")), 0);
    EXPECT_EQ(count(QStringLiteral("companies")), 0);
}

TEST_F(SignInTest, AnUnknownNumberGetsTheServersMessage)
{
    // Nothing is registered beforehand, so the refusal already comes at the request for a code.
    auto auth = newAuth();
    wait(auth->loginRequest(QStringLiteral("9111111111")));
    ASSERT_TRUE(std::holds_alternative<AuthFailure>(auth->state()));
    EXPECT_EQ(std::get<AuthFailure>(auth->state()).message, QStringLiteral("This mobile number is not registered. Please sign up first."));
}

TEST_F(SignInTest, AServerThatIsDownGivesAClearMessageAndStoresNothing)
{
    registerBusiness();
    auto auth = newAuth();
    wait(auth->loginRequest(kPhone));
    // Must be read before the server is destroyed, as the pointer is empty afterwards.
    const QString code = server->lastOtp(kPhone).value();
    server.reset(); // nobody listens on the port any more
    wait(auth->loginWithMobile(kPhone, code, false));
    ASSERT_TRUE(std::holds_alternative<AuthFailure>(auth->state()));
    // Only the presence of a text is checked, not its wording.
    EXPECT_FALSE(std::get<AuthFailure>(auth->state()).message.isEmpty());
    EXPECT_FALSE(SessionManager::isLogin());
    EXPECT_EQ(count(QStringLiteral("users")), 0);

    // A second cubit shows that the first step, asking for a code, also ends in a failure with a
    // text.
    auto again = newAuth();
    wait(again->loginRequest(kPhone));
    ASSERT_TRUE(std::holds_alternative<AuthFailure>(again->state()));
    EXPECT_FALSE(std::get<AuthFailure>(again->state()).message.isEmpty());
}

TEST_F(SignInTest, TheForgottenPasscodeRoadStoresNothing)
{
    registerBusiness();
    auto auth = newAuth();
    wait(auth->loginRequest(kPhone));
    // The last argument is what sets this apart from signIn(): with true, a correct code ends in
    // AuthPasscodeVerified and neither the session nor the users table is filled.
    wait(auth->loginWithMobile(kPhone, server->lastOtp(kPhone).value(), true));
    EXPECT_TRUE(std::holds_alternative<AuthPasscodeVerified>(auth->state()));
    EXPECT_FALSE(SessionManager::isLogin());
    EXPECT_EQ(count(QStringLiteral("users")), 0);
}

TEST_F(SignInTest, AnotherNumbersDataIsWipedOnlyAfterConfirmation)
{
    registerBusiness(QStringLiteral("9000000001"), QStringLiteral("first@example.in"));
    signIn(QStringLiteral("9000000001"));
    // The row's user and company match nobody who signed in, so its removal further down shows
    // that the wipe does not pick rows by owner.
    database->customStatement(QStringLiteral("INSERT INTO local_activity_logs (id, company_id, user_id, entity_type, entity_id, action,"
                                             " device_id, performed_at, created_at) VALUES ('a1', 'c', 'someone', 'party', 'p', 'create', 'd', 1, 1)"),
                              {}, {QStringLiteral("local_activity_logs")});
    registerBusiness(QStringLiteral("9000000002"), QStringLiteral("second@example.in"));

    auto refusing = newAuth(false);
    // Empties the request log, so that the check below covers the refused attempt alone and proves
    // the question comes before any contact with the server.
    server->clearRequests();
    wait(refusing->loginRequest(QStringLiteral("9000000002")));
    EXPECT_EQ(wipeQuestions, 1);
    EXPECT_TRUE(std::holds_alternative<AuthInitial>(refusing->state()));
    EXPECT_TRUE(server->requests().isEmpty());
    // The first user's row is still there after the refusal.
    EXPECT_EQ(count(QStringLiteral("users")), 1);

    auto confirming = newAuth(true);
    wait(confirming->loginRequest(QStringLiteral("9000000002")));
    EXPECT_TRUE(std::holds_alternative<AuthOtpSent>(confirming->state()));
    // The data is gone as soon as the code has been sent; the wipe does not wait for the code to
    // be entered.
    EXPECT_EQ(count(QStringLiteral("users")), 0);
    EXPECT_EQ(count(QStringLiteral("companies")), 0);
    EXPECT_EQ(count(QStringLiteral("local_activity_logs")), 0);
}

TEST_F(SignInTest, AnEarlierUsersActivityIsClearedWhenANewUserSignsIn)
{
    registerBusiness();
    // Written before anyone has signed in. signIn() answers a wipe question with a refusal and
    // would then fail, so the row is removed by the sign-in itself and not by a confirmed wipe.
    database->customStatement(QStringLiteral("INSERT INTO local_activity_logs (id, company_id, user_id, entity_type, entity_id, action,"
                                             " device_id, performed_at, created_at) VALUES ('a1', 'c', 'earlier-user', 'party', 'p', 'create', 'd', 1, 1)"),
                              {}, {QStringLiteral("local_activity_logs")});
    signIn();
    EXPECT_EQ(count(QStringLiteral("local_activity_logs")), 0);
    EXPECT_EQ(count(QStringLiteral("users")), 1);
}

TEST_F(SignInTest, AccountDeletionWipesOnlyWhenTheServerSaysSo)
{
    registerBusiness();
    signIn();
    // Replaces the server's answer with a refusal. The cubit must pass on its message and keep
    // both the session and the rows.
    server->addRoute("POST", QStringLiteral("/user/delete"), [](const testserver::ServerRequest&) {
        testserver::ServerReply reply;
        reply.body = {{"status", false}, {"message", "Deletion is not possible now."}};
        return reply;
    });
    auto refused = newAuth();
    wait(refused->deleteAccountAPI());
    ASSERT_TRUE(std::holds_alternative<AuthFailure>(refused->state()));
    EXPECT_EQ(std::get<AuthFailure>(refused->state()).message, QStringLiteral("Deletion is not possible now."));
    EXPECT_TRUE(SessionManager::isLogin());
    EXPECT_EQ(count(QStringLiteral("users")), 1);
}

TEST_F(SignInTest, AnAcceptedAccountDeletionClearsTheSessionAndTheData)
{
    registerBusiness();
    signIn();
    auto auth = newAuth();
    // No route is added here, so the test server's own handling accepts the deletion.
    wait(auth->deleteAccountAPI());
    EXPECT_TRUE(std::holds_alternative<AuthAccountDeleted>(auth->state()));
    EXPECT_FALSE(SessionManager::isLogin());
    EXPECT_EQ(count(QStringLiteral("users")), 0);
    EXPECT_EQ(count(QStringLiteral("companies")), 0);
}

TEST_F(SignInTest, ARegisteredSessionRemovesAStaffDeviceOfItsOwnCompanyOnly)
{
    registerBusiness();
    signIn();
    const QString companyId = SessionManager::getCompanyId().value();
    const QString userId = SessionManager::getUserId().value();
    // The staff record points to the signed-in user, whose sign-in is the one device listed for
    // it.
    testserver::ServerStore::Record staff;
    staff.type = QStringLiteral("staff");
    staff.id = QStringLiteral("st-1");
    staff.companyId = companyId;
    staff.data = {{"id", "st-1"}, {"name", "Asha Patel"}, {"user_id", userId.toStdString()}};
    server->store().putRecord(staff);
    // A copy that differs in record id and company but keeps the same user, so the refusal below
    // rests on the company and not on the user.
    testserver::ServerStore::Record foreign = staff;
    foreign.id = QStringLiteral("st-2");
    foreign.companyId = QStringLiteral("another-company");
    server->store().putRecord(foreign);

    auto repo = getIt().get<StaffRepository>();
    const StaffDeviceResponse devices = wait(repo->getStaffDevices(QStringLiteral("st-1")));
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(devices.devices.size(), 1);
    EXPECT_EQ(devices.devices.front().deviceTypeName, QStringLiteral("desktop"));
    EXPECT_THROW(wait(repo->getStaffDevices(QStringLiteral("st-2"))), StaffDeviceError);
    // A device id that the staff member does not have is reported as an error, not silently
    // ignored.
    EXPECT_THROW(wait(repo->removeStaffDevice(QStringLiteral("st-1"), QStringLiteral("nope"))), StaffDeviceError);
    wait(repo->removeStaffDevice(QStringLiteral("st-1"), devices.devices.front().deviceId));
    // This very device was removed: its sign-in is gone with it.
    EXPECT_THROW(wait(repo->getStaffDevices(QStringLiteral("st-1"))), StaffDeviceError);
}

// Only the server's envelope with `status` true means a code is on its way: any other answer to
// "/auth/login" or "/auth/resend-otp", even with HTTP 200, keeps the user on the number and says
// why, so nobody waits for a code that was never sent.
TEST_F(SignInTest, OnlyAnEnvelopeWithStatusTrueCountsAsCodeSent)
{
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        bool sent;
        QString message; // of the failure; empty: the program's own text (a message beside no clear
                         // refusal is not shown as the reason)
    };
    // The server's message becomes the reason in two cases: `status` is the boolean false, or the
    // HTTP status is an error, as with "Queued." and 500. The text "true" is neither a success nor
    // a clear refusal, so it gives the fallback.
    const std::vector<Case> cases = {
        {"the envelope", 200, R"({"status":true,"message":"OTP sent successfully."})", true, {}},
        {"an HTML page", 200, "<html><body>Service temporarily unavailable</body></html>", false, {}},
        {"an empty body", 200, "", false, {}},
        {"truncated JSON", 200, R"({"status":true,"message":"OTP se)", false, {}},
        {"status false", 200, R"({"status":false,"message":"SMS gateway is down."})", false, QStringLiteral("SMS gateway is down.")},
        {"no status", 200, R"({"message":"OTP sent successfully."})", false, {}},
        {"status as text", 200, R"({"status":"true","message":"OTP sent successfully."})", false, {}},
        {"a list", 200, R"([{"status":true}])", false, {}},
        {"status true with HTTP 500", 500, R"({"status":true,"message":"Queued."})", false, QStringLiteral("Queued.")},
    };
    const QString fallback = QStringLiteral("Failed to send OTP.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each of the nine answers is tried on both routes, which makes 18 rounds.
        for (const QString& route : {QStringLiteral("/auth/login"), QStringLiteral("/auth/resend-otp")}) {
            SCOPED_TRACE(route.toStdString());
            // The handler stays with the server after this round ends, so it holds its own copy of
            // the case.
            server->addRoute("POST", route, [c](const testserver::ServerRequest&) {
                testserver::ServerReply reply;
                reply.status = c.status;
                // Sent as raw bytes because several of these bodies are not valid JSON.
                reply.rawBody = c.body;
                return reply;
            }, false);
            // A new cubit each round, so that a state left by an earlier answer cannot pass the
            // check.
            auto auth = newAuth();
            if (route == QLatin1String("/auth/login"))
                wait(auth->loginRequest(kPhone));
            else
                wait(auth->resendOtp(kPhone));
            if (c.sent) {
                EXPECT_TRUE(std::holds_alternative<AuthOtpSent>(auth->state()));
                continue;
            }
            // Points into the cubit's state, so it is valid only while `auth` lives and its state
            // does not change.
            const auto* failure = std::get_if<AuthFailure>(&auth->state());
            // Not fatal, so that the remaining cases still run; the `if` below guards the null
            // pointer instead.
            EXPECT_TRUE(failure) << "no failure published";
            if (failure)
                EXPECT_EQ(failure->message, c.message.isEmpty() ? fallback : c.message);
        }
    }
}
