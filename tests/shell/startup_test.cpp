/*
 * Exercises application start-up: build flavour, private temp folder, environment and push
 * options, logging, window activation, sync work and the bundled CA roots. The StartupTest fixture
 * points the app at folders of the test's own and puts process-wide state back afterwards.
 * Asynchronous steps are run to their end with waitForTask, or watched with QTest::qWaitFor while
 * they are still going. Two of the certificate tests feed the bundle through a named pipe, so they
 * decide when its read can end, and then look at the default TLS configuration and the daily log.
 */
#include "composition/app_startup.h"
#include "composition/qt_error_hook.h"
#include "utils/startup_wait.h"
#include "platform/app_paths.h"
#include "platform/build_flavour.h"
#include "platform/ca_bundle.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "platform/push_messaging.h"
#include "platform/window_activation.h"
#include "composition/service_locator.h"
#include "support/fresh_state.h"
#include "support/temp_app_folders.h"
#include "platform/logger/logger.h"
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

#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int modeOf(const QString& path)
{
    // Read with lstat, so a link reports its own mode and not its target's. The zeroed struct
    // makes a missing path give 0, which cannot pass for 0700.
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return int(st.st_mode & 0777);
}

class StartupTest : public AppFoldersTest {
protected:
    // Start-up writes to process-wide state, so it is put back here for the next test. The sync
    // hooks must go because some of them capture locals of a test body by reference.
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
    // The test's own folders, with the assets folder `assets` under them.
    void pointAtAssets(const QString& assets)
    {
        AppPaths::Overrides o;
        o.applicationSupport = folders.appSupport();
        o.temporary = folders.temp();
        // The name is appended as it is, so it must begin with a slash: "/assets" gives an assets
        // folder directly under the test's root.
        o.assets = folders.root() + assets;
        AppPaths::setOverrides(o);
    }
    // An assets folder that does not exist.
    void pointAtMissingAssets() { pointAtAssets(QStringLiteral("/no-assets")); }
    // Assets in the test's own folder, with its "certs" folder made; the bundle's path.
    QString pointAtOwnAssets()
    {
        pointAtAssets(QStringLiteral("/assets"));
        const QString assets = folders.root() + QStringLiteral("/assets");
        // Only the folder is made. The bundle file is left to the test, which can put a named pipe
        // there or leave it missing; mkfifo needs the parent folder to exist.
        QDir().mkpath(assets + QStringLiteral("/certs"));
        return assets + QStringLiteral("/certs/cacert.pem");
    }
    QString tempSub(const QString& name) const { return folders.temp() + QLatin1Char('/') + name; }
    QString todaysLog() const
    {
        return folders.appSupport() + QStringLiteral("/windows_orvane_pro_log_")
            + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt");
    }
};

// A bundle file that is a named pipe: whatever reads it waits until the test lets the bytes go
// (at the latest when this object goes, so that no read is left waiting).
class LateBundle {
public:
    LateBundle(const QString& path, QByteArray bytes)
        : m_path(QFile::encodeName(path))
    {
        EXPECT_EQ(::mkfifo(m_path.constData(), 0600), 0);
        // Started in the constructor body and not in the initializer list: m_mutex, m_cv and m_go
        // are declared after m_writer and must exist before the thread touches them. The thread
        // also holds this, so the object has to stay where it was built.
        m_writer = std::thread([this, bytes] {
            // Opening the write end blocks until some reader opens the pipe.
            const int fd = ::open(m_path.constData(), O_WRONLY);
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // The flag is checked under the lock, so a letGo that comes before the thread gets
                // here is not lost.
                m_cv.wait(lock, [this] { return m_go; });
            }
            // A write may take only part of the bytes, so the loop goes on from done. Closing the
            // descriptor afterwards is what gives the reader its end of file.
            for (qsizetype done = 0; fd >= 0 && done < bytes.size();) {
                const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
                if (n <= 0)
                    break;
                done += n;
            }
            if (fd >= 0)
                ::close(fd);
        });
    }
    ~LateBundle()
    {
        // The writer must be released from its wait before it is joined, or the join would never
        // return.
        letGo();
        // A reader of our own lets the writer open the pipe when the test never read it.
        const int spare = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK);
        // With O_NONBLOCK the open above returns at once even when there is no writer. The spare
        // end is closed only after the join, so that a writer still blocked in its own open finds
        // a reader.
        m_writer.join();
        if (spare >= 0)
            ::close(spare);
    }
    void letGo()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_go = true;
        m_cv.notify_all();
    }

private:
    QByteArray m_path;
    std::thread m_writer;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_go = false;
};

