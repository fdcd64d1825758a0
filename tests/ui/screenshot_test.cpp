/*
 * Saves pictures of the main window for people to look at: splash, language page, theme settings,
 * and a dialog together with toasts. The tests compare nothing and are skipped when the
 * environment variable is empty. Before each picture the event loop runs for a moment, so the
 * window can catch up with the last change.
 */
#include "ui_fixture.h"

#include "app/my_app.h"
#include "routes/navigator.h"
#include "screens/language/language_selection_screen.h"
#include "screens/splash/splash_screen.h"
#include "generated/app_localizations.h"

#include "screens/splash/stored_database_error_dialog.h"
#include "db/database_error_state_service.h"
#include "widgets/common/common_snackbar.h"

#include <QDir>
#include <QMainWindow>

// Writes pictures of the start screens when ORVANE_SCREENSHOT_DIR names a folder (look checks).
TEST_F(UiTest, StartScreensScreenshots)
{
    const QString dir = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "ORVANE_SCREENSHOT_DIR not set";
    QDir().mkpath(dir);
    // Must come before the start: the long delay keeps the splash from moving on to another page
    // while the pictures are taken.
    SplashScreen::setDecisionDelayForTests(60000);
    startApp();
    processEvents(300);
    app->mainWindow()->grab().save(dir + QStringLiteral("/splash.png"));
    auto* lang = new LanguageSelectionScreen(AppLocalizations::supportedLanguages());
    PageRoute r;
    r.page = lang;
    app->navigator()->pushReplacement(std::move(r));
    processEvents(100);
    lang->selectLanguage(QStringLiteral("gu"));
    processEvents(50);
    app->mainWindow()->grab().save(dir + QStringLiteral("/language.png"));
    // Selecting a tile above only marked it. This call switches the active language without Done,
    // so the third picture shows the same page in Hindi.
    MyApp::setLocale(lang, QStringLiteral("hi"));
    processEvents(50);
    app->mainWindow()->grab().save(dir + QStringLiteral("/language_hi.png"));
}

TEST_F(UiTest, ThemeDialogAndToastScreenshots)
{
    const QString dir = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "ORVANE_SCREENSHOT_DIR not set";
    SplashScreen::setDecisionDelayForTests(60000);
    startApp();
    app->navigator()->pushReplacementNamed(QStringLiteral("/theme_settings"));
    processEvents(100);
    app->mainWindow()->grab().save(dir + QStringLiteral("/theme_settings.png"));
    CommonSnackbar::showError(QStringLiteral("Failed to save the party. The server did not answer in time; please try again."));
    CommonSnackbar::showSuccess(QStringLiteral("Violet theme applied successfully"));
    // Stored before the check below, which opens a dialog only when there is an error to report.
    DatabaseErrorStateService::storeEncryptionFailure(QStringLiteral("file is not a database"));
    // The task is kept and not waited for, because the dialog stays open until someone answers it
    // and the picture is taken meanwhile.
    auto task = checkAndShowStoredErrors(app->navigator()->currentPage());
    processEvents(400);
    app->mainWindow()->grab().save(dir + QStringLiteral("/dialog_toasts.png"));
    app->navigator()->pushReplacementNamed(QStringLiteral("/reports"));
    processEvents(100);
}
