/*
 * Starts the whole application window offline with a signed-in user and a passcode, then types
 * into the real entry screen. The session, passcode and enabling flag are stored before MyApp is
 * created, so its start leads to the passcode screen. Hooks, delays and the exit handler are
 * process-wide, so TearDown puts them back.
 */
#include "auth_test_fixture.h"

#include "composition/app_exit.h"
#include "app/my_app.h"
#include "composition/start_hooks.h"
#include "cubit/passcode/passcode_cubit.h"
#include "repositories/company_repository.h"
#include "repositories/user_repository.h"
#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "screens/auth/auth_screen_support.h"
#include "screens/passcode/pin_entry_screen.h"
#include "screens/splash/splash_screen.h"
#include "widgets/common/custom_button.h"
#include "support/wait_and_shots.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

namespace {

// The limit is generous because a start involves real windows and database work; a condition that
// holds early ends the wait early.
bool waitUntil(const std::function<bool()>& cond, int ms = 15000)
{
    return test_support::waitFor(cond, ms);
}

// The program's start with the sign-in parts installed, as main() does.
class PasscodeStartTest : public AuthTest {
protected:
    void SetUp() override
    {
        AuthTest::SetUp();
        LocalizationX::instance().setLocale(QStringLiteral("en"));
        StartHooks::reset();
        StartHooks::instance().isOnline = []() -> QCoro::Task<bool> { co_return false; };
        AuthScreens::installAuthStartHooks();
        // An exit request is recorded here, so it can be checked and doesn't end the test process.
        setExitHandlerForTests([this](int code) { exitCode = code; });
        SplashScreen::setDecisionDelayForTests(0);
        PasscodeCubit::resetAttempts();

        // Needs the locator and database from AuthTest::SetUp, so it can't move above that call.
        signInAsha(QStringLiteral("tok"), QStringLiteral("4821"));
        EncryptedPreferences::instance().setBool(QStringLiteral("passcode_enabled"), true);
    }
    void TearDown() override
    {
        // The app goes while the locator still exists, and the short wait after it lets Qt handle
        // events and deferred deletions left by the widgets.
        app.reset();
        QTest::qWait(10);
        setExitHandlerForTests({});
        SplashScreen::setDecisionDelayForTests(2000);
        StartHooks::reset();
        AuthCubit::setPullRunner({});
        AuthTest::TearDown();
    }

    std::unique_ptr<MyApp> app;
    std::optional<int> exitCode;
};

} // namespace

TEST_F(PasscodeStartTest, TheRightPasscodeAtTheStartOpensTheDashboard)
{
    app = std::make_unique<MyApp>();
    app->mainWindow()->resize(1280, 800);
    app->start();
    QLineEdit* pin = nullptr;
    // The condition also assigns pin, so once the assert passes, the pointer is set and the screen
    // is there.
    ASSERT_TRUE(waitUntil([&] { return (pin = app->mainWindow()->findChild<QLineEdit*>(QStringLiteral("pinField"))) != nullptr; }));
    auto* submit = app->mainWindow()->findChild<CustomButton*>(QStringLiteral("pinSubmitButton"));
    // A single wrong try must be refused without starting a waiting time, or the right passcode
    // below would not be accepted at once.
    QTest::keyClicks(pin, QStringLiteral("1234"));
    QTest::mouseClick(submit, Qt::LeftButton);
    // Gives a mistaken navigation time to happen; checked at once, the route could still be the
    // old one.
    QTest::qWait(50);
    EXPECT_NE(app->currentRoute(), QStringLiteral("/dashboard"));
    // Without this the field would still hold the first entry and the typed text would be added to
    // it.
    pin->clear();
    QTest::keyClicks(pin, QStringLiteral("4821"));
    QTest::mouseClick(submit, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return app->currentRoute() == QStringLiteral("/dashboard"); }));
    EXPECT_FALSE(exitCode.has_value());
}
