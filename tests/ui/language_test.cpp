/*
 * Drives the language selection page inside the running application and checks what a choice
 * changes: the marked tile, the active language, the stored keys and the page that follows. Tests
 * write the stored values the start should see, start the app, and then put the page on the
 * navigator stack. Tiles are found by object name, so the tests depend on the names the page gives
 * its widgets. The last test swaps the process-wide Qt message handler and collects what it
 * catches in file-level variables.
 */
#include "ui_fixture.h"

#include "support/wait_and_shots.h"

#include "app/my_app.h"
#include "composition/start_hooks.h"
#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "screens/language/language_selection_screen.h"
#include "screens/auth/login_screen.h"
#include "widgets/common/not_available_screen.h"
#include "platform/app_paths.h"

#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

namespace {

// Replaces the current page instead of pushing, so the stack depth stays as it was. The returned
// pointer is only for looking at the page: the route carrying it has gone to the navigator, and
// callers do not delete it.
LanguageSelectionScreen* openLanguageScreen(MyApp& app)
{
    auto* screen = new LanguageSelectionScreen(AppLocalizations::supportedLanguages());
    PageRoute r;
    r.page = screen;
    app.navigator()->pushReplacement(std::move(r));
    return screen;
}

// Builds the object name from the language code, for example "gu" gives "languageTile_gu".
// findChild() returns null when no tile has that name.
LanguageTile* tile(QWidget* screen, const char* code)
{
    return screen->findChild<LanguageTile*>(QStringLiteral("languageTile_") + QLatin1String(code));
}

} // namespace

TEST_F(UiTest, ChoosingALanguageAndDone)
{
    startApp();
    LanguageSelectionScreen* screen = openLanguageScreen(*app);
    EXPECT_TRUE(tile(screen, "en")->isSelected());
    // The page replaced the only one on the stack, so there is nothing to go back to and the
    // button is hidden.
    EXPECT_FALSE(screen->findChild<QPushButton*>(QStringLiteral("backButton"))->isVisible());
    QTest::mouseClick(tile(screen, "gu"), Qt::LeftButton);
    EXPECT_TRUE(tile(screen, "gu")->isSelected());
    EXPECT_FALSE(tile(screen, "en")->isSelected());
    EXPECT_EQ(LocalizationX::instance().languageCode(), QStringLiteral("en")); // only "Done" switches

    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("languageDoneButton")), Qt::LeftButton);
    EXPECT_EQ(LocalizationX::instance().languageCode(), QStringLiteral("gu"));
    // Done writes two keys with the same code. The key "app_language" belongs to the settings
    // cubit and must stay absent here.
    EXPECT_EQ(storedString(QStringLiteral("selected_locale")), QStringLiteral("gu"));
    EXPECT_EQ(storedString(QStringLiteral("locale_language")), QStringLiteral("gu"));
    EXPECT_FALSE(storedString(QStringLiteral("app_language")).has_value());
    // No user id is stored, so Done leads to the sign-in page, which takes the place of the
    // language page: the depth stays 1.
    EXPECT_TRUE(qobject_cast<LoginScreen*>(app->navigator()->currentPage()));
    EXPECT_EQ(app->navigator()->depth(), 1);
    EXPECT_EQ(app->navigator()->currentPage()->findChild<QLabel*>(QStringLiteral("loginTitle"))->text(), QStringLiteral("લૉગિન"));
}

TEST_F(UiTest, StoredLanguageIsPreselected)
{
    storeString(QStringLiteral("locale_language"), QStringLiteral("mr"));
    startApp();
    LanguageSelectionScreen* screen = openLanguageScreen(*app);
    EXPECT_EQ(screen->selectedLanguage(), QStringLiteral("mr"));
    // The stored code is read anew for each page, so the second page of the same run sees "xx". No
    // tile exists for it and the selection falls back to English.
    storeString(QStringLiteral("locale_language"), QStringLiteral("xx"));
    EXPECT_EQ(openLanguageScreen(*app)->selectedLanguage(), QStringLiteral("en"));
}

