#include "ui/ui_fixture.h"

#include "app/first_frame_start.h"
#include "composition/start_hooks.h"
#include "composition/app_startup.h"
#include "composition/qt_error_hook.h"
#include "utils/startup_wait.h"
#include "db/app_database.h"
#include "db/database_error_state_service.h"
#include "db/database_key.h"
#include "db/database_lending.h"
#include "db/database_opener.h"
#include "platform/connectivity.h"
#include "platform/build_flavour.h"
#include "platform/credential_store.h"
#include "platform/env_file.h"
#include "platform/push_messaging.h"
#include "routes/navigator.h"
#include "screens/splash/splash_screen.h"
#include "composition/service_locator.h"
#include "support/foreign_books.h"
#include "support/fresh_state.h"
#include "support/shop_seed.h"
#include "platform/logger/logger.h"
#include "widgets/common/modal_overlay.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <cstdio>
#include <mutex>

namespace {

// Holds the first event of the database's opening (its cipher steps, or the key's absence) logged
// from a thread other than the UI thread until the test lets it go on, at most a minute.
class HoldingLogger : public Logger {
public:
    explicit HoldingLogger(QThread* ui)
        : m_ui(ui)
    {
    }
    void log(LogLevel, const QString& message, const std::optional<QString>& = std::nullopt,
             const std::optional<QString>& = std::nullopt) override
    {
        if (QThread::currentThread() == m_ui
            || !(message.contains(QLatin1String("SQLCipher")) || message.contains(QLatin1String("DATABASE ERROR"))))
            return;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_lines.append(message);
        if (m_heldOnce)
            return;
        m_heldOnce = true;
        m_held = true;
        m_cv.notify_all();
        m_cv.wait_for(lock, std::chrono::minutes(1), [this] { return m_released; });
        m_held = false;
    }
    bool held()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_held;
    }
    QStringList lines()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_cv.notify_all();
    }

private:
    QThread* m_ui;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    QStringList m_lines;
    bool m_heldOnce = false;
    bool m_held = false;
    bool m_released = false;
};

// The event loop's turns from the start of the start-up to the splash screen's first frame: a
// zero timer ticks on every turn, and the longest stretch without a tick (the first tick after
// the start, and the frame after the last tick, counted) is the longest the loop was kept from
// turning before the frame. Ticks go on being counted after the frame.
class LoopProbe : public QObject {
public:
    LoopProbe()
    {
        m_clock.start();
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
        qApp->installEventFilter(this);
    }
    ~LoopProbe() override { qApp->removeEventFilter(this); }

    // Called on the splash's first frame, on the UI thread.
    std::function<void()> onFirstFrame;
    bool framed() const { return m_framedAt >= 0; }
    qint64 framedAfterMs() const { return m_framedAt; }
    qint64 longestBlockMs() const { return m_longest; }
    int ticks() const { return m_ticks; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!framed() && event->type() == QEvent::Paint && qobject_cast<SplashScreen*>(watched)) {
            gap();
            m_framedAt = m_clock.elapsed();
            if (onFirstFrame)
                onFirstFrame();
        }
        return false;
    }

private:
    void tick()
    {
        ++m_ticks;
        if (!framed())
            gap();
    }
    void gap()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_framedAt = -1;
    int m_ticks = 0;
};

enum class StartBooks { TheShopsFile, WrittenWithAnotherKey, KeyNotOnThisComputer };

struct StartCase {
    const char* name;
    StartBooks books;
    // Where the start ends: the dashboard, or the stored-error dialog with this title.
    const char* dialogTitle;
    DatabaseConnectionKind kind;
};

// The case's name in the test's report.
void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class FirstFrameStartTest : public UiTest, public ::testing::WithParamInterface<StartCase> {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        NetworkHelper::setOverrideForTests(false);
    }
    void TearDown() override
    {
        if (m_logger)
            m_logger->release();
        // The steps' end (they begin at the latest a second after the splash is shown), so that
        // nothing of this start outlives the test.
        if (app && StartHooks::instance().startUpFinished) {
            auto ended = std::make_shared<bool>(false);
            auto watching = watchEnd(StartHooks::instance().startUpFinished(), ended);
            EXPECT_TRUE(waitFor([ended] { return *ended; }, 60000)) << "the start-up's steps did not end";
        }
        UiTest::TearDown();
        uninstallQtErrorHook();
        setLoggerForTests(nullptr);
        setIsDevApp(false);
        AppStartup::setSyncHooks({});
        PushMessaging::resetForTests();
        EnvFile::setValues({});
        NetworkHelper::setOverrideForTests(std::nullopt);
    }

    // The books of the case at the database's path, then a registry whose database object has not
    // been opened (as at a program start), signed in to the shop's company, passcode off.
    void prepare(StartBooks books)
    {
        m_path = DatabaseOpenOptions::standard().path;
        if (books == StartBooks::TheShopsFile) {
            for (int i = 0; i < 3; ++i)
                test_support::seedParty({.id = QStringLiteral("cust-%1").arg(i), .name = QStringLiteral("Customer %1").arg(i), .type = 1});
        } else if (books == StartBooks::WrittenWithAnotherKey) {
            test_support::writeBooksWithAnotherKey();
        } else {
            test_support::seedParty({.id = QStringLiteral("cust-1"), .name = QStringLiteral("Asha"), .type = 1});
        }
        test_support::clearRegistries();
        if (books == StartBooks::KeyNotOnThisComputer)
            ASSERT_TRUE(CredentialStore::remove(QString::fromLatin1(DatabaseKey::kCredentialKey)));
        storeString(QStringLiteral("session_token"), QStringLiteral("tok"));
        storeString(QStringLiteral("user_id"), QStringLiteral("user-1"));
        storeString(QStringLiteral("company_id"), test_support::kShopCompany);
        m_before = digestOf(m_path);
    }
    static QCoro::Task<void> watchEnd(QCoro::Task<void> finishing, std::shared_ptr<bool> ended)
    {
        co_await std::move(finishing);
        *ended = true;
    }

    std::shared_ptr<AppDatabase> database() { return getIt().get<AppDatabase>(); }
    bool onSplash() const { return qobject_cast<SplashScreen*>(app->navigator()->currentPage()) != nullptr; }
    QString route() const { return app->navigator()->currentPage()->property("routeName").toString(); }
    static QByteArray digestOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    }
    QString dialogTitle() const
    {
        const auto open = ModalOverlay::openOverlays(app->mainWindow());
        auto* title = open.isEmpty() ? nullptr : open.first()->findChild<QLabel*>(QStringLiteral("dialogTitle"));
        return title ? title->text() : QString();
    }

    HoldingLogger* m_logger = nullptr;
    QString m_path;
    QByteArray m_before;
};

