#include "ui/ui_fixture.h"

#include "app/start_hooks.h"
#include "app_startup/app_startup.h"
#include "db/app_database.h"
#include "db/database_opener.h"
#include "db/database_opener_thread.h"
#include "platform/encrypted_preferences.h"
#include "routes/navigator.h"
#include "screens/splash/splash_screen.h"
#include "service_locator.h"
#include "services/database_error_state_service.h"
#include "support/fresh_state.h"
#include "support/shop_seed.h"
#include "widgets/common/modal_overlay.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QThread>

#include <condition_variable>
#include <mutex>
#include <thread>

// The start opens the database file on a thread of its own while the splash screen waits: the
// splash keeps its wait, decides only once the opening has been handed over, and nothing reads
// the database before that; the dashboard then shows the file's figures, and a file the key does
// not open still ends the start at the stored-error dialog.
class StartUpOpeningTest : public UiTest {
protected:
    void TearDown() override
    {
        letTheOpeningEnd();
        AppStartup::setDatabaseWarmUp({});
        AppStartup::setSyncHooks({});
        UiTest::TearDown();
    }

    std::shared_ptr<AppDatabase> database() { return getIt().get<AppDatabase>(); }
    QString filePath() const { return DatabaseOpenOptions::standard().path; }

    // A fresh registry whose database object has not been opened yet (as at a program start).
    void freshRegistry()
    {
        test_support::clearRegistries();
        setupLocator();
    }

    // The signed-in session of the shop's company, offline, with the passcode off.
    void signIn()
    {
        storeString(QStringLiteral("session_token"), QStringLiteral("tok"));
        storeString(QStringLiteral("user_id"), QStringLiteral("user-1"));
        storeString(QStringLiteral("company_id"), test_support::kShopCompany);
    }

    // The opening thread stops after the opening, before the hand-over, until the test lets it
    // go on (at most a minute, so that a fault cannot hang the run).
    void holdTheOpeningOpen()
    {
        AppStartup::setDatabaseWarmUp([this]() -> std::function<void()> {
            return [this, opened = database().get()] {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_openingThread = std::this_thread::get_id();
                m_openedThere = opened->isOpen();
                m_held = true;
                m_cv.notify_all();
                m_cv.wait_for(lock, std::chrono::minutes(1), [this] { return m_released; });
            };
        });
    }
    void letTheOpeningEnd()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_cv.notify_all();
    }
    bool openingHeld()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_held;
    }

    static QString figure(QWidget* root, const char* card)
    {
        auto* c = root->findChild<QWidget*>(QString::fromLatin1(card));
        auto* v = c ? c->findChild<QLabel*>(QStringLiteral("figureValue")) : nullptr;
        return v ? v->text() : QString();
    }
    static QByteArray digestOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_held = false;
    bool m_released = false;
    bool m_openedThere = false;
    std::thread::id m_openingThread;
};

