#include "ui/ui_fixture.h"

#include "composition/start_hooks.h"
#include "composition/app_startup.h"
#include "db/app_database.h"
#include "db/database_lending.h"
#include "db/database_opener.h"
#include "platform/connectivity.h"
#include "routes/navigator.h"
#include "screens/splash/splash_screen.h"
#include "composition/service_locator.h"
#include "repositories/dashboard_statistics_repository.h"
#include "db/database_error_state_service.h"
#include "repositories/transaction_repository_support.h"
#include "utils/startup_wait.h"
#include "support/foreign_books.h"
#include "support/fresh_state.h"
#include "support/shop_seed.h"
#include "widgets/common/modal_overlay.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// The start keeps its order: the file is opened by the activity-log upload's read, which is
// waited for before the splash reads or decides anything (AppStartup::run takes both before the
// first screen; the program takes them after the splash's first frame, with the opening on a
// thread of its own: first_frame_start_test); only then, while the splash waits, a thread of its own
// borrows the open database and reads what the dashboard opens with. The pulls (they write) and
// the decision wait for it to hand the database back; a statement of the UI thread meanwhile
// waits for the hand-over; a file the key does not open still ends the start at the error dialog.
class StartWarmUpTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        NetworkHelper::setOverrideForTests(false);
    }
    void TearDown() override
    {
        release();
        UiTest::TearDown();
        NetworkHelper::setOverrideForTests(std::nullopt);
    }

    std::shared_ptr<AppDatabase> database() { return getIt().get<AppDatabase>(); }
    QString filePath() const { return DatabaseOpenOptions::standard().path; }

    // A fresh registry whose database object has not been opened yet (as at a program start),
    // then the sign-in of the shop's company, with the passcode off.
    void startAfresh()
    {
        test_support::clearRegistries();
        setupLocator();
        storeString(QStringLiteral("session_token"), QStringLiteral("tok"));
        storeString(QStringLiteral("user_id"), QStringLiteral("user-1"));
        storeString(QStringLiteral("company_id"), test_support::kShopCompany);
    }

    // The start-up's own last step before the first screen: the queue replay started and the
    // activity-log upload waited for, with the hooks the registry installs.
    void runTheSyncWork() { EXPECT_EQ(waitForTask(AppStartup::startSyncWork()), 0); }

    // The warm-up as the program lends it, except that its thread waits before its reads until
    // the test lets it go on (at most a minute, so that a fault cannot hang the run).
    void holdTheWarmUp()
    {
        StartHooks::instance().warmUpDatabase = [this] {
            AppDatabase* raw = database().get();
            m_lent = db::lending::lend(*raw, [this, raw] {
                {
                    std::unique_lock<std::mutex> lock(m_mutex);
                    m_borrower = std::this_thread::get_id();
                    m_held = true;
                    m_cv.notify_all();
                    m_cv.wait_for(lock, std::chrono::minutes(1), [this] { return m_released; });
                }
                const std::shared_ptr<AppDatabase> borrowed(std::shared_ptr<AppDatabase>{}, raw);
                const std::optional<QString> company = test_support::kShopCompany;
                DashboardStatisticsRepository(borrowed, txn_support::companyAndChildIdsFrom(borrowed), {}, [company] { return company; })
                    .readWhatTheDashboardOpensWith();
            });
        };
    }
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_cv.notify_all();
    }
    bool held()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_held;
    }

    QString route() const { return app->navigator()->currentPage()->property("routeName").toString(); }
    bool onSplash() const { return qobject_cast<SplashScreen*>(app->navigator()->currentPage()) != nullptr; }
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
    static void turnTheLoop(int turns)
    {
        for (int turn = 0; turn < turns; ++turn)
            QCoreApplication::processEvents();
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_held = false;
    bool m_released = false;
    bool m_lent = false;
    std::thread::id m_borrower;
};

