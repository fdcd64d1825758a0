/*
 * Follows the application's start from the splash page to where it ends: language selection,
 * sign-in, dashboard, a passcode entry, an error dialog or an exit. Tests of the start prepare
 * stored values and StartHooks first, call startApp(), and then wait, because the splash decides
 * asynchronously. A requested exit appears in exitCode while the test goes on running. Two tests
 * hold the splash with a long delay and call the stored-error check and the passcode gate directly
 * on its page.
 */
#include "ui_fixture.h"

#include "app/my_app.h"
#include "composition/start_hooks.h"
#include "platform/encrypted_preferences.h"
#include "routes/navigator.h"
#include "screens/language/language_selection_screen.h"
#include "screens/auth/login_screen.h"
#include "widgets/common/not_available_screen.h"
#include "screens/splash/passcode_gate.h"
#include "screens/splash/splash_screen.h"
#include "screens/splash/stored_database_error_dialog.h"
#include "db/database_error_state_service.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/modal_overlay.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Gives an empty string when there is no page or the page carries no route name, so a wait for a
// certain route simply goes on until that page arrives.
QString currentRoute(MyApp& app)
{
    if (qobject_cast<LoginScreen*>(app.navigator()->currentPage()))
        return QStringLiteral("/login");
    QWidget* page = app.navigator()->currentPage();
    if (auto* na = qobject_cast<NotAvailableScreen*>(page))
        return na->routeName();
    return page ? page->property("routeName").toString() : QString();
}

// A pull that reports what the test tells it to.
class ScriptedPull : public MasterDataPull {
public:
    // Owned by the test and must outlive the pull. It records which pulls were started and in what
    // order.
    QStringList* started;
    // Without a value the company pull succeeds; with one it fails with this text.
    std::optional<QString> companyFailure;
    explicit ScriptedPull(QStringList* s, std::optional<QString> failure)
        : started(s)
        , companyFailure(std::move(failure))
    {
    }
    // Reports only that it is loading and never an end, so a start that waited for the result of
    // this pull would not get past it.
    void syncMasterDataForSyncQueue() override
    {
        started->append(QStringLiteral("reference"));
        emit loading(QStringLiteral("Initializing Master Data..."));
    }
    void syncMasterData() override
    {
        started->append(QStringLiteral("company"));
        emit loading(QStringLiteral("Syncing Master Data..."));
        // The result comes from the event loop 20 ms later, after the caller has had time to wait
        // for it. Passing this as context cancels the timer if the pull is destroyed first.
        QTimer::singleShot(20, this, [this] {
            if (companyFailure)
                emit failed(*companyFailure);
            else
                emit succeeded();
        });
    }
};

} // namespace

TEST_F(UiTest, FirstStartOfflineShowsTheLanguageSelection)
{
    startApp();
    EXPECT_TRUE(qobject_cast<SplashScreen*>(app->navigator()->currentPage()));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<LanguageSelectionScreen*>(app->navigator()->currentPage()) != nullptr; }));
    EXPECT_EQ(app->navigator()->depth(), 1);
    QStringList codes;
    for (auto* tile : app->navigator()->currentPage()->findChildren<LanguageTile*>())
        codes << tile->code();
    // Compares the list as a whole, so it fixes the order of the tiles as well as their number.
    EXPECT_EQ(codes, (QStringList{"en", "gu", "hi", "mr"}));
}

TEST_F(UiTest, SavedLanguageWithoutSessionGoesToSignIn)
{
    storeString(QStringLiteral("selected_locale"), QStringLiteral("mr"));
    startApp();
    // The saved language is already active when startApp() returns, before the splash has decided
    // where to go.
    EXPECT_EQ(LocalizationX::instance().languageCode(), QStringLiteral("mr"));
    auto* splash = app->navigator()->currentPage();
    // Compared with loc() in the active language, so the check holds when the translation is
    // reworded.
    EXPECT_EQ(splash->findChild<QLabel*>(QStringLiteral("splashSubtitle"))->text(), loc("splashSubtitle"));
    ASSERT_TRUE(waitFor([&] { return currentRoute(*app) == QStringLiteral("/login"); }));
    EXPECT_EQ(app->navigator()->depth(), 1);
}