TEST_F(StartUpOpeningTest, TheSplashWaitsForTheOpeningThenTheDashboardShowsTheFilesFigures)
{
    // The shop's file: three customers and a supplier, written and closed.
    for (int i = 0; i < 3; ++i)
        test_support::seedParty({.id = QStringLiteral("cust-%1").arg(i), .name = QStringLiteral("Customer %1").arg(i), .type = 1});
    test_support::seedParty({.id = QStringLiteral("supp-1"), .name = QStringLiteral("Supplier"), .type = 2});
    freshRegistry();
    signIn();

    // The sync work reads the database: it must start only once the database is handed over.
    bool syncStartedAfterHandOver = false;
    int syncStarts = 0;
    AppStartup::setSyncHooks({[&] {
                                  ++syncStarts;
                                  syncStartedAfterHandOver = !db::opener_thread::running(*database())
                                      && QThread::currentThread() == QCoreApplication::instance()->thread();
                              },
                              {}});
    bool asked = false;
    StartHooks::instance().isOnline = [&]() -> QCoro::Task<bool> {
        asked = true;
        co_return false;
    };
    holdTheOpeningOpen();
    AppStartup::openDatabase();
    startApp();
    ASSERT_TRUE(qobject_cast<SplashScreen*>(app->navigator()->currentPage()));
    ASSERT_TRUE(waitFor([&] { return asked && openingHeld(); }));
    // The start decision has begun (no wait is left: the fixture makes it 0); while the opening
    // runs it goes no further, however many turns the loop takes.
    for (int turn = 0; turn < 50; ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(qobject_cast<SplashScreen*>(app->navigator()->currentPage())) << "the decision did not wait for the opening";
    EXPECT_TRUE(db::opener_thread::running(*database()));
    EXPECT_EQ(syncStarts, 0);

    letTheOpeningEnd();
    ASSERT_TRUE(waitFor([&] { return app->navigator()->currentPage()->property("routeName").toString() == QStringLiteral("/dashboard"); }));
    EXPECT_TRUE(m_openedThere) << "the warm-up ran before the file was open";
    EXPECT_NE(m_openingThread, std::this_thread::get_id()) << "the file was opened on the UI thread";
    EXPECT_EQ(syncStarts, 1);
    EXPECT_TRUE(syncStartedAfterHandOver);
    ASSERT_TRUE(waitFor([&] { return figure(app->navigator()->currentPage(), "totalCustomersCard") == QStringLiteral("3"); }))
        << figure(app->navigator()->currentPage(), "totalCustomersCard").toStdString();
    EXPECT_EQ(DatabaseErrorStateService::hasError(), false);
    EXPECT_EQ(db::opener_thread::waits(*database()), 0) << "something used the database before the hand-over";
}

// The 2 seconds (here shortened) count from the decision's start and run alongside the opening:
// the splash stays at least that long, however quickly the file opens.
TEST_F(StartUpOpeningTest, TheSplashKeepsItsWaitAlongsideTheOpening)
{
    freshRegistry();
    signIn();
    constexpr int kWaitMs = 600;
    SplashScreen::setDecisionDelayForTests(kWaitMs);
    QElapsedTimer shown;
    bool asked = false;
    StartHooks::instance().isOnline = [&]() -> QCoro::Task<bool> {
        asked = true;
        shown.start();
        co_return false;
    };
    AppStartup::openDatabase();
    startApp();
    ASSERT_TRUE(waitFor([&] { return app->navigator()->currentPage()->property("routeName").toString() == QStringLiteral("/dashboard"); }));
    EXPECT_GE(shown.elapsed(), kWaitMs);
    EXPECT_EQ(db::opener_thread::waits(*database()), 0);
}

// A file written with another key: the opening (on its thread) stores the wrong-key error and
// leaves the file as it was; the splash shows the stored-error dialog and goes nowhere else.
TEST_F(StartUpOpeningTest, AFileTheKeyDoesNotOpenStillEndsTheStartAtTheErrorDialog)
{
    {
        DatabaseOpenOptions other = DatabaseOpenOptions::standard();
        other.key = QStringLiteral("a key this installation never kept");
        other.otherKeys.clear();
        AppDatabase written(other);
        written.customStatement(QStringLiteral("CREATE TABLE kept (v TEXT)"));
        written.customStatement(QStringLiteral("INSERT INTO kept VALUES ('the shop''s books')"));
    }
    const QByteArray before = digestOf(filePath());
    ASSERT_FALSE(before.isEmpty());
    freshRegistry();
    signIn();
    holdTheOpeningOpen();
    AppStartup::openDatabase();
    startApp();
    ASSERT_TRUE(waitFor([&] { return openingHeld(); }));
    for (int turn = 0; turn < 50; ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(ModalOverlay::openOverlays(app->window()).isEmpty()) << "the error was shown before the opening had ended";
    letTheOpeningEnd();

    ASSERT_TRUE(waitFor([&] { return !ModalOverlay::openOverlays(app->window()).isEmpty(); }));
    ModalOverlay* dialog = ModalOverlay::openOverlays(app->window()).first();
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Database Key Does Not Open the File"));
    EXPECT_EQ(database()->connectionKind(), DatabaseConnectionKind::InMemory);
    for (int turn = 0; turn < 50; ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(qobject_cast<SplashScreen*>(app->navigator()->currentPage())) << "a route followed the error";
    EXPECT_FALSE(exitCode.has_value());
    EXPECT_EQ(digestOf(filePath()), before) << "the file was changed";
    EXPECT_EQ(db::opener_thread::waits(*database()), 0);
}

// On the database layer: a statement of the UI thread during the opening waits for it (and is
// counted) and reads what the file holds; the hand-over follows on the UI thread's loop.
TEST_F(StartUpOpeningTest, AStatementDuringTheOpeningWaitsForItAndReadsTheFile)
{
    test_support::seedParty({.id = QStringLiteral("cust-1"), .name = QStringLiteral("Asha"), .type = 1});
    freshRegistry();
    bool handedOver = false;
    std::thread::id openedOn;
    ASSERT_TRUE(db::opener_thread::start(
        *database(), [&] { openedOn = std::this_thread::get_id(); }, [&] { handedOver = true; }));
    EXPECT_FALSE(db::opener_thread::start(*database())) << "a second opening began";
    const auto rows = database()->customSelect(QStringLiteral("SELECT name FROM parties WHERE id = 'cust-1'"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().readText(QStringLiteral("name")), QStringLiteral("Asha"));
    EXPECT_NE(openedOn, std::this_thread::get_id());
    EXPECT_FALSE(db::opener_thread::running(*database()));
    EXPECT_LE(db::opener_thread::waits(*database()), 1);
    ASSERT_TRUE(waitFor([&] { return handedOver; }));
    EXPECT_EQ(database()->connectionKind(), DatabaseConnectionKind::File);
}
