#include "app_startup/app_startup.h"
#include "app_startup/qt_error_hook.h"
#include "app_startup/startup_wait.h"
#include "platform/app_paths.h"
#include "platform/build_flavour.h"
#include "platform/ca_bundle.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "platform/push_messaging.h"
#include "platform/window_activation.h"
#include "service_locator.h"
#include "support/temp_app_folders.h"
#include "utils/logger/logger.h"
#include "utils/utills.h"

#include "shell_test_support.h"

#include <QCoro/QCoroTimer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSslConfiguration>
#include <QWindow>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

int modeOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return int(st.st_mode & 0777);
}

class StartupTest : public AppFoldersTest {
protected:
    void TearDown() override
    {
        setIsDevApp(false);
        uninstallQtErrorHook();
        setLoggerForTests(nullptr);
        AppStartup::setSyncHooks({});
        getIt().resetForTests();
        EncryptedPreferences::resetForTests();
        PushMessaging::resetForTests();
        EnvFile::setValues({});
    }
    // The test's own folders, with an assets folder that does not exist.
    void pointAtMissingAssets()
    {
        AppPaths::Overrides o;
        o.applicationSupport = folders.appSupport();
        o.temporary = folders.temp();
        o.assets = folders.root() + QStringLiteral("/no-assets");
        AppPaths::setOverrides(o);
    }
    QString tempSub(const QString& name) const { return folders.temp() + QLatin1Char('/') + name; }
    QString todaysLog() const
    {
        return folders.appSupport() + QStringLiteral("/windows_orvane_pro_log_")
            + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt");
    }
};

QCoro::Task<int> answerAfter(std::chrono::milliseconds delay, int value)
{
    co_await QCoro::sleepFor(delay);
    co_return value;
}

QCoro::Task<int> failAfter(std::chrono::milliseconds delay)
{
    co_await QCoro::sleepFor(delay);
    throw std::runtime_error("server refused");
}

} // namespace

TEST(BuildFlavourTest, LastPartOfThePackageNameDecides)
{
    const std::vector<std::pair<QString, bool>> cases = {
        {QStringLiteral("com.orvane.pro.dev"), true},  {QStringLiteral("com.orvane.DevDavuveZaz"), true},
        {QStringLiteral("dev"), true},                 {QStringLiteral("com.orvane.pro.Dev"), false},
        {QStringLiteral("com.orvane.pro.devel"), false}, {QStringLiteral("com.orvane.pro"), false},
        {QStringLiteral("com.dev.pro"), false},        {QString(), false},
    };
    for (const auto& [name, dev] : cases)
        EXPECT_EQ(BuildFlavour::isDevPackageName(name), dev) << name.toStdString();
}

TEST_F(StartupTest, FlavourPicksTitleAndFolder)
{
    setIsDevApp(true);
    EXPECT_EQ(BuildFlavour::windowTitle(), QStringLiteral("Dev Orvane Pro"));
    // Inside the flavour's folder, each running copy has a folder of its own.
    const QString run = QStringLiteral("/run-%1").arg(QCoreApplication::applicationPid());
    EXPECT_EQ(Utils::fileTempPath(), tempSub(QStringLiteral("DavuveZazDev")) + run);
    setIsDevApp(false);
    EXPECT_EQ(BuildFlavour::windowTitle(), QStringLiteral("Orvane Pro"));
    EXPECT_EQ(Utils::fileTempPath(), tempSub(QStringLiteral("DavuveZaz")) + run);
    EXPECT_EQ(modeOf(Utils::fileTempPath()), 0700);
    EXPECT_EQ(modeOf(tempSub(QStringLiteral("DavuveZaz"))), 0700);
}

TEST_F(StartupTest, MissingTempFolderIsNotCreated)
{
    EXPECT_TRUE(waitForTask(Utils::clearTempFolder()));
    EXPECT_FALSE(QFileInfo::exists(tempSub(QStringLiteral("DavuveZaz"))));
}

TEST_F(StartupTest, TempFolderIsEmptiedWithoutFollowingLinks)
{
    const QString dir = tempSub(QStringLiteral("DavuveZaz"));
    const QString outside = folders.root() + QStringLiteral("/outside/keep.txt");
    writeText(outside, "precious");
    writeText(dir + QStringLiteral("/invoice.pdf"), "%PDF");
    writeText(dir + QStringLiteral("/.hidden"), "x");
    writeText(dir + QStringLiteral("/sub/deeper/report.pdf"), "%PDF");
    ASSERT_TRUE(QFile::link(folders.root() + QStringLiteral("/outside"), dir + QStringLiteral("/link-to-outside")));
    ::chmod(QFile::encodeName(dir).constData(), 0755);

    EXPECT_TRUE(waitForTask(Utils::clearTempFolder()));
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_TRUE(QDir(dir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System).isEmpty());
    EXPECT_EQ(modeOf(dir), 0700);
    EXPECT_EQ(readText(outside), QStringLiteral("precious"));
}