TEST_F(UiTest, StoredUserIdWithEmptyTokenPassesTheGateToTheDashboard)
{
    // An empty token together with a user id still counts as signed in. No passcode is set, so the
    // gate lets the start through to the dashboard.
    storeString(QStringLiteral("session_token"), QString());
    storeString(QStringLiteral("user_id"), QStringLiteral("u-1"));
    startApp();
    ASSERT_TRUE(waitFor([&] { return currentRoute(*app) == QStringLiteral("/dashboard"); }));
    EXPECT_FALSE(exitCode.has_value());
}

TEST_F(UiTest, PasscodeOnAtStartShowsTheEntryWithoutCloseButton)
{
    storeString(QStringLiteral("session_token"), QStringLiteral("tok"));
    EncryptedPreferences::instance().setBool(QStringLiteral("passcode_enabled"), true);
    // Replaces the PIN page with a single button that reports success, so one click unlocks the
    // gate.
    StartHooks::instance().createPinEntry = [](std::function<void(bool)> done) {
        auto* ok = new QPushButton(QStringLiteral("unlock"));
        ok->setObjectName(QStringLiteral("testUnlock"));
        QObject::connect(ok, &QPushButton::clicked, [done] { done(true); });
        return ok;
    };
    startApp();
    ASSERT_TRUE(waitFor([&] { return !ModalOverlay::openOverlays(app->mainWindow()).isEmpty(); }));
    ModalOverlay* gate = ModalOverlay::openOverlays(app->mainWindow()).first();
    // During the start the gate can only be passed, not dismissed, so it must not offer a close
    // button.
    EXPECT_FALSE(gate->findChild<QPushButton*>(QStringLiteral("passcodeCloseButton")));
    QTest::mouseClick(gate->findChild<QPushButton*>(QStringLiteral("testUnlock")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return currentRoute(*app) == QStringLiteral("/dashboard"); }));
    EXPECT_FALSE(exitCode.has_value());
}

TEST_F(UiTest, PasscodeOnWithoutAnEntryEndsTheStart)
{
    storeString(QStringLiteral("session_token"), QStringLiteral("tok"));
    EncryptedPreferences::instance().setBool(QStringLiteral("passcode_enabled"), true);
    // The passcode is on, but this test supplies no entry page. The gate cannot be passed, and the
    // start ends with exit code 0.
    startApp();
    ASSERT_TRUE(waitFor([&] { return exitCode.has_value(); }));
    EXPECT_EQ(*exitCode, 0);
    // Leaves time for a late page change, so the check below would catch a start that went on
    // after asking to exit.
    processEvents(50);
    EXPECT_TRUE(qobject_cast<SplashScreen*>(app->navigator()->currentPage()));
}

TEST_F(UiTest, FailedCompanyPullIsReportedAndTheStartGoesOn)
{
    storeString(QStringLiteral("session_token"), QStringLiteral("tok"));
    QStringList started;
    StartHooks::instance().isOnline = []() -> QCoro::Task<bool> { co_return true; };
    // Every pull made here writes to the same list, so the order can be checked even if the start
    // creates more than one.
    StartHooks::instance().createMasterDataPull = [&] {
        return std::make_unique<ScriptedPull>(&started, QStringLiteral("timeout"));
    };
    startApp();
    ASSERT_TRUE(waitFor([&] { return currentRoute(*app) == QStringLiteral("/dashboard"); }));
    // The reference data is pulled before the company data, and the failure of the second does not
    // keep the dashboard from opening.
    EXPECT_EQ(started, (QStringList{"reference", "company"}));
    ToastOverlay* overlay = CommonSnackbar::overlay();
    ASSERT_TRUE(overlay);
    // Exactly one message: the failed company pull is reported once, and the reference pull leaves
    // no toast of its own.
    ASSERT_EQ(overlay->toasts().size(), 1);
    EXPECT_EQ(overlay->toasts().first()->message(), QStringLiteral("Sync failed: timeout"));
    EXPECT_EQ(overlay->toasts().first()->kind(), ToastCard::Kind::error);
}

TEST_F(UiTest, OnlineButSignedOutDecidesAtOnceAfterTheReferencePull)
{
    // A saved language skips the language selection. With neither token nor user id stored, the
    // start then has to end at sign-in.
    storeString(QStringLiteral("selected_locale"), QStringLiteral("en"));
    QStringList started;
    StartHooks::instance().isOnline = []() -> QCoro::Task<bool> { co_return true; };
    StartHooks::instance().createMasterDataPull = [&] { return std::make_unique<ScriptedPull>(&started, std::nullopt); };
    startApp();
    ASSERT_TRUE(waitFor([&] { return currentRoute(*app) == QStringLiteral("/login"); }));
    // The company pull needs a signed-in user, so only the reference pull may have been started.
    EXPECT_EQ(started, QStringList{"reference"});
}