TEST_F(UiTest, SignedInUserGoesBackAfterDone)
{
    // A stored user id is what makes Done return to the page below instead of opening the sign-in
    // page.
    storeString(QStringLiteral("user_id"), QStringLiteral("u-1"));
    startApp();
    app->navigator()->pushReplacementNamed(QStringLiteral("/settings"));
    auto* screen = new LanguageSelectionScreen(AppLocalizations::supportedLanguages());
    PageRoute r;
    r.page = screen;
    // Pushed on top of "/settings", so the depth is 2 and the back button appears. Done then pops
    // back to depth 1.
    app->navigator()->push(std::move(r));
    EXPECT_TRUE(screen->findChild<QPushButton*>(QStringLiteral("backButton"))->isVisible());
    screen->selectLanguage(QStringLiteral("hi"));
    screen->done();
    EXPECT_EQ(app->navigator()->depth(), 1);
    EXPECT_EQ(app->navigator()->currentPage()->property("routeName").toString(), QStringLiteral("/settings"));
    EXPECT_EQ(LocalizationX::instance().languageCode(), QStringLiteral("hi"));
}

TEST_F(UiTest, SetLocaleOutsideTheApplicationChangesNothing)
{
    startApp();
    // This widget has no parent, so no path leads from it to the application, and neither the
    // active language nor the stored key may change.
    QWidget stray;
    MyApp::setLocale(&stray, QStringLiteral("mr"));
    EXPECT_EQ(LocalizationX::instance().languageCode(), QStringLiteral("en"));
    EXPECT_FALSE(storedString(QStringLiteral("selected_locale")).has_value());
}

namespace {

// Filled by the message handler and cleared by the test before it starts collecting.
QStringList g_fontWarnings;
// The handler in place before the test; it receives the unrelated messages and is put back at the
// end.
QtMessageHandler g_previousHandler = nullptr;

// Matching warnings are kept and not passed on. Qt takes a plain function pointer here, so the
// state it needs lives in the variables above.
void keepFontWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QStringLiteral("OpenType support missing")))
        g_fontWarnings << message;
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

// The language page in English draws "हिंदी", "ગુજરાતી" and "मराठी" each with its own script's
// font first: the toolkit never tries a font without that script's shaping tables, so the log
// stays free of "OpenType support missing".
TEST_F(UiTest, TheLanguagePageDrawsEachOwnNameWithoutAFontThatLacksItsScript)
{
    startApp();
    // A font added again empties the toolkit's font cache, so earlier tests' fonts are looked up anew.
    const QString font = AppPaths::executableDir() + QStringLiteral("/fonts/NotoSans-Regular.ttf");
    ASSERT_TRUE(QFile::exists(font));
    g_fontWarnings.clear();
    // Installed before the font is added and the page is built, so warnings from the first font
    // lookups are caught too.
    g_previousHandler = qInstallMessageHandler(keepFontWarnings);
    const int id = QFontDatabase::addApplicationFont(font);
    LanguageSelectionScreen* screen = openLanguageScreen(*app);
    app->mainWindow()->show();
    for (const char* code : {"hi", "gu", "mr", "en"}) {
        LanguageTile* t = tile(screen, code);
        ASSERT_TRUE(t);
        // grab() paints the tile immediately, so its text is shaped while the handler is still
        // collecting.
        EXPECT_FALSE(t->grab().isNull());
    }
    qInstallMessageHandler(g_previousHandler);
    // addApplicationFont() returns -1 when it fails, and then there is nothing to remove.
    if (id >= 0)
        QFontDatabase::removeApplicationFont(id);
    EXPECT_TRUE(g_fontWarnings.isEmpty()) << g_fontWarnings.join(QLatin1Char('\n')).toStdString();
    test_support::frameShot(*screen, QStringLiteral("language-page-en"));
}