TEST_F(StartupTest, DevBuildClearsItsOwnFolderOnly)
{
    setIsDevApp(true);
    writeText(tempSub(QStringLiteral("DavuveZazDev/a.pdf")), "1");
    writeText(tempSub(QStringLiteral("DavuveZaz/b.pdf")), "2");
    EXPECT_TRUE(waitForTask(Utils::clearTempFolder()));
    EXPECT_FALSE(QFileInfo::exists(tempSub(QStringLiteral("DavuveZazDev/a.pdf"))));
    EXPECT_TRUE(QFileInfo::exists(tempSub(QStringLiteral("DavuveZaz/b.pdf"))));
}

TEST_F(StartupTest, ALinkAtTheFolderNameIsNeverUsed)
{
    const QString target = folders.root() + QStringLiteral("/victim");
    writeText(target + QStringLiteral("/data.txt"), "keep");
    const QString dir = tempSub(QStringLiteral("DavuveZaz"));
    ASSERT_TRUE(QFile::link(target, dir));

    EXPECT_TRUE(waitForTask(Utils::clearTempFolder()));
    EXPECT_EQ(readText(target + QStringLiteral("/data.txt")), QStringLiteral("keep"));
    const QString used = Utils::fileTempPath();
    EXPECT_NE(used, dir);
    EXPECT_FALSE(QFileInfo(used).isSymLink());
    EXPECT_EQ(QFileInfo(used).ownerId(), ::geteuid());
    EXPECT_EQ(modeOf(used), 0700);
}

TEST_F(StartupTest, AnotherUsersFolderIsLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to hand a folder to another user";
    const QString dir = tempSub(QStringLiteral("DavuveZaz"));
    writeText(dir + QStringLiteral("/theirs.txt"), "theirs");
    ASSERT_EQ(::chown(QFile::encodeName(dir).constData(), 4242, 4242), 0);

    EXPECT_TRUE(waitForTask(Utils::clearTempFolder()));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/theirs.txt")));
    EXPECT_NE(Utils::fileTempPath(), dir);
}

TEST_F(StartupTest, AwaitWithTimeoutGivesResultNoneOrFailure)
{
    EXPECT_EQ(waitForTask(awaitWithTimeout<int>(answerAfter(std::chrono::milliseconds(5), 7), std::chrono::seconds(5))), 7);
    EXPECT_EQ(waitForTask(awaitWithTimeout<int>(answerAfter(std::chrono::seconds(3), 7), std::chrono::milliseconds(30))),
              std::nullopt);
    EXPECT_THROW(waitForTask(awaitWithTimeout<int>(failAfter(std::chrono::milliseconds(5)), std::chrono::seconds(5))),
                 std::runtime_error);
}

