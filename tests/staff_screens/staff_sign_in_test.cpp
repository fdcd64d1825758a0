/*
 * Drives owner and member through the same API client and test server, so the saved session
 * decides who is acting at each moment. Set-up stores the owner's account and company on the
 * server and keeps the owner's token. Helpers then switch identity: saving a member takes on the
 * owner's session, signing in clears the session, and pulling saves the member's. Because of this,
 * a test must restore the owner's session itself before it asks for anything as the owner. Results
 * are checked in the server's answers and, where an answer would not show them, in its store.
 */
#include "admin_fixture.h"
#include "support/staff_role_stores.h"

#include "api/api_client.h"
#include "cubit/staff/staff_cubit.h"
#include "sync/record_sync_payloads.h"
#include "platform/connectivity.h"
#include "session/session_manager.h"

namespace {

// Passed to the cubit as its connectivity check, so a save never takes an offline path.
QCoro::Task<bool> online() { co_return true; }

using nlohmann::ordered_json;

} // namespace

// A staff member the owner adds on the staff screen signs in with the member's own phone at the
// stand-in, as a "staff" account, and the first pull brings the member's record (naming that
// account), the member's company link and the grants of the member's role.
class StaffSignInTest : public AdminTest {
protected:
    void SetUp() override
    {
        // Must come first: the lines below use the server and the session that the base fixture
        // prepares.
        AdminTest::SetUp();
        const QString now = testserver::ServerStore::nowIso();
        // The owner's account has the type "admin" and a phone of its own, so the owner can also
        // go through the code sign-in, as the second test does.
        server->store().insertUser({kUser, QStringLiteral("9123456780"), QString(), QStringLiteral("Ravi"), QStringLiteral("admin"),
                                    kCompany, QString(), now, now});
        testserver::ServerStore::Record company;
        company.type = QStringLiteral("company");
        company.id = kCompany;
        company.companyId = kCompany;
        company.data = {{"id", kCompany.toStdString()}, {"business_name", "Shree Traders"}};
        server->store().putRecord(company);
        // Kept aside because signIn() clears the session and pullWith() overwrites it; without
        // this copy no later step could act as the owner again.
        ownerToken = SessionManager::getToken().value_or(QString());
        // Online, so a saved member goes to the stand-in at once.
        NetworkHelper::setOverrideForTests(true);
    }

