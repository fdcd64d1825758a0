// The driver's add-company and edit-company on this test's database file, through the company
// holder with the rights of the session user.

#include "frame/frame_fixture.h"

#include "db/app_database.h"
#include "support/driver_run.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {

// Runs the driver as a separate process on the database the test itself has open, then reads the
// result back through the test's own repository.
class CompanyDriverTest : public FrameTest {
protected:
    using Json = nlohmann::ordered_json;
    // What one driver run left behind. The exit code starts at -1, so a result that was never
    // filled in cannot pass for success.
    struct Run {
        int exitCode = -1;
        Json result;
        QString errors;
    };

    Run runDriver(const QStringList& command)
    {
        const QString token = server->issueToken(testserver::AuthContext{kUserId, kCompanyId, QStringLiteral("DRIVER")});
        QProcessEnvironment api;
        api.insert(QStringLiteral("API_BASE_URL"), server->baseUrl());
        // The session arguments come before the command, so callers pass only the command and its
        // own values.
        const auto run = test_support::runDriver(test_support::offlineSession(folders.root(), token, kCompanyId, kUserId) + command, api);
        return {run.exitCode, run.json, run.errors};
    }

    qint64 companies() { return getIt().get<AppDatabase>()->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM companies")).front().readInt(QStringLiteral("n")); }
};

TEST_F(CompanyDriverTest, AddAndEditFollowTheSessionUsersRights)
{
    seedCompanies();
    seedUser(false, {QStringLiteral("view_item")});
    signIn();

    // The seeded user has view_item only, so both commands must end with code 1 and the permission
    // message in their JSON.
    const Run refused = runDriver({QStringLiteral("add-company"), QStringLiteral("Laxmi Stores")});
    EXPECT_EQ(refused.exitCode, 1) << refused.errors.right(3000).toStdString();
    EXPECT_EQ(refused.result.value("error", std::string()), "You do not have permission for this action");
    const Run refusedEdit = runDriver({QStringLiteral("edit-company"), QStringLiteral("company-2"), QStringLiteral("business_name=Ganesh & Sons")});
    EXPECT_EQ(refusedEdit.exitCode, 1);
    EXPECT_EQ(refusedEdit.result.value("error", std::string()), "You do not have permission for this action");
    // Still the two seeded companies: neither refusal wrote anything.
    EXPECT_EQ(companies(), 2);
    EXPECT_EQ(getIt().get<CompanyRepository>()->getCompanyById(QStringLiteral("company-2"))->businessName, QStringLiteral("Ganesh Kirana Stores"));

    // Only the stored user changes. The next run is a new process that gets its session in the
    // same way, so its success shows that the rights come from the database.
    getIt().get<AppDatabase>()->customStatement(QStringLiteral("UPDATE users SET user_type = 'admin'"));
    // The blanks around the name are there to be trimmed; the stored name is compared without
    // them.
    const Run added = runDriver({QStringLiteral("add-company"), QStringLiteral("  Laxmi Stores ")});
    ASSERT_EQ(added.exitCode, 0) << added.result.dump() << added.errors.right(3000).toStdString();
    const QString id = QString::fromStdString(added.result.value("id", std::string()));
    // The new company becomes the session's company, as it does when one is added through the
    // holder.
    EXPECT_EQ(added.result.value("session_company", std::string()), id.toStdString());
    EXPECT_EQ(companies(), 3);
    EXPECT_EQ(getIt().get<CompanyRepository>()->getCompanyById(id)->businessName, QStringLiteral("Laxmi Stores"));

    // The lower-case GSTIN is refused for a user who has the right, so this error comes from the
    // pattern. The next run sends the same number in capitals, together with a second field, and
    // both must be stored.
    const Run badGst = runDriver({QStringLiteral("edit-company"), id, QStringLiteral("gstin=24abcde1234f1z5")});
    EXPECT_EQ(badGst.exitCode, 1);
    EXPECT_EQ(badGst.result.value("error", std::string()), "You have enter incorrect gst number.");
    const Run edited = runDriver({QStringLiteral("edit-company"), id, QStringLiteral("gstin=24ABCDE1234F1Z5"), QStringLiteral("location=Station Road")});
    ASSERT_EQ(edited.exitCode, 0) << edited.result.dump();
    const CompanyModel stored = getIt().get<CompanyRepository>()->getCompanyById(id).value();
    EXPECT_EQ(stored.gstin.value_or(QString()), QStringLiteral("24ABCDE1234F1Z5"));
    EXPECT_EQ(stored.location.value_or(QString()), QStringLiteral("Station Road"));
}

} // namespace