TEST_F(StartupTest, SyncWorkAbsorbsFailuresAndTimeOuts)
{
    EXPECT_EQ(waitForTask(AppStartup::startSyncWork()), 0) << "no hooks yet: nothing to do";

    int queueStarts = 0;
    AppStartup::setSyncHooks({[&] { ++queueStarts; }, [] { return answerAfter(std::chrono::milliseconds(5), 3); }});
    EXPECT_EQ(waitForTask(AppStartup::startSyncWork()), 3);
    EXPECT_EQ(queueStarts, 1);

    AppStartup::setSyncHooks({{}, [] { return failAfter(std::chrono::milliseconds(5)); }});
    EXPECT_EQ(waitForTask(AppStartup::startSyncWork()), 0);

    AppStartup::setSyncHooks({{}, [] { return answerAfter(std::chrono::seconds(5), 9); }});
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(waitForTask(AppStartup::startSyncWork(std::chrono::milliseconds(50))), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

TEST_F(StartupTest, MissingEnvironmentAndPushOptionsAreLoggedAndStartUpGoesOn)
{
    pointAtMissingAssets();

    AppStartup::loadEnvironment();
    EXPECT_FALSE(AppStartup::initPushMessaging());
    EXPECT_FALSE(PushMessaging::isInitialized());
    AppStartup::initLogging();
    EXPECT_FALSE(QFileInfo::exists(todaysLog())) << "warnings stay out of the error file";

    EnvFile::setValues({{QStringLiteral("PUSH_API_KEY"), QStringLiteral("a")}, {QStringLiteral("PUSH_APP_ID"), QStringLiteral("b")},
                        {QStringLiteral("PUSH_MESSAGING_SENDER_ID"), QStringLiteral("c")}, {QStringLiteral("PUSH_PROJECT_ID"), QStringLiteral("d")},
                        {QStringLiteral("PUSH_AUTH_DOMAIN"), QStringLiteral("e")}, {QStringLiteral("PUSH_STORAGE_BUCKET"), QStringLiteral("f")}});
    EXPECT_TRUE(AppStartup::initPushMessaging());
    EXPECT_EQ(PushMessaging::options()->storageBucket, QStringLiteral("f"));
}

TEST_F(StartupTest, AToolkitErrorDuringStartUpLandsInTheDailyLog)
{
    EnvFile::setValues({{QStringLiteral("PREFERENCES_KEY"), QStringLiteral("startup-key-0001")}});
    waitForTask(AppStartup::run({QStringLiteral("orvane-pro")}));
    EXPECT_TRUE(getIt().isReady<EncryptedPreferences>());

    AppStartup::afterAppCreated();
    loggerDavuveZaz().info(QStringLiteral("[Startup] info only"));
    qWarning("QFont: a warning is not an error");
    qCritical("QWidget::setLayout: attempting to set a layout twice");

    const QString text = readText(todaysLog());
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 4) << text.toStdString();
    const QString red = QString(QChar(27)) + QStringLiteral("[38;5;196m");
    for (const QString& l : lines) {
        EXPECT_TRUE(l.startsWith(red)) << l.toStdString();
        EXPECT_TRUE(l.endsWith(QString(QChar(27)) + QStringLiteral("[0m")));
    }
    EXPECT_TRUE(lines.first().contains(QStringLiteral("┌"))) << "starts with the top border";
    EXPECT_TRUE(lines.last().contains(QStringLiteral("└")));
    EXPECT_TRUE(text.contains(QStringLiteral("│ ⛔ ") + kQtErrorPrefix + QStringLiteral("StartupTest_AToolkitError")))
        << "the stack starts at the code that reported the error";
    EXPECT_TRUE(text.contains(QStringLiteral("│ #0   StartupTest_AToolkitError")));
    EXPECT_FALSE(text.contains(QStringLiteral("info only")));
    EXPECT_EQ(text.count(QStringLiteral("┌")), 1) << "one event: the critical; the warning and the info stay out";
}

TEST_F(StartupTest, WindowStepFindsOnlyTheExactTitle)
{
    QWindow window;
    window.setTitle(QStringLiteral("Orvane Pro"));
    window.setFlags(Qt::Window | Qt::WindowCloseButtonHint);
    EXPECT_FALSE(showAndActivateWindow(QStringLiteral("Dev Orvane Pro")));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(showAndActivateWindow(QStringLiteral("Orvane Pro")));
    EXPECT_TRUE(window.isVisible());
    const Qt::WindowFlags flags = window.flags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)) << "no flag is cleared";
}

TEST_F(StartupTest, BundledRootsJoinTheDefaultTrustStore)
{
    const auto before = QSslConfiguration::defaultConfiguration().caCertificates().size();
    const int added = loadBundledCaCerts(AppPaths::executableDir() + QStringLiteral("/assets/certs/cacert.pem"));
    EXPECT_GT(added, 10);
    EXPECT_GE(QSslConfiguration::defaultConfiguration().caCertificates().size(), before);

    ASSERT_TRUE(initLogger());
    EXPECT_EQ(loadBundledCaCerts(folders.root() + QStringLiteral("/missing.pem")), 0);
    EXPECT_TRUE(readText(todaysLog()).contains(QStringLiteral("[CaBundle] Failed to load bundled CA roots: ")));
}

TEST_F(StartupTest, AMissingCertificateAssetNeitherStopsStartUpNorReachesTheLog)
{
    pointAtMissingAssets();
    waitForTask(AppStartup::run({}));
    EXPECT_TRUE(getIt().isReady<EncryptedPreferences>());
    loggerDavuveZaz().error(QStringLiteral("after start"));
    const QString text = readText(todaysLog());
    EXPECT_TRUE(text.contains(QStringLiteral("after start")));
    EXPECT_FALSE(text.contains(QStringLiteral("CaBundle")));
}
