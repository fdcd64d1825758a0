#include "ui_fixture.h"

#include "app/my_app.h"
#include "routes/navigator.h"
#include "screens/language/language_selection_screen.h"
#include "screens/splash/splash_screen.h"
#include "generated/app_localizations.h"

#include <QDir>
#include <QMainWindow>

// Writes pictures of the start screens when ORVANE_SCREENSHOT_DIR names a folder (look checks).
TEST_F(UiTest, StartScreensScreenshots)
{
    const QString dir = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "ORVANE_SCREENSHOT_DIR not set";
    QDir().mkpath(dir);
    SplashScreen::setDecisionDelayForTests(60000);
    startApp();
    processEvents(300);
    app->window()->grab().save(dir + QStringLiteral("/splash.png"));
    auto* lang = new LanguageSelectionScreen(AppLocalizations::supportedLanguages());
    PageRoute r;
    r.page = lang;
    app->navigator()->pushReplacement(std::move(r));
    processEvents(100);
    lang->selectLanguage(QStringLiteral("gu"));
    processEvents(50);
    app->window()->grab().save(dir + QStringLiteral("/language.png"));
    MyApp::setLocale(lang, QStringLiteral("hi"));
    processEvents(50);
    app->window()->grab().save(dir + QStringLiteral("/language_hi.png"));
}
