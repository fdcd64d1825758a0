/*
 * Drives the theme settings page inside a started application and checks what choosing a preset
 * changes: the stored key, the shared AppColors values, the navigator's stack and the toast. One
 * test clicks a preset card, the other calls applyPreset directly under another language.
 */
#include "ui_fixture.h"
#include "support/toast_watch.h"

#include "repositories/theme_repository.h"
#include "routes/navigator.h"
#include "widgets/common/not_available_screen.h"
#include "screens/theme_settings/theme_settings_screen.h"
#include "utils/app_colors.h"
#include "widgets/common/common_snackbar.h"

#include <QMainWindow>
#include <QTest>

TEST_F(UiTest, TappingAPresetAppliesItAndCloses)
{
    startApp();
    // The start route is replaced, not covered, so the stack is /settings alone before the theme
    // page goes on top. Closing that page must then leave depth 1.
    app->navigator()->pushReplacementNamed(QStringLiteral("/settings"));
    app->navigator()->pushNamed(QStringLiteral("/theme_settings"));
    auto* screen = qobject_cast<ThemeSettingsScreen*>(app->navigator()->currentPage());
    ASSERT_TRUE(screen);
    processEvents();
    auto* red = screen->findChild<ThemePresetCard*>(QStringLiteral("themeCard_crimson_red"));
    auto* violet = screen->findChild<ThemePresetCard*>(QStringLiteral("themeCard_soft_violet"));
    ASSERT_TRUE(red && violet);
    // Nothing is stored yet, so the default preset, crimson_red, is the selected card.
    EXPECT_TRUE(red->isSelected());
    EXPECT_FALSE(violet->isSelected());
    ToastWatch toasts;
    QTest::mouseClick(violet, Qt::LeftButton);
    processEvents();
    EXPECT_EQ(storedString(ThemeRepository::kThemeKey), QStringLiteral("soft_violet"));
    EXPECT_EQ(AppColors::primaryBlue.rgba(), 0xFFBF7FDFu);
    EXPECT_EQ(app->navigator()->depth(), 1);
    EXPECT_EQ(app->navigator()->currentPage()->property("routeName").toString(), QStringLiteral("/settings"));
    ASSERT_EQ(toasts.texts().size(), 1);
    EXPECT_EQ(toasts.texts().first(), QStringLiteral("Violet theme applied successfully"));
}

TEST_F(UiTest, ThemeToastNamesThePresetInEnglishAndTheRestTranslated)
{
    startApp();
    LocalizationX::instance().setLocale(QStringLiteral("gu"));
    app->navigator()->pushNamed(QStringLiteral("/theme_settings"));
    auto* screen = qobject_cast<ThemeSettingsScreen*>(app->navigator()->currentPage());
    ASSERT_TRUE(screen);
    screen->applyPreset(ThemeModel::byId(QStringLiteral("coral_orange")));
    ASSERT_TRUE(CommonSnackbar::overlay());
    // The preset's name goes into the Gujarati sentence untranslated, and the preset with the id
    // coral_orange is named "Blue".
    EXPECT_EQ(CommonSnackbar::overlay()->toasts().first()->message(), QStringLiteral("Blue થીમ સફળતાપૂર્વક લાગુ થઈ"));
}