// The default TLS configuration with no CA certificate, put back as it was at the end.
class EmptyTrustStore {
public:
    EmptyTrustStore()
        : m_saved(QSslConfiguration::defaultConfiguration())
    {
        // Starts from a copy of the saved configuration, so only the CA list differs from it.
        QSslConfiguration empty = m_saved;
        empty.setCaCertificates({});
        QSslConfiguration::setDefaultConfiguration(empty);
    }
    ~EmptyTrustStore() { QSslConfiguration::setDefaultConfiguration(m_saved); }

private:
    QSslConfiguration m_saved;
};

QByteArray bundledCertificates()
{
    // Looks beside the executable and not in the overridden assets folder, so the real bundle is
    // found whatever pointAtAssets has set.
    QFile f(AppPaths::executableDir() + QStringLiteral("/assets/certs/cacert.pem"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

QCoro::Task<void> syncWorkUntilEnd(bool* ended)
{
    // A QCoro task starts running when it is called, so the sync work begins here and not at the
    // co_await. The flag is written through a pointer once the work has ended, so the caller's
    // bool must outlive this task.
    auto work = AppStartup::startSyncWork();
    co_await std::move(work);
    *ended = true;
}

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
    // Only the part after the last dot counts, so com.dev.pro is not a dev build. Case matters,
    // and starting with the letters is not enough: "Dev" and "devel" are both refused.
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
    // With process id 812 the dev path ends in DavuveZazDev/run-812.
    EXPECT_EQ(Utils::fileTempPath(), tempSub(QStringLiteral("DavuveZazDev")) + run);
    setIsDevApp(false);
    EXPECT_EQ(BuildFlavour::windowTitle(), QStringLiteral("Orvane Pro"));
    EXPECT_EQ(Utils::fileTempPath(), tempSub(QStringLiteral("DavuveZaz")) + run);
    // Both levels are checked: the folder of this run and the flavour's folder above it must be
    // closed to other users.
    EXPECT_EQ(modeOf(Utils::fileTempPath()), 0700);
    EXPECT_EQ(modeOf(tempSub(QStringLiteral("DavuveZaz"))), 0700);
}

TEST_F(StartupTest, MissingTempFolderIsNotCreated)
{
    // Having nothing to clear counts as success.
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
    // A clear that followed this link would delete keep.txt outside. The link itself has to go
    // while its target stays.
    ASSERT_TRUE(QFile::link(folders.root() + QStringLiteral("/outside"), dir + QStringLiteral("/link-to-outside")));
    ::chmod(QFile::encodeName(dir).constData(), 0755);

    EXPECT_TRUE(waitForTask(Utils::clearTempFolder()));
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_TRUE(QDir(dir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System).isEmpty());
    // The folder was opened up to 0755 before the clear, so this shows that clearing also tightens
    // the mode again.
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
    // The link sits exactly where the temp folder would be. Clearing still reports success but
    // must leave the target alone, and fileTempPath then has to choose another folder, one that
    // the current user owns.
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
    // Giving a folder to another user takes root rights, hence the skip above for an ordinary
    // user.
    ASSERT_EQ(::chown(QFile::encodeName(dir).constData(), 4242, 4242), 0);

    EXPECT_TRUE(waitForTask(Utils::clearTempFolder()));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/theirs.txt")));
    EXPECT_NE(Utils::fileTempPath(), dir);
}

TEST_F(StartupTest, AwaitWithTimeoutGivesResultNoneOrFailure)
{
    // An answer inside the limit comes back as it is. Work of 3 s under a limit of 30 ms gives
    // nullopt and not an exception, while a failure before the limit is rethrown to the caller.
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
    // The first hook starts the queue and gives no result; the second one's answer, here 3,
    // becomes the result of startSyncWork.
    AppStartup::setSyncHooks({[&] { ++queueStarts; }, [] { return answerAfter(std::chrono::milliseconds(5), 3); }});
    EXPECT_EQ(waitForTask(AppStartup::startSyncWork()), 3);
    EXPECT_EQ(queueStarts, 1);

    // The first hook may be left empty. The failure turns into 0 here, where awaitWithTimeout
    // alone would pass it on.
    AppStartup::setSyncHooks({{}, [] { return failAfter(std::chrono::milliseconds(5)); }});
    EXPECT_EQ(waitForTask(AppStartup::startSyncWork()), 0);

    AppStartup::setSyncHooks({{}, [] { return answerAfter(std::chrono::seconds(5), 9); }});
    // The hook needs 5 s and the limit is 50 ms, so ending in under 3 s shows that the wait was
    // cut short and not sat out.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(waitForTask(AppStartup::startSyncWork(std::chrono::milliseconds(50))), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

TEST_F(StartupTest, MissingEnvironmentAndPushOptionsAreLoggedAndStartUpGoesOn)
{
    pointAtMissingAssets();

    // These steps run before initLogging, and the daily file must still be absent once logging has
    // been set up.
    AppStartup::loadEnvironment();
    EXPECT_FALSE(AppStartup::initPushMessaging());
    EXPECT_FALSE(PushMessaging::isInitialized());
    AppStartup::initLogging();
    EXPECT_FALSE(QFileInfo::exists(todaysLog())) << "warnings stay out of the error file";

    // With these six values given, the call that returned false above succeeds, so a first failed
    // attempt does not block a later one.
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
    // An assertion and not an expectation, because first() and last() below need a list that is
    // not empty.
    ASSERT_GE(lines.size(), 4) << text.toStdString();
    // QChar(27) is the escape character that begins a terminal colour sequence. The loop below
    // wants the colour opened and reset on every line, not once for each event.
    const QString red = QString(QChar(27)) + QStringLiteral("[38;5;196m");
    for (const QString& l : lines) {
        EXPECT_TRUE(l.startsWith(red)) << l.toStdString();
        EXPECT_TRUE(l.endsWith(QString(QChar(27)) + QStringLiteral("[0m")));
    }
    EXPECT_TRUE(lines.first().contains(QStringLiteral("┌"))) << "starts with the top border";
    EXPECT_TRUE(lines.last().contains(QStringLiteral("└")));
    // GoogleTest builds the test's class name from the fixture and test names, and that name shows
    // up in the stack. Renaming this test or its fixture breaks this check and the next one.
    EXPECT_TRUE(text.contains(QStringLiteral("│ ⛔ ") + kQtErrorPrefix + QStringLiteral("StartupTest_AToolkitError")))
        << "the stack starts at the code that reported the error";
    EXPECT_TRUE(text.contains(QStringLiteral("│ #0   StartupTest_AToolkitError")));
    EXPECT_FALSE(text.contains(QStringLiteral("info only")));
    // The tests' session has no keyring: the start says so once, in the daily file too.
    EXPECT_EQ(text.count(QStringLiteral("No keyring in this session")), 1);
    // Each event is drawn as one bordered box, so counting top corners counts events.
    EXPECT_EQ(text.count(QStringLiteral("┌")), 2) << "two events: the missing keyring and the critical; the warning and the info stay out";
}

TEST_F(StartupTest, WindowStepFindsOnlyTheExactTitle)
{
    QWindow window;
    window.setTitle(QStringLiteral("Orvane Pro"));
    // Set without the minimize, maximize and system menu hints, so the checks below show that the
    // call added them.
    window.setFlags(Qt::Window | Qt::WindowCloseButtonHint);
    // The window's title is contained in the one asked for, so a loose match could show the wrong
    // window.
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
    // The bound is not before + added, since the default store may already hold some of the same
    // roots.
    EXPECT_GE(QSslConfiguration::defaultConfiguration().caCertificates().size(), before);

    // The logger is set up before the failing load, so its message reaches the daily file. In the
    // whole-start tests below, a failed load must leave no such line.
    ASSERT_TRUE(initLogger());
    EXPECT_EQ(loadBundledCaCerts(folders.root() + QStringLiteral("/missing.pem")), 0);
    EXPECT_TRUE(readText(todaysLog()).contains(QStringLiteral("[CaBundle] Failed to load bundled CA roots: ")));
}

TEST_F(StartupTest, AMissingCertificateAssetNeitherStopsStartUpNorReachesTheLog)
{
    pointAtMissingAssets();
    waitForTask(AppStartup::run({}));
    EXPECT_TRUE(getIt().isReady<EncryptedPreferences>());
    // This entry proves that the log is being written; without it the missing CaBundle text would
    // also hold for a file that is not there.
    loggerDavuveZaz().error(QStringLiteral("after start"));
    const QString text = readText(todaysLog());
    EXPECT_TRUE(text.contains(QStringLiteral("after start")));
    EXPECT_FALSE(text.contains(QStringLiteral("CaBundle")));
}

TEST_F(StartupTest, TheBundledRootsAreInTheTrustStoreBeforeTheStartsFirstRequestAndTheLoopRunsWhileTheyAreRead)
{
    // Declared first and so destroyed last: the saved trust store comes back only after late is
    // gone and its writer is joined. Beginning with no CA certificate also makes the count further
    // down exact.
    const EmptyTrustStore emptyStore;
    const QByteArray bundle = bundledCertificates();
    const auto inBundle = QSslCertificate::fromData(bundle, QSsl::Pem).size();
    ASSERT_GT(inBundle, 10);
    LateBundle late(pointAtOwnAssets(), bundle);

    // This has to return although the bundle cannot be read to its end yet; a start that waited
    // for the roots here would hang.
    waitForTask(AppStartup::runUntilFirstScreen({QStringLiteral("orvane-pro")}));
    // In place of the registry's sync hooks: the queue pass is the start's first request.
    qsizetype rootsAtFirstRequest = -1;
    AppStartup::SyncHooks sync;
    sync.startSyncQueue = [&rootsAtFirstRequest] {
        rootsAtFirstRequest = QSslConfiguration::defaultConfiguration().caCertificates().size();
    };
    AppStartup::setSyncHooks(sync);
    bool fired = false;
    // A zero timer fires when the loop next gets a turn, so a bundle read that blocked this thread
    // would keep it from firing.
    QTimer::singleShot(0, [&fired] { fired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&fired] { return fired; }, 60000)) << "the loop's timer fires while the bundle is read";
    EXPECT_TRUE(CaBundleLoad::pending());
    EXPECT_TRUE(QSslConfiguration::defaultConfiguration().caCertificates().isEmpty());

    // The steps after the first frame, the sync work begun while the bundle is still unread.
    waitForTask(AppStartup::openDatabase());
    bool ended = false;
    auto work = syncWorkUntilEnd(&ended);
    // A second turn of the loop gives a queue pass that does not wait for the roots the chance to
    // show itself.
    fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&fired] { return fired; }, 60000));
    EXPECT_EQ(rootsAtFirstRequest, -1) << "the queue pass began before the roots were installed";
    EXPECT_FALSE(ended);

    // From here the read can end, the roots go in, the queue pass runs and the sync work finishes.
    // Waiting for ended therefore covers every step checked below.
    late.letGo();
    ASSERT_TRUE(QTest::qWaitFor([&ended] { return ended; }, 60000));
    // For a bundle of 140 certificates the queue pass must see 140: a smaller number would mean
    // that it ran before the whole bundle was installed.
    EXPECT_EQ(rootsAtFirstRequest, inBundle);
    EXPECT_FALSE(CaBundleLoad::pending());
    loggerDavuveZaz().error(QStringLiteral("after start"));
    EXPECT_FALSE(readText(todaysLog()).contains(QStringLiteral("CaBundle"))) << "the load's report went to the silent logger";
}

