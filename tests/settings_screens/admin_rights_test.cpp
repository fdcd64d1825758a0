#include "frame/frame_fixture.h"

#include "cubit/auth/auth_cubit.h"
#include "cubit/company/company_cubit.h"
#include "db/app_database.h"
#include "repositories/settings_repository.h"
#include "platform/ui_host.h"
#include "services/money/holder_permissions.h"

#include <cctype>

namespace {

// Takes the place of the real host and keeps messages in order of arrival, so a test can compare
// the whole list: an extra or repeated message fails as much as a missing one.
class RecordingUiHost : public UiHost {
public:
    void showSuccess(const QString& message) override { successes << message; }
    void showError(const QString& message, bool) override { errors << message; }
    QStringList successes;
    QStringList errors;
};

// The rights on company add and edit and on account deletion, checked in the holders against the
// real encrypted file and the stand-in.
class AdminRightsTest : public FrameTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, so the recording host is the one in force when the test
        // body starts.
        FrameTest::SetUp();
        UiHost::install(&ui);
    }
    void TearDown() override
    {
        // The host was installed as a plain pointer to a member of this fixture, so it is taken
        // out before the fixture, and with it that member, is destroyed.
        UiHost::install(nullptr);
        FrameTest::TearDown();
    }

    // The query must name its result column n and must return a row, because the first row is read
    // without a check. A COUNT(*) without grouping gives one row even on an empty table.
    qint64 rows(const QString& sql)
    {
        return getIt().get<AppDatabase>()->customSelect(sql).front().readInt(QStringLiteral("n"));
    }
    // Reads the name back from the repository, so the check sees what was stored and not the model
    // the test changed. An unknown id makes value() throw and fails the test.
    QString storedName(const QString& id)
    {
        return getIt().get<CompanyRepository>()->getCompanyById(id).value().businessName;
    }

    RecordingUiHost ui;
};

enum class Action { addCompany, editCompany, deleteAccount };

// One user and one attempt. granted lists the rights of a user who is not the owner, and done says
// whether the action must go through; the expected states, counts and messages are all worked out
// from it.
struct RightCase {
    const char* name;
    bool owner;
    QStringList granted;
    Action action;
    bool done;
};

// Adding and editing each come as owner, staff without the right and staff with it. Deletion
// differs: the company_settings right that lets staff add and edit still does not let them delete
// the account.
const RightCase kRightCases[] = {
        {"owner adds a company", true, {}, Action::addCompany, true},
        {"staff without company settings adds", false, {QStringLiteral("view_item")}, Action::addCompany, false},
        {"staff with company settings adds", false, {QStringLiteral("company_settings")}, Action::addCompany, true},
        {"owner edits a company", true, {}, Action::editCompany, true},
        {"staff without company settings edits", false, {QStringLiteral("reports")}, Action::editCompany, false},
        {"staff with company settings edits", false, {QStringLiteral("company_settings")}, Action::editCompany, true},
        {"owner deletes the account", true, {}, Action::deleteAccount, true},
        {"staff with every company right deletes the account", false, {QStringLiteral("company_settings")}, Action::deleteAccount, false},
};

class AdminRightTable : public AdminRightsTest, public ::testing::WithParamInterface<RightCase> {};

