// The driver's add-company and edit-company on this test's database file, through the company
// holder with the rights of the session user.

#include "frame/frame_fixture.h"

#include "db/app_database.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {

class CompanyDriverTest : public FrameTest {
protected:
    using Json = nlohmann::ordered_json;
    struct Run {
        int exitCode = -1;
        Json result;
        QString errors;
    };

    Run runDriver(const QStringList& command)
    {
        const QString driver = QCoreApplication::applicationDirPath() + QStringLiteral("/orvane-device-driver");
        EXPECT_TRUE(QFileInfo(driver).isExecutable()) << driver.toStdString();
        const QString token = server->issueToken(testserver::AuthContext{kUserId, kCompanyId, QStringLiteral("DRIVER")});
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"ORVANE_APP_SUPPORT_DIR", "ORVANE_DEVICE_TOKEN", "ORVANE_DEVICE_NETWORK"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("API_BASE_URL"), server->baseUrl());
        process.setProcessEnvironment(env);
        Run run;
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        process.start(driver, QStringList{QStringLiteral("--folder"), folders.root(), QStringLiteral("--token"), token,
                                          QStringLiteral("--company"), kCompanyId, QStringLiteral("--user"), kUserId,
                                          QStringLiteral("--offline")}
                                  + command);
        loop.exec();
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(2000);
            ADD_FAILURE() << "the driver did not finish";
            return run;
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.errors = QString::fromUtf8(process.readAllStandardError());
        run.result = Json::parse(process.readAllStandardOutput().trimmed().toStdString(), nullptr, false);
        return run;
    }

    qint64 companies() { return getIt().get<AppDatabase>()->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM companies")).front().readInt(QStringLiteral("n")); }
};

TEST_F(CompanyDriverTest, AddAndEditFollowTheSessionUsersRights)
{
    seedCompanies();
    seedUser(false, {QStringLiteral("view_item")});
    signIn();

    const Run refused = runDriver({QStringLiteral("add-company"), QStringLiteral("Laxmi Stores")});
    EXPECT_EQ(refused.exitCode, 1) << refused.errors.right(3000).toStdString();
    EXPECT_EQ(refused.result.value("error", std::string()), "You do not have permission for this action");
    const Run refusedEdit = runDriver({QStringLiteral("edit-company"), QStringLiteral("company-2"), QStringLiteral("business_name=Ganesh & Sons")});
    EXPECT_EQ(refusedEdit.exitCode, 1);
    EXPECT_EQ(refusedEdit.result.value("error", std::string()), "You do not have permission for this action");
    EXPECT_EQ(companies(), 2);
    EXPECT_EQ(getIt().get<CompanyRepository>()->getCompanyById(QStringLiteral("company-2"))->businessName, QStringLiteral("Ganesh Kirana Stores"));

    getIt().get<AppDatabase>()->customStatement(QStringLiteral("UPDATE users SET user_type = 'admin'"));
    const Run added = runDriver({QStringLiteral("add-company"), QStringLiteral("  Laxmi Stores ")});
    ASSERT_EQ(added.exitCode, 0) << added.result.dump() << added.errors.right(3000).toStdString();
    const QString id = QString::fromStdString(added.result.value("id", std::string()));
    EXPECT_EQ(added.result.value("session_company", std::string()), id.toStdString());
    EXPECT_EQ(companies(), 3);
    EXPECT_EQ(getIt().get<CompanyRepository>()->getCompanyById(id)->businessName, QStringLiteral("Laxmi Stores"));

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