TEST_F(StartupTest, AMissingOrBadBundleLeavesTheTrustStoreAsItWasAndLogsNothing)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> bytes; // none: no bundle file
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt},
        {"no certificate", QByteArrayLiteral("-----BEGIN CERTIFICATE-----\nbm90IGEgY2VydGlmaWNhdGU=\n-----END CERTIFICATE-----\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list itself is kept and not just its size, so an exchange of certificates would be
        // noticed too.
        const QList<QSslCertificate> before = QSslConfiguration::defaultConfiguration().caCertificates();
        const QString path = pointAtOwnAssets();
        // The missing case needs the file gone, and mkfifo needs the name free.
        QFile::remove(path);
        // Left empty in the missing case. A LateBundle cannot be moved, so emplace builds it in
        // place.
        std::optional<LateBundle> late;
        if (c.bytes)
            late.emplace(path, *c.bytes);

        waitForTask(AppStartup::runUntilFirstScreen({QStringLiteral("orvane-pro")}));
        // The bad bundle is read only now, after the logger is configured.
        if (late)
            late->letGo();
        waitForTask(AppStartup::runAfterFirstFrame());
        // A load that found no certificate still has to count as finished, or sync work waiting
        // for it would be held up.
        EXPECT_FALSE(CaBundleLoad::pending());
        EXPECT_EQ(QSslConfiguration::defaultConfiguration().caCertificates(), before);
        loggerDavuveZaz().error(QStringLiteral("after start"));
        const QString text = readText(todaysLog());
        EXPECT_TRUE(text.contains(QStringLiteral("after start")));
        EXPECT_FALSE(text.contains(QStringLiteral("CaBundle")));

        // TearDown runs only once, after the loop, so the state is put back by hand between the
        // cases. The log file goes as well, or the second case would find the first one's "after
        // start" in it.
        late.reset();
        setLoggerForTests(nullptr);
        test_support::startFresh();
        PushMessaging::resetForTests();
        AppStartup::setSyncHooks({});
        QFile::remove(todaysLog());
    }
}