TEST_P(AdminRightTable, RefusedWithoutItsRightAndWritesNothing)
{
    const RightCase& c = GetParam();
    {
        SCOPED_TRACE(c.name);
        seedCompanies();
        seedUser(c.owner, c.granted);
        signIn();
        // Signing in may already have reported something, and the final check compares the whole
        // list, so it starts empty here.
        ui.errors.clear();
        // The counts are taken after seeding and signing in, so a later difference comes from the
        // action alone.
        const qint64 companies = rows(QStringLiteral("SELECT COUNT(*) AS n FROM companies"));
        const qint64 queued = rows(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue"));
        const qint64 warehouses = rows(QStringLiteral("SELECT COUNT(*) AS n FROM warehouses"));
        // Drops the requests made so far; from here requestsTo counts only what the action sends.
        server->clearRequests();
        switch (c.action) {
        case Action::addCompany: {
            auto cubit = std::shared_ptr<CompanyCubit>(getIt().create<CompanyCubit>().release());
            waitForTask(cubit->addCompany(QStringLiteral("Laxmi Stores")));
            EXPECT_EQ(cubit->state().status, c.done ? CompanyStatus::addSuccess : CompanyStatus::addFailed);
            // An added company brings one warehouse with it. With 2 companies before, a permitted
            // add must leave 3 and a refused one 2, and the warehouses move by the same step.
            EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) AS n FROM companies")), companies + (c.done ? 1 : 0));
            EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) AS n FROM warehouses")), warehouses + (c.done ? 1 : 0));
            // A successful add also moves the session to the new company, so the session still
            // being on kCompanyId is expected only after a refusal.
            EXPECT_EQ(SessionManager::getCompanyId() == kCompanyId, !c.done);
            EXPECT_EQ(requestsTo(QStringLiteral("/companies/sync")), c.done ? 1 : 0);
            break;
        }
        case Action::editCompany: {
            auto cubit = std::shared_ptr<CompanyCubit>(getIt().create<CompanyCubit>().release());
            CompanyModel company = getIt().get<CompanyRepository>()->getCompanyById(QStringLiteral("company-2")).value();
            company.businessName = QStringLiteral("Ganesh Kirana & Sons");
            waitForTask(cubit->updateCompany(company));
            EXPECT_EQ(cubit->state().status, c.done ? CompanyStatus::success : CompanyStatus::failure);
            EXPECT_EQ(storedName(QStringLiteral("company-2")), c.done ? QStringLiteral("Ganesh Kirana & Sons") : QStringLiteral("Ganesh Kirana Stores"));
            // A refused edit must not leave anything waiting to be synced either. The queue is
            // compared only for refusals.
            if (!c.done)
                EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue")), queued);
            break;
        }
        case Action::deleteAccount: {
            // The stand-in refuses (with its message), so that the owner's request can be seen
            // arriving without the data being wiped.
            server->setAccountDeletionRefusal(QStringLiteral("Pending invoices must be settled first."));
            auto auth = std::unique_ptr<AuthCubit>(getIt().create<AuthCubit>().release());
            waitForTask(auth->deleteAccountAPI());
            // Both outcomes end in AuthFailure here, the owner's because the server says no and
            // the staff's because the right is missing. Only the message and the request count, 1
            // against 0, tell them apart.
            ASSERT_TRUE(std::holds_alternative<AuthFailure>(auth->state()));
            EXPECT_EQ(std::get<AuthFailure>(auth->state()).message,
                      c.done ? QStringLiteral("Pending invoices must be settled first.") : holder_permissions::refusedText());
            EXPECT_EQ(requestsTo(QStringLiteral("/user/delete")), c.done ? 1 : 0);
            EXPECT_TRUE(SessionManager::isLogin());
            EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) AS n FROM companies")), companies);
            break;
        }
        }
        // A refused add or edit is reported through the host, exactly once. A refused deletion
        // carries its text in the AuthFailure state instead, which was checked above.
        if (!c.done && c.action != Action::deleteAccount)
            EXPECT_EQ(ui.errors, QStringList{holder_permissions::refusedText()});
    }
}

