/*
 * Drives the update check, download and install steps of AppUpdateRepository and AppUpdateCubit
 * against the fixture's test server, with downloads going to the fixture's temp folder. The usual
 * path is to publish a release, ask checkForUpdates for the answer, pass that answer's data to
 * downloadUpdate, and give the resulting path and the announced checksum to installUpdate.
 * Coroutines are waited for synchronously, and failures are compared by exception text or by the
 * cubit's state. Version comparison, JSON reading and the install script texts are pure functions,
 * tested without the server.
 */
#include "wire/wire_fixture.h"

#include "cubit/update/app_update_cubit.h"
#include "platform/ui_host.h"
#include "services/update/app_update_repository.h"
#include "services/update/update_install_scripts.h"
#include "test_server/app_update_routes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QCoro/QCoroTask>

namespace {

// The task's result; its failure is rethrown.
template <typename T>
T waitTask(QCoro::Task<T>&& task)
{
    return waitForTask(std::move(task));
}

void waitVoid(QCoro::Task<void>&& task)
{
    waitForTask(std::move(task));
}

// Gives the message of the std::exception that f throws, or an empty string when it returns
// normally. A comparison with an expected message therefore also fails when the call wrongly
// succeeds.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

class AppUpdateTest : public WireTest {
protected:
    void SetUp() override
    {
        WireTest::SetUp();
        signIn();
        // The folder override is static and so outlives a single test. It is set before the
        // repository is fetched and cleared again in TearDown, so later tests do not inherit this
        // folder.
        AppUpdateRepository::setTempFolderForTests(folders.temp());
        QDir().mkpath(folders.temp());
        repo = getIt().get<AppUpdateRepository>();
    }
    void TearDown() override
    {
        AppUpdateRepository::setTempFolderForTests({});
        // Dropped before the base TearDown, so that this fixture no longer holds the repository
        // while the rest is taken apart.
        repo.reset();
        WireTest::TearDown();
    }
    // Builds a release of 300,000 bytes unless the test gives other content. The file name carries
    // parent-folder steps, a space and an ampersand, so a test that finds a fixed path knows the
    // name was not used.
    testserver::PublishedUpdate release(QByteArray content = QByteArray(300000, 'x'))
    {
        testserver::PublishedUpdate u;
        u.content = content;
        u.fileName = QStringLiteral("..\\..\\evil\\setup & calc.exe");
        return u;
    }
    QStringList tempFiles() const { return QDir(folders.temp()).entryList(QDir::Files); }

    std::shared_ptr<AppUpdateRepository> repo;
};

} // namespace

TEST_F(AppUpdateTest, TheStandInSaysWhenTheProgramIsUpToDate)
{
    // Nothing was published, so this is the test server's answer for a current program: a
    // successful status with no version attached.
    const auto answer = waitTask(repo->checkForUpdates(true));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->status);
    EXPECT_FALSE(answer->data.updateAvailable);
    EXPECT_FALSE(answer->data.latestVersion);
    // Exactly one request: the check neither repeats itself nor answers without asking the server.
    EXPECT_EQ(requestsTo(QStringLiteral("/app-versions/check-updates")), 1);
}

TEST_F(AppUpdateTest, ANewerVersionIsDownloadedUnderAFixedNameAndVerified)
{
    const testserver::PublishedUpdate u = release();
    testserver::publishAppUpdate(*server, u);
    const auto answer = waitTask(repo->checkForUpdates(false));
    ASSERT_TRUE(answer && answer->data.updateAvailable && answer->data.latestVersion);
    EXPECT_EQ(answer->data.latestVersion->versionCode, 2);
    std::vector<DownloadProgress> reports;
    const QString path = waitTask(repo->downloadUpdate(answer->data, [&](const DownloadProgress& p) { reports.push_back(p); }));
    // Nothing of the server's name reaches the path but a known extension.
    EXPECT_EQ(path, QDir(folders.temp()).filePath(QStringLiteral("OrvaneProSetup.exe")));
    // The whole folder is compared, so a leftover partial file or a second name would fail here
    // too.
    EXPECT_EQ(tempFiles(), (QStringList{"OrvaneProSetup.exe"}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), u.content);
    // Must stop the test when it fails: the index size() - 2 below would wrap around to a huge
    // number if there were only one report.
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports.back().status, QStringLiteral("completed"));
    EXPECT_EQ(reports.back().percentage, 100.0);
    // The report before "completed" carries the final byte counts, here 300,000 of 300,000.
    EXPECT_EQ(reports[reports.size() - 2].downloadedBytes, u.content.size());
    EXPECT_EQ(reports[reports.size() - 2].totalBytes, u.content.size());
    // The verified file is handed on; on this platform nothing is started.
    std::vector<InstallationProgress> steps;
    waitVoid(repo->installUpdate(path, answer->data.latestVersion->checksum, [&](const InstallationProgress& p) { steps.push_back(p); }));
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().status, QStringLiteral("completed"));
    EXPECT_TRUE(steps.back().message->contains(QStringLiteral("OrvaneProSetup.exe")));
}

