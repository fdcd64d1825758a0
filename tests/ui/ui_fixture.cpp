/*
 * Sets up and clears the process-wide state that UI tests share, and starts the application on
 * request. SetUp registers the services but builds no application; a test first stores what the
 * start should find and then calls startApp. TearDown puts the shared settings back for the next
 * test.
 */
#include "ui_fixture.h"

#include "composition/app_exit.h"
#include "app/my_app.h"
#include "composition/start_hooks.h"
#include "generated/app_localizations.h"
#include "platform/encrypted_preferences.h"
#include "routes/navigator.h"
#include "screens/splash/splash_screen.h"
#include "composition/service_locator.h"
#include "db/database_error_state_service.h"
#include "theme/app_theme.h"
#include "support/wait_and_shots.h"
#include "widgets/common/common_snackbar.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>

void UiTest::SetUp()
{
    EncryptedPreferences::resetForTests();
    EncryptedPreferences::init();
    getIt().resetForTests();
    setupLocator();
    LocalizationX::instance().setLocale(QStringLiteral("en"));
    DatabaseErrorStateService::resetForTests();
    StartHooks::reset();
    // The start is told it is offline, so its course does not depend on the machine's network.
    StartHooks::instance().isOnline = []() -> QCoro::Task<bool> { co_return false; };
    setExitHandlerForTests([this](int code) { exitCode = code; });
    SplashScreen::setDecisionDelayForTests(0);
}

void UiTest::TearDown()
{
    CommonSnackbar::closeAll();
    // The application goes while its services are still registered; the short wait then lets
    // events left behind run before the registry is emptied.
    app.reset();
    processEvents(10);
    // The handler captured this fixture, which is about to be destroyed.
    setExitHandlerForTests({});
    StartHooks::reset();
    SplashScreen::setDecisionDelayForTests(2000);
    LocalizationX::instance().setLocale(QStringLiteral("en"));
    getIt().resetForTests();
    EncryptedPreferences::resetForTests();
}

MyApp& UiTest::startApp()
{
    app = std::make_unique<MyApp>();
    app->mainWindow()->resize(1280, 800);
    app->start();
    EXPECT_TRUE(waitFor([this] { return app->navigator()->currentPage() != nullptr; }));
    return *app;
}

bool UiTest::waitFor(const std::function<bool()>& cond, int ms)
{
    return test_support::waitFor(cond, ms);
}

void UiTest::processEvents(int ms)
{
    // Runs the event loop for the full time, whereas waitFor returns as soon as its condition
    // holds.
    QTest::qWait(ms);
}

void UiTest::storeString(const QString& key, const QString& value)
{
    EncryptedPreferences::instance().setString(key, value);
}

std::optional<QString> UiTest::storedString(const QString& key) const
{
    return EncryptedPreferences::instance().getString(key);
}