INSTANTIATE_TEST_SUITE_P(UsersAndActions, AdminRightTable, ::testing::ValuesIn(kRightCases),
                         [](const ::testing::TestParamInfo<RightCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "owner adds a company" becomes
                             // owner_adds_a_company. Names must stay different after this
                             // replacement.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST_F(AdminRightsTest, AnOwnersAcceptedDeletionClearsTheDevice)
{
    signInAsOwner();
    testserver::ServerStore::User u;
    u.id = kUserId;
    u.phone = QStringLiteral("9123456780");
    u.name = QStringLiteral("Ravi");
    u.userType = QStringLiteral("admin");
    u.companyId = kCompanyId;
    u.createdAt = u.updatedAt = testserver::ServerStore::nowIso();
    server->store().insertUser(u);
    auto auth = std::unique_ptr<AuthCubit>(getIt().create<AuthCubit>().release());
    waitForTask(auth->deleteAccountAPI());
    EXPECT_TRUE(std::holds_alternative<AuthAccountDeleted>(auth->state()));
    EXPECT_FALSE(SessionManager::isLogin());
    // Unlike the refused deletion in the table, an accepted one ends the session and empties the
    // companies table.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) AS n FROM companies")), 0);
}

TEST_F(AdminRightsTest, AGstinOutsideThePatternIsRefusedAndTheStoredOneKept)
{
    signInAsOwner();
    struct Case {
        QString gstin;
        bool saved;
    };
    // The first and third values differ only in letter case, which shows that lower case is
    // refused and not converted. The empty value is accepted and removes the stored number.
    for (const Case& c : {Case{QStringLiteral("24abcde1234f1z5"), false}, Case{QStringLiteral("GST-12"), false},
                          Case{QStringLiteral("24ABCDE1234F1Z5"), true}, Case{QString(), true}}) {
        SCOPED_TRACE(c.gstin.toStdString());
        // Every round starts from the same stored number. Without this the last round would start
        // from the 24ABCDE1234F1Z5 that the third one saved.
        getIt().get<AppDatabase>()->customStatement(QStringLiteral("UPDATE companies SET gstin = '27AAAPK1234A1Z1' WHERE id = 'company-2'"));
        auto cubit = std::shared_ptr<CompanyCubit>(getIt().create<CompanyCubit>().release());
        CompanyModel company = getIt().get<CompanyRepository>()->getCompanyById(QStringLiteral("company-2")).value();
        company.gstin = c.gstin;
        waitForTask(cubit->updateCompany(company));
        EXPECT_EQ(cubit->state().status == CompanyStatus::success, c.saved);
        // A missing number is read as an empty string, so the round that clears it compares equal
        // whether the column holds null or empty text.
        EXPECT_EQ(getIt().get<CompanyRepository>()->getCompanyById(QStringLiteral("company-2"))->gstin.value_or(QString()),
                  c.saved ? c.gstin : QStringLiteral("27AAAPK1234A1Z1"));
    }
}

} // namespace

// Another user signing in on this device clears the previous user's data, their passcode with it:
// the passcode switch goes off, so the gate never asks the new user for a passcode they never set.
// The same user signing in again keeps the switch as it was.
TEST_F(AdminRightsTest, ADifferentUsersSignInSwitchesThePreviousPasscodeOff)
{
    signInAsOwner();
    auto settings = getIt().get<SettingsRepository>();
    settings->updatePasscodeEnabled(true);
    // Builds the data of a sign-in answer for the given user and hands it straight to the holder,
    // so no request is involved. The company stays the same in both calls; only the user differs.
    auto signInAs = [&](const QString& userId) {
        nlohmann::ordered_json data;
        data["access_token"] = "token-" + userId.toStdString();
        data["user"] = {{"id", userId.toStdString()}, {"name", "Meena"}, {"phone_no", "9123456780"}, {"user_type", "staff"},
                        {"created_at", "2026-12-01T10:00:00Z"}, {"updated_at", "2026-12-01T10:00:00Z"}};
        data["company"] = {{"id", kCompanyId.toStdString()}, {"business_name", "Shree Traders"}, {"is_default", true},
                           {"created_at", "2026-12-01T10:00:00Z"}, {"updated_at", "2026-12-01T10:00:00Z"}};
        auto auth = std::unique_ptr<AuthCubit>(getIt().create<AuthCubit>().release());
        try {
            auth->storeSignIn(data);
        } catch (const std::exception& e) {
            // An exception is recorded as a failure with its text, and the test goes on to its own
            // checks.
            ADD_FAILURE() << e.what();
        }
    };
    // The same user has to come first: once the other user has signed in, the switch is off and
    // there would be nothing left to keep.
    signInAs(kUserId);
    EXPECT_TRUE(settings->getSettings().isPasscodeEnabled);
    signInAs(QStringLiteral("user-meena"));
    EXPECT_FALSE(settings->getSettings().isPasscodeEnabled);
}