    // The owner saves a member through the staff holder; the record reaches the stand-in.
    QString addStaff(const QString& name, const QString& phone, bool active, std::optional<QString> id = std::nullopt)
    {
        // An earlier signIn() may have left no session or a member's one, so the owner's is put
        // back before each save.
        SessionManager::saveSession(ownerToken, kCompany, kUser, QStringLiteral("Shree Traders"));
        auto cubit = std::make_shared<StaffCubit>(test_support::staffStores(), online);
        // Without an id the form describes a new member; with one it edits that member, as the
        // first test does to rename Kiran.
        StaffForm form{.staffId = id, .name = name, .phone = phone, .roleId = QStringLiteral("packer"), .isActive = active};
        waitForTask(cubit->saveStaff(form));
        // get_if gives null when the cubit ended in a state other than StaffSaved, and the caller
        // then receives an empty id, which the tests check after adding a member.
        const auto* saved = std::get_if<StaffSaved>(&cubit->state());
        return saved && saved->savedStaff.staffId ? *saved->savedStaff.staffId : QString();
    }
    // The owner gives the Packer role the right to view staff; the role goes to the stand-in.
    void grantPackerViewUser()
    {
        const QDateTime t0 = QDateTime::currentDateTimeUtc();
        RolePermissionModel grant{QStringLiteral("grant-packer-view"), QStringLiteral("packer"), moduleIds.value(QStringLiteral("view_user")),
                                  true, false, t0, t0, std::nullopt};
        const auto role = repo<RoleRepository>()->getRoleById(QStringLiteral("packer"));
        ordered_json body = RoleSyncRequest::buildPayload(*role, {grant}, {});
        auto task = api->post(QStringLiteral("/roles/sync"), std::move(body));
        // ASSERT_EQ returns from the enclosing function, so this helper has to be void; a failure
        // here ends the helper, not the test that called it.
        ASSERT_EQ(waitForTask(std::move(task)).statusCode, 200);
    }
    HttpResponse post(const QString& path, ordered_json body)
    {
        auto task = api->post(path, std::move(body));
        return waitForTask(std::move(task));
    }
    // Asks for a code and signs in with it: the answer of "/auth/validate-otp" (or of "/auth/login"
    // when that refuses).
    HttpResponse signIn(const QString& phone)
    {
        SessionManager::clearSession();
        const HttpResponse asked = post(QStringLiteral("/auth/login"), {{"phone_no", phone.toStdString()}});
        // A refused phone stops here, so the caller sees the status and message of the first
        // request and no code is looked up.
        if (asked.statusCode != 200)
            return asked;
        // The code is read from the server directly, standing in for the message a member would
        // get on the phone.
        const QString code = server->lastOtp(phone).value_or(QString());
        return post(QStringLiteral("/auth/validate-otp"),
                    {{"phone_no", phone.toStdString()}, {"otp", code.toStdString()}, {"device_id", "kiran-phone"},
                     {"device_type", "mobile"}, {"device_name", "Kiran's phone"}, {"device_fingerprint", "fp-kiran"}});
    }
    // The first pull of the signed-in account.
    ordered_json pullWith(const ordered_json& signedIn)
    {
        // Expects the body of a successful sign-in: data is const, and a const JSON object does
        // not create a missing "user" key when it is indexed.
        const ordered_json data = signedIn.value("data", ordered_json::object());
        SessionManager::saveSession(QString::fromStdString(data.value("access_token", std::string())), kCompany,
                                    QString::fromStdString(data["user"].value("id", std::string())), QStringLiteral("Shree Traders"));
        // A null last_sync asks for everything from the beginning; the session saved just above
        // makes this the member's request, not the owner's.
        return post(QStringLiteral("/sync"), {{"company_id", kCompany.toStdString()}, {"last_sync", nullptr}})
            .jsonObject()
            .value("data", ordered_json::object());
    }
    // Gives the first entry with this id, or JSON null when the list is no array or nothing
    // matches; callers tell the two outcomes apart with is_object().
    static ordered_json find(const ordered_json& list, const QString& id)
    {
        if (list.is_array())
            for (const auto& r : list)
                if (r.value("id", std::string()) == id.toStdString())
                    return r;
        return nullptr;
    }

    QString ownerToken;
};