TEST_F(StartWarmUpTest, TheUploadOpensTheFileBeforeTheSplashWhoseWarmUpKeepsItsWaitAndTheDashboardShowsTheFilesFigures)
{
    for (int i = 0; i < 3; ++i)
        test_support::seedParty({.id = QStringLiteral("cust-%1").arg(i), .name = QStringLiteral("Customer %1").arg(i), .type = 1});
    test_support::seedParty({.id = QStringLiteral("supp-1"), .name = QStringLiteral("Supplier"), .type = 2});
    startAfresh();

    runTheSyncWork();
    // The upload's read of the unsent rows opened the file, on this thread, before any screen.
    EXPECT_TRUE(database()->isOpen());
    EXPECT_EQ(database()->connectionKind(), DatabaseConnectionKind::File);
    EXPECT_FALSE(db::lending::lent(*database()));

    // The program's own warm-up, watched: it lends the open database as the splash starts.
    constexpr int kWaitMs = 400;
    SplashScreen::setDecisionDelayForTests(kWaitMs);
    StartHooks& hooks = StartHooks::instance();
    bool lentAtTheSplash = false;
    bool splashShownFirst = false;
    hooks.warmUpDatabase = [this, &lentAtTheSplash, &splashShownFirst, warmUp = hooks.warmUpDatabase] {
        splashShownFirst = app && onSplash();
        warmUp();
        lentAtTheSplash = db::lending::lent(*database());
    };
    QElapsedTimer waited;
    hooks.isOnline = [&]() -> QCoro::Task<bool> {
        waited.start();
        co_return false;
    };
    startApp();
    ASSERT_TRUE(waitFor([&] { return route() == QStringLiteral("/dashboard"); }));
    const qint64 splashWait = waited.elapsed();
    EXPECT_TRUE(splashShownFirst);
    EXPECT_TRUE(lentAtTheSplash) << "the dashboard's reads did not run beside the splash's wait";
    EXPECT_GE(splashWait, kWaitMs) << "the splash did not keep its wait";
    EXPECT_FALSE(db::lending::lent(*database()));
    ASSERT_TRUE(waitFor([&] { return figure(app->navigator()->currentPage(), "totalCustomersCard") == QStringLiteral("3"); }))
        << figure(app->navigator()->currentPage(), "totalCustomersCard").toStdString();
    EXPECT_FALSE(DatabaseErrorStateService::hasError());
    EXPECT_EQ(db::lending::waits(*database()), 0) << "the UI thread used the database while it was on loan";
}

TEST_F(StartWarmUpTest, UntilTheHandOverThePullsAndTheDecisionWaitAndAStatementOfTheUiThreadWaitsForIt)
{
    test_support::seedParty({.id = QStringLiteral("cust-1"), .name = QStringLiteral("Asha"), .type = 1});
    startAfresh();
    runTheSyncWork();
    holdTheWarmUp();

    // Online and signed in: both pulls would start at once; they write, so they wait.
    QStringList pulls;
    bool pulledOnLoan = false;
    class Pull : public MasterDataPull {
    public:
        Pull(QStringList* started, std::function<bool()> onLoan, bool* pulledOnLoan)
            : m_started(started), m_onLoan(std::move(onLoan)), m_pulledOnLoan(pulledOnLoan) {}
        void syncMasterDataForSyncQueue() override { note(QStringLiteral("reference")); }
        void syncMasterData() override
        {
            note(QStringLiteral("company"));
            QTimer::singleShot(0, this, [this] { emit succeeded(); });
        }

    private:
        void note(const QString& pull)
        {
            m_started->append(pull);
            if (m_onLoan())
                *m_pulledOnLoan = true;
        }
        QStringList* m_started;
        std::function<bool()> m_onLoan;
        bool* m_pulledOnLoan;
    };
    StartHooks& hooks = StartHooks::instance();
    hooks.isOnline = []() -> QCoro::Task<bool> { co_return true; };
    hooks.isLogin = [] { return true; };
    hooks.createMasterDataPull = [&]() -> std::unique_ptr<MasterDataPull> {
        return std::make_unique<Pull>(&pulls, [this] { return db::lending::lent(*database()); }, &pulledOnLoan);
    };
    startApp();
    ASSERT_TRUE(waitFor([&] { return held(); }));
    ASSERT_TRUE(m_lent);
    EXPECT_NE(m_borrower, std::this_thread::get_id()) << "the reads ran on the UI thread";
    turnTheLoop(50);
    EXPECT_TRUE(onSplash()) << "the start decided while the database was on loan";
    EXPECT_TRUE(pulls.isEmpty()) << "a pull started while the database was on loan";

    // A statement of this thread now waits for the loan to end (the test lets the borrower go
    // on once the wait has begun) and then reads what the file holds.
    std::thread letGo([this] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (db::lending::waits(*database()) == 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        release();
    });
    const auto rows = database()->customSelect(QStringLiteral("SELECT name FROM parties WHERE id = 'cust-1'"));
    letGo.join();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().readText(QStringLiteral("name")), QStringLiteral("Asha"));
    EXPECT_EQ(db::lending::waits(*database()), 1);

    ASSERT_TRUE(waitFor([&] { return route() == QStringLiteral("/dashboard"); }));
    EXPECT_EQ(pulls, (QStringList{QStringLiteral("reference"), QStringLiteral("company")}));
    EXPECT_FALSE(pulledOnLoan);
    EXPECT_FALSE(db::lending::lent(*database()));
    ASSERT_TRUE(waitFor([&] { return figure(app->navigator()->currentPage(), "totalCustomersCard") == QStringLiteral("1"); }));
}