// The program's start as main makes it: the steps before the first screen, the window at the
// splash, whose first frame is drawn before the database is touched; then the opening on a
// thread of its own while the loop turns and the splash neither reads nor decides; then the start
// ends where the books lead, the dashboard or the error dialog of the case, with the file as it was
// unless it opened.
TEST_P(FirstFrameStartTest, TheSplashDrawsBeforeTheOpeningWhichRunsBesideTheTurningLoop)
{
    const StartCase c = GetParam();
    prepare(c.books);
    bool warmedUp = false;
    bool openAtTheFrame = true;
    bool lentAtTheFrame = true;
    LoopProbe probe;
    probe.onFirstFrame = [&] {
        const std::shared_ptr<AppDatabase> db = database();
        openAtTheFrame = db->isOpen();
        lentAtTheFrame = db::lending::lent(*db);
    };

    waitForTask(AppStartup::runUntilFirstScreen({QStringLiteral("orvane-pro")}));
    auto* logger = new HoldingLogger(QThread::currentThread());
    setLoggerForTests(std::unique_ptr<Logger>(logger));
    m_logger = logger;
    installFirstFrameStart();
    StartHooks& hooks = StartHooks::instance();
    hooks.warmUpDatabase = [&warmedUp, warmUp = hooks.warmUpDatabase] {
        warmedUp = true;
        warmUp();
    };
    app = std::make_unique<MyApp>();
    app->start();
    AppStartup::afterAppCreated();

    ASSERT_TRUE(waitFor([&] { return probe.framed(); })) << "the splash drew no frame";
    EXPECT_FALSE(openAtTheFrame) << "the database was opened before the splash's first frame";
    EXPECT_FALSE(lentAtTheFrame) << "the opening began before the splash's first frame";
    std::printf("[ %s ] first frame after %lld ms; longest event-loop block before it %lld ms\n", c.name,
                static_cast<long long>(probe.framedAfterMs()), static_cast<long long>(probe.longestBlockMs()));
    RecordProperty("longest_block_before_first_frame_ms", static_cast<int>(probe.longestBlockMs()));

    // The opening, held on its own thread: the loop turns meanwhile, and the splash waits for it.
    ASSERT_TRUE(waitFor([&] { return logger->held(); })) << "the opening logged nothing from a thread of its own";
    EXPECT_TRUE(db::lending::lent(*database()));
    const int ticksWhileHeld = probe.ticks();
    ASSERT_TRUE(waitFor([&] { return probe.ticks() >= ticksWhileHeld + 20; })) << "the loop stood still during the opening";
    EXPECT_TRUE(onSplash());
    EXPECT_FALSE(warmedUp) << "the splash went on before the opening had ended";
    EXPECT_TRUE(ModalOverlay::openOverlays(app->mainWindow()).isEmpty());
    logger->release();

    if (c.dialogTitle) {
        ASSERT_TRUE(waitFor([&] { return !dialogTitle().isEmpty(); }));
        EXPECT_EQ(dialogTitle(), QString::fromUtf8(c.dialogTitle));
        EXPECT_TRUE(onSplash()) << "a route followed the error";
        EXPECT_FALSE(warmedUp);
        EXPECT_EQ(digestOf(m_path), m_before) << "the file was changed";
    } else {
        ASSERT_TRUE(waitFor([&] { return route() == QStringLiteral("/dashboard"); }));
        EXPECT_TRUE(warmedUp);
        EXPECT_FALSE(DatabaseErrorStateService::hasError());
    }
    EXPECT_EQ(database()->connectionKind(), c.kind);
    EXPECT_EQ(db::lending::waits(*database()), 0) << "a statement of the UI thread waited for the opening";
    EXPECT_FALSE(exitCode.has_value());
}

INSTANTIATE_TEST_SUITE_P(Books, FirstFrameStartTest,
                         ::testing::Values(StartCase{"the shop's file", StartBooks::TheShopsFile, nullptr, DatabaseConnectionKind::File},
                                           StartCase{"written with another key", StartBooks::WrittenWithAnotherKey,
                                                     "Database Key Does Not Open the File", DatabaseConnectionKind::InMemory},
                                           StartCase{"key not on this computer", StartBooks::KeyNotOnThisComputer,
                                                     "Database Key Not on This Computer", DatabaseConnectionKind::InMemory}),
                         [](const ::testing::TestParamInfo<StartCase>& info) {
                             switch (info.param.books) {
                             case StartBooks::TheShopsFile: return std::string("TheShopsFile");
                             case StartBooks::WrittenWithAnotherKey: return std::string("WrittenWithAnotherKey");
                             case StartBooks::KeyNotOnThisComputer: return std::string("KeyNotOnThisComputer");
                             }
                             return std::string();
                         });

} // namespace