TEST_F(StaffSignInTest, AStaffMemberAddedOnTheStaffScreenSignsInWithTheRolesRights)
{
    // Done before the pull, which has to bring this grant along with the role.
    grantPackerViewUser();
    const QString kiran = addStaff(QStringLiteral("Kiran"), QStringLiteral("9876500002"), true);
    ASSERT_FALSE(kiran.isEmpty());

    const HttpResponse answer = signIn(QStringLiteral("9876500002"));
    ASSERT_EQ(answer.statusCode, 200) << answer.body.toStdString();
    const ordered_json user = answer.jsonObject()["data"]["user"];
    EXPECT_EQ(user.value("user_type", std::string()), "staff");
    EXPECT_EQ(user.value("company_id", std::string()), kCompany.toStdString());
    EXPECT_EQ(user.value("name", std::string()), "Kiran");
    const std::string userId = user.value("id", std::string());
    ASSERT_FALSE(userId.empty());
    EXPECT_NE(userId, kUser.toStdString());

    const ordered_json pulled = pullWith(answer.jsonObject());
    const ordered_json staff = find(pulled["staffsUpdated"], kiran);
    ASSERT_TRUE(staff.is_object()) << pulled.dump();
    // The owner's form named no account, so this id ties the member's record to the account that
    // signed in.
    EXPECT_EQ(staff.value("user_id", std::string()), userId);
    EXPECT_EQ(staff.value("role_id", std::string()), "packer");
    const ordered_json grant = find(pulled["rolePermissionsUpdated"], QStringLiteral("grant-packer-view"));
    ASSERT_TRUE(grant.is_object()) << pulled.dump();
    EXPECT_EQ(grant.value("role_id", std::string()), "packer");
    EXPECT_EQ(grant.value("module_id", std::string()), moduleIds.value(QStringLiteral("view_user")).toStdString());
    EXPECT_TRUE(grant.value("is_active", false));
    // A link's id joins the member's id and the company's with "@": member "s1" in company "c1"
    // gives "s1@c1".
    const ordered_json link = find(pulled["staffCompaniesUpdated"], kiran + QStringLiteral("@") + kCompany);
    ASSERT_TRUE(link.is_object()) << pulled.dump();
    EXPECT_EQ(link.value("staff_id", std::string()), kiran.toStdString());
    EXPECT_EQ(link.value("company_id", std::string()), kCompany.toStdString());
    EXPECT_TRUE(link.value("is_active", false));

    // The member's own device is the one the owner sees under the member.
    SessionManager::saveSession(ownerToken, kCompany, kUser, QStringLiteral("Shree Traders"));
    // Runs before the second sign-in, so exactly one validated sign-in, and one device, lies
    // behind the count.
    auto devicesTask = repo<StaffRepository>()->getStaffDevices(kiran);
    const auto devices = waitForTask(std::move(devicesTask));
    ASSERT_EQ(devices.devices.size(), 1u);

    // The owner edits the member (the owner's device never heard of the account): the link stays,
    // and a second sign-in is the same account.
    addStaff(QStringLiteral("Kiran Patel"), QStringLiteral("9876500002"), true, kiran);
    const HttpResponse again = signIn(QStringLiteral("9876500002"));
    ASSERT_EQ(again.statusCode, 200);
    EXPECT_EQ(again.jsonObject()["data"]["user"].value("id", std::string()), userId);
    // Read from the store itself, since the sign-in answer alone would not show whether the edit
    // had dropped the account from the record.
    EXPECT_EQ(server->store().record(QStringLiteral("staff"), kiran)->data.value("user_id", std::string()), userId);
}

TEST_F(StaffSignInTest, OnlyALiveActiveMemberOrAnOwnerSignsIn)
{
    const QString inactive = addStaff(QStringLiteral("Suresh"), QStringLiteral("9876500003"), false);
    ASSERT_FALSE(inactive.isEmpty());
    const QString removed = addStaff(QStringLiteral("Farida"), QStringLiteral("9876500004"), true);
    ASSERT_FALSE(removed.isEmpty());
    // This is a copy, so the deletion mark takes effect only once putRecord() writes it back.
    auto record = *server->store().record(QStringLiteral("staff"), removed);
    record.deletedAt = testserver::ServerStore::nowIso();
    server->store().putRecord(record);

    // The message is compared only for refusals and the user type only for status 200; the other
    // field stays empty.
    struct Case {
        const char* name;
        QString phone;
        int status;
        std::string message; // of a refusal
        std::string userType;
    };
    const std::vector<Case> cases = {
        {"the owner", QStringLiteral("9123456780"), 200, "", "admin"},
        {"an inactive member", QStringLiteral("9876500003"), 403, "Your staff account is inactive. Please contact the business owner.", ""},
        {"a removed member", QStringLiteral("9876500004"), 404, "This mobile number is not registered. Please sign up first.", ""},
        {"nobody's number", QStringLiteral("9000000009"), 404, "This mobile number is not registered. Please sign up first.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResponse answer = signIn(c.phone);
        EXPECT_EQ(answer.statusCode, c.status) << answer.body.toStdString();
        if (c.status == 200)
            EXPECT_EQ(answer.jsonObject()["data"]["user"].value("user_type", std::string()), c.userType);
        else
            EXPECT_EQ(answer.jsonObject().value("message", std::string()), c.message);
        // A refusal must not leave an account behind: a 403 with a stored user makes the condition
        // true and fails, while the owner's 200 makes it false and passes.
        EXPECT_FALSE(server->store().userByPhone(c.phone).has_value() && c.status != 200);
    }
}