// A file written with another key: the upload's read stores the wrong-key error before the
// first screen and leaves the file as it was; the splash shows the stored-error dialog, lends
// nothing and goes nowhere else.
TEST_F(StartWarmUpTest, AFileTheKeyDoesNotOpenStillEndsTheStartAtTheErrorDialog)
{
    test_support::writeBooksWithAnotherKey();
    const QByteArray before = digestOf(filePath());
    ASSERT_FALSE(before.isEmpty());
    startAfresh();
    runTheSyncWork();
    EXPECT_TRUE(DatabaseErrorStateService::hasError());

    bool warmedUp = false;
    StartHooks& hooks = StartHooks::instance();
    hooks.warmUpDatabase = [&warmedUp, warmUp = hooks.warmUpDatabase] {
        warmedUp = true;
        warmUp();
    };
    startApp();
    ASSERT_TRUE(waitFor([&] { return !ModalOverlay::openOverlays(app->mainWindow()).isEmpty(); }));
    ModalOverlay* dialog = ModalOverlay::openOverlays(app->mainWindow()).first();
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Database Key Does Not Open the File"));
    EXPECT_EQ(database()->connectionKind(), DatabaseConnectionKind::InMemory);
    turnTheLoop(50);
    EXPECT_TRUE(onSplash()) << "a route followed the error";
    EXPECT_FALSE(warmedUp);
    EXPECT_FALSE(db::lending::lent(*database()));
    EXPECT_FALSE(exitCode.has_value());
    EXPECT_EQ(digestOf(filePath()), before) << "the file was changed";
}

// On the database layer: the borrowing thread only reads (a write there is refused and leaves
// the file as it was), an engine is lent once at a time, and the hand-over reaches the lending
// thread's loop.
TEST_F(StartWarmUpTest, OnLoanTheDatabaseIsOnlyReadAndItIsLentOnceAtATime)
{
    test_support::seedParty({.id = QStringLiteral("cust-1"), .name = QStringLiteral("Asha"), .type = 1});
    startAfresh();
    runTheSyncWork();
    const std::shared_ptr<AppDatabase> shop = database();
    bool refused = false;
    std::size_t seen = 0;
    std::thread::id readOn;
    ASSERT_TRUE(db::lending::lend(*shop, [&] {
        readOn = std::this_thread::get_id();
        try {
            shop->customStatement(QStringLiteral("DELETE FROM parties"), {}, {QStringLiteral("parties")});
        } catch (const db::DatabaseException&) {
            refused = true;
        }
        seen = shop->customSelect(QStringLiteral("SELECT id FROM parties")).size();
    }));
    EXPECT_FALSE(db::lending::lend(*shop, {})) << "lent twice at once";
    bool handedOver = false;
    auto waiting = [&]() -> QCoro::Task<void> {
        co_await db::lending::handedOver(*shop);
        handedOver = true;
    };
    auto handing = waiting();
    ASSERT_TRUE(waitFor([&] { return handedOver; }));
    EXPECT_FALSE(db::lending::lent(*shop));
    EXPECT_TRUE(refused) << "a write ran on the borrowing thread";
    EXPECT_EQ(seen, 1u);
    EXPECT_NE(readOn, std::this_thread::get_id());
    EXPECT_EQ(shop->customSelect(QStringLiteral("SELECT id FROM parties")).size(), 1u);
    EXPECT_EQ(db::lending::waits(*shop), 0);
}