TEST_F(AppUpdateTest, BrokenOrForgedDownloadsAreRemoved)
{
    // Each case sets one fault and leaves the other empty. The first sends 1,000 of the 300,000
    // bytes; the second sends them all but announces 64 hex digits, the length of a SHA-256
    // digest, that do not belong to the content.
    struct Case {
        const char* title;
        std::optional<qint64> truncateAt;
        std::optional<QString> checksum;
        const char* expected;
    };
    const Case cases[] = {
        {"cut short", 1000, std::nullopt, "ended after 1000 of 300000 bytes"},
        {"wrong checksum", std::nullopt, QString(64, QLatin1Char('a')), "does not match its checksum"},
    };
    for (const Case& c : cases) {
        testserver::PublishedUpdate u = release();
        u.truncateAt = c.truncateAt;
        u.checksum = c.checksum;
        testserver::publishAppUpdate(*server, u);
        const auto answer = waitTask(repo->checkForUpdates(true));
        ASSERT_TRUE(answer && answer->data.latestVersion) << c.title;
        const QString error = errorOf([&] { waitTask(repo->downloadUpdate(answer->data, {})); });
        EXPECT_TRUE(error.startsWith(QStringLiteral("Failed to download update: "))) << c.title << " " << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.expected))) << c.title << " " << error.toStdString();
        // Both cases share one folder, so each failed download has to remove its own file.
        EXPECT_TRUE(tempFiles().isEmpty()) << c.title << " left " << tempFiles().join(',').toStdString();
    }
    // A version the server does not know.
    testserver::PublishedUpdate u = release();
    testserver::publishAppUpdate(*server, u);
    auto answer = waitTask(repo->checkForUpdates(true));
    // Changed after the check, so the download asks for an id the server never announced. The HTTP
    // status alone becomes the text after the prefix.
    answer->data.latestVersion->id = QStringLiteral("ver-404");
    EXPECT_EQ(errorOf([&] { waitTask(repo->downloadUpdate(answer->data, {})); }), QStringLiteral("Failed to download update: 404"));
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(AppUpdateTest, NothingIsInstalledWithoutAMatchingChecksum)
{
    const QString path = QDir(folders.temp()).filePath(QStringLiteral("OrvaneProSetup.exe"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("installer bytes");
    // Closing flushes the buffered bytes; the checks below open the file by its path and need all
    // of it.
    f.close();
    const QString digest = QString::fromLatin1(QCryptographicHash::hash("installer bytes", QCryptographicHash::Sha256).toHex());
    // A missing checksum is refused just like one that does not match, with the same message; it
    // does not mean that there is nothing to compare.
    for (const QString& checksum : {QString(), QString(64, QLatin1Char('0'))}) {
        const QString error = errorOf([&] { waitVoid(repo->installUpdate(path, checksum, {})); });
        EXPECT_EQ(error, QStringLiteral("Failed to install update: Installer file is empty or corrupted"));
    }
    // The comparison accepts a "SHA256:" prefix and upper-case hex digits.
    EXPECT_TRUE(AppUpdateRepository::checksumMatches(path, QStringLiteral("SHA256:") + digest.toUpper()));
    EXPECT_EQ(errorOf([&] { waitVoid(repo->installUpdate(path + QStringLiteral(".gone"), digest, {})); }),
              QStringLiteral("Failed to install update: Installer file not found: ") + path + QStringLiteral(".gone"));
    // The refused attempts stopped before the install batch file was written.
    EXPECT_FALSE(QFileInfo::exists(QDir(folders.temp()).filePath(UpdateInstallScripts::batchFileName(false))));
}

TEST_F(AppUpdateTest, TheStateHolderPublishesTheAnswerOfTheCheck)
{
    AppUpdateCubit cubit(repo);
    waitVoid(cubit.checkForUpdates(true));
    const auto* available = std::get_if<AppUpdateAvailable>(&cubit.state());
    ASSERT_TRUE(available);
    EXPECT_FALSE(available->data.updateAvailable);
    NetworkHelper::setOverrideForTests(false);
    // A second cubit is needed because the first already holds AppUpdateAvailable. Without a
    // network the check leaves the state at AppUpdateInitial instead of reporting a failure.
    AppUpdateCubit offline(repo);
    waitVoid(offline.checkForUpdates(true));
    EXPECT_TRUE(std::holds_alternative<AppUpdateInitial>(offline.state()));
}

TEST(AppUpdateModels, ReadingIsStrictAboutTypes)
{
    const auto ok = AppUpdateResponse::fromJson(nlohmann::ordered_json::parse(
        R"({"status":true,"message":"m","data":{"update_available":true,"latest_version":{"id":"v","version_code":12,"file_size":1536}}})"));
    EXPECT_EQ(ok.data.latestVersion->versionCode, 12);
    // Sizes step by 1,024 and show two decimals from KB upwards: 1536 / 1024 = 1.50 KB. Below
    // that, whole bytes are shown.
    EXPECT_EQ(formatUpdateFileSize(ok.data.latestVersion->fileSize), QStringLiteral("1.50 KB"));
    // A version code sent as the string "12" is refused, not converted to a number.
    EXPECT_THROW(AppUpdateResponse::fromJson(nlohmann::ordered_json::parse(
                     R"({"status":true,"data":{"latest_version":{"version_code":"12"}}})")),
                 JsonReadError);
    EXPECT_EQ(formatUpdateFileSize(500), QStringLiteral("500 B"));
    EXPECT_EQ(formatUpdateFileSize(1048576), QStringLiteral("1.00 MB"));
    EXPECT_EQ(formatUpdateFileSize(1073741824), QStringLiteral("1.00 GB"));
    struct V {
        const char* running;
        const char* minimum;
        bool older;
    };
    // Parts compare as numbers, so 1.10 is not older than 1.9. Missing parts count as zero: 1.2
    // equals 1.2.0 but is older than 1.2.1. A "+45" suffix does not make a version older, and a
    // part that is not a number ranks below 1.
    for (const V& v : {V{"1.2.3", "1.3.0", true}, V{"1.10", "1.9", false}, V{"1.2", "1.2.0", false}, V{"1.2", "1.2.1", true},
                       V{"2.0", "1.x", false}, V{"1.2.3+45", "1.2.3", false}, V{"1.x", "1.1", true}})
        EXPECT_EQ(isVersionOlder(QString::fromLatin1(v.running), QString::fromLatin1(v.minimum)), v.older) << v.running << " vs " << v.minimum;
}

TEST(UpdateScripts, TheDevelopmentBuildUsesItsOwnNames)
{
    EXPECT_EQ(UpdateInstallScripts::batchFileName(true), QStringLiteral("install_dev_update.bat"));
    EXPECT_EQ(UpdateInstallScripts::powerShellFileName(false), QStringLiteral("install_update.ps1"));
    const QString dev = UpdateInstallScripts::powerShellScript(true);
    EXPECT_TRUE(dev.contains(QStringLiteral("\"DevDavuveZaz\"")));
    EXPECT_TRUE(dev.contains(QStringLiteral("Dev Orvane Pro\\DevDavuveZaz.exe")));
    // The opening quote is part of the search text: without it, the development name, which ends
    // in the same letters, would match as well.
    EXPECT_FALSE(dev.contains(QStringLiteral("\"DavuveZaz\"")));
    const QString bat = UpdateInstallScripts::batchFile(false, QStringLiteral("C:\\Temp\\OrvaneProSetup.exe"), QStringLiteral("C:\\Temp\\install_update.ps1"));
    // The installer's path appears twice, as the PowerShell script's argument and in a direct call
    // with /S. Both are quoted, so a path with spaces stays one argument.
    EXPECT_TRUE(bat.contains(QStringLiteral("-InstallerPath \"C:\\Temp\\OrvaneProSetup.exe\"")));
    EXPECT_TRUE(bat.contains(QStringLiteral("\"C:\\Temp\\OrvaneProSetup.exe\" /S")));
    EXPECT_TRUE(bat.startsWith(QStringLiteral("@echo off\r\necho Starting Windows app update installation...")));
}

namespace {

// Says yes to an offer at once, without suspending, so the cubit goes straight on to the download.
// It records the outcome for the test to read.
class AcceptingPrompt : public AppUpdatePrompt {
public:
    QCoro::Task<bool> offer(AppUpdateData, bool, bool) override
    {
        ++offers;
        co_return true;
    }
    void installed(const AppUpdateData&, const QString& path) override { installedPath = path; }
    void installFailed(const QString& e) override { failure = e; }
    int offers = 0;
    QString installedPath;
    QString failure;
};

class ScreenHost : public UiHost {
public:
    bool hasCurrentScreen() const override { return true; }
};

} // namespace

TEST_F(AppUpdateTest, AnAcceptedOfferDownloadsVerifiesAndHandsTheFileOver)
{
    testserver::publishAppUpdate(*server, release());
    AcceptingPrompt prompt;
    ScreenHost host;
    // Both objects are locals registered by pointer, so they are unregistered below before they go
    // out of scope.
    AppUpdatePrompt::install(&prompt);
    UiHost::install(&host);
    AppUpdateCubit cubit(repo);
    std::vector<QString> kinds;
    QObject::connect(&cubit, &CubitBase::changed, [&] { kinds.push_back(QString::number(cubit.state().index())); });
    // This one call runs the check, the offer, the download and the handover, so the prompt's
    // records are complete once it returns.
    waitVoid(cubit.checkForUpdates(false));
    UiHost::install(nullptr);
    AppUpdatePrompt::install(nullptr);
    EXPECT_EQ(prompt.offers, 1);
    EXPECT_TRUE(prompt.failure.isEmpty()) << prompt.failure.toStdString();
    EXPECT_EQ(prompt.installedPath, QDir(folders.temp()).filePath(QStringLiteral("OrvaneProSetup.exe")));
    EXPECT_TRUE(std::holds_alternative<AppUpdateAvailable>(cubit.state()));
}

// The check runs by itself at start: an answer nested 20,000 deep, or one with more after its
// envelope, is refused as a failed check, never a crash and never a half-read answer.
TEST_F(AppUpdateTest, AHostileAnswerToTheCheckIsAFailedCheck)
{
    // The three closing braces end latest_version, data and the envelope, so the text is balanced
    // JSON and its depth is the only reason to refuse it.
    const QByteArray deep = QByteArray(R"({"status":true,"message":"ok","data":{"update_available":true,"latest_version":{"id":"v","x":)")
        + QByteArray(20000, '[') + QByteArray(20000, ']') + "}}}";
    // Kept as an array so that sizeof counts the bytes after the embedded NUL. Reading it as a C
    // string would stop there and send only the valid envelope.
    static const char afterNul[] = "{\"status\":true,\"message\":\"ok\",\"data\":{\"update_available\":false}}\0{\"junk\":1}";
    struct Case {
        const char* name;
        QByteArray body;
    };
    const Case cases[] = {
        {"20,000 levels deep", deep},
        {"a NUL and more after the envelope", QByteArray(afterNul, qsizetype(sizeof afterNul - 1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The route's lambda keeps its own copy of the body, because the server holds the route
        // beyond this pass of the loop.
        const QByteArray body = c.body;
        server->addRoute("GET", QStringLiteral("/app-versions/check-updates"), [body](const testserver::ServerRequest&) {
            testserver::ServerReply reply;
            reply.rawBody = body;
            return reply;
        });
        EXPECT_THROW(waitTask(repo->checkForUpdates(true)), AppUpdateError);
        // The repository throws, while the cubit turns the same failure into a state; an exception
        // escaping it would be rethrown by waitVoid and fail the test.
        AppUpdateCubit cubit(repo);
        waitVoid(cubit.checkForUpdates(true));
        EXPECT_TRUE(std::holds_alternative<AppUpdateFailure>(cubit.state()));
    }
}