TEST_F(UiTest, StoredDatabaseErrorStopsTheStartAndCloseAppExits)
{
    // With this token the start would reach the dashboard, so staying on the splash is due to the
    // stored error alone.
    storeString(QStringLiteral("session_token"), QStringLiteral("tok"));
    DatabaseErrorStateService::storeEncryptionFailure(QStringLiteral("nokey"));
    startApp();
    ASSERT_TRUE(waitFor([&] { return !ModalOverlay::openOverlays(app->mainWindow()).isEmpty(); }));
    ModalOverlay* dialog = ModalOverlay::openOverlays(app->mainWindow()).first();
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Database Encryption Failure"));
    // Only the beginning is compared: the stored detail "nokey" follows a blank line, and more
    // text may come after it.
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text().startsWith(
        QStringLiteral("Database encryption could not be initialized:\n\nnokey")));
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("dialogCancelButton")));
    // Clicks outside and Escape do not close it; nothing else happens behind it.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(dialog, Qt::Key_Escape);
    processEvents(100);
    EXPECT_EQ(ModalOverlay::openOverlays(app->mainWindow()).size(), 1);
    EXPECT_TRUE(qobject_cast<SplashScreen*>(app->navigator()->currentPage()));
    // The error is marked as shown while the dialog is still open, not only once it is closed.
    EXPECT_TRUE(DatabaseErrorStateService::wasShown());
    auto* close = dialog->findChild<QPushButton*>(QStringLiteral("dialogConfirmButton"));
    EXPECT_EQ(close->text(), QStringLiteral("Close App"));
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return exitCode.has_value(); }));
    EXPECT_EQ(*exitCode, 0);
}

TEST_F(UiTest, StoredErrorDialogShowsOnce)
{
    SplashScreen::setDecisionDelayForTests(60000); // the page stays while the test uses it
    startApp();
    QWidget* page = app->navigator()->currentPage();
    QCoro::waitFor(checkAndShowStoredErrors(page)); // nothing stored: returns at once
    EXPECT_TRUE(ModalOverlay::openOverlays(app->mainWindow()).isEmpty());
    DatabaseErrorStateService::storeDatabaseCorruption(QStringLiteral("disk"));
    // Waiting here would block, because the task ends only when the dialog is closed. The dialog
    // is already open when the call returns, so it can be counted at once.
    auto first = checkAndShowStoredErrors(page);
    EXPECT_EQ(ModalOverlay::openOverlays(app->mainWindow()).size(), 1);
    // Waiting is fine this time, as the check returns without opening a second dialog although the
    // first is still up.
    QCoro::waitFor(checkAndShowStoredErrors(page)); // already shown: nothing more
    EXPECT_EQ(ModalOverlay::openOverlays(app->mainWindow()).size(), 1);
    EXPECT_EQ(ModalOverlay::openOverlays(app->mainWindow()).first()->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(),
              QStringLiteral("Database Corruption Detected"));
}

TEST_F(UiTest, PasscodeGateOutsideTheStartCanBeClosed)
{
    SplashScreen::setDecisionDelayForTests(60000); // the page stays while the test uses it
    startApp();
    QWidget* page = app->navigator()->currentPage();
    EXPECT_TRUE(QCoro::waitFor(PasscodeGate::isPasscodeEnabled(page))); // setting off: through at once
    EncryptedPreferences::instance().setBool(QStringLiteral("passcode_enabled"), true);
    // This entry never calls its callback, so the close button is the only way the gate can end.
    StartHooks::instance().createPinEntry = [](std::function<void(bool)>) { return new QLabel(QStringLiteral("pin")); };
    // Kept without waiting so that the test can click. The overlay opens before the call returns,
    // which is why the next line needs no wait.
    auto gate = PasscodeGate::isPasscodeEnabled(page);
    ASSERT_EQ(ModalOverlay::openOverlays(app->mainWindow()).size(), 1);
    auto* close = ModalOverlay::openOverlays(app->mainWindow()).first()->findChild<QPushButton*>(QStringLiteral("passcodeCloseButton"));
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton);
    // Closing the gate gives false, meaning not passed. Outside the start this must not end the
    // application, so no exit code is set.
    EXPECT_FALSE(QCoro::waitFor(gate));
    EXPECT_FALSE(exitCode.has_value());
}
