/*
 * Follows a colour preset from its hex strings through ThemeModel, ThemeRepository and ThemeCubit
 * to the AppColors values that widgets read. The repository turns a stored id into a preset, the
 * cubit publishes it as states, and the started application copies its colours into AppColors. The
 * fixture empties the preference store before each UiTest, so a test that stores nothing sees the
 * default preset.
 */
#include "ui_fixture.h"

#include "app/my_app.h"
#include "cubit/theme/theme_cubit.h"
#include "repositories/theme_repository.h"
#include "models/theme_model.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"

#include <stdexcept>

TEST(HexColor, Forms)
{
    EXPECT_EQ(HexColor::fromHex(QStringLiteral("#E05B64")).rgba(), 0xFFE05B64u);
    EXPECT_EQ(HexColor::fromHex(QStringLiteral("E05B64")).rgba(), 0xFFE05B64u);
    // Eight digits are read with the alpha first, so 80 is the opacity and E05B64 the colour. Six
    // digits get the alpha FF.
    EXPECT_EQ(HexColor::fromHex(QStringLiteral("#80E05B64")).rgba(), 0x80E05B64u);
    EXPECT_THROW(HexColor::fromHex(QStringLiteral("#GG0000")), ColorFormatError);
    EXPECT_THROW(HexColor::fromHex(QStringLiteral("")), ColorFormatError);
}

TEST(ThemeModel, Presets)
{
    const auto presets = ThemeModel::presets();
    ASSERT_EQ(presets.size(), 5u);
    QStringList ids;
    for (const auto& p : presets) {
        ids << p.id;
        EXPECT_EQ(p.selected, p.primary);
        EXPECT_EQ(p.selectedMenu, p.primary);
        EXPECT_EQ(p.neutral.rgba(), 0xFF8F9BB3u);
    }
    // The ids are compared in order, so moving a preset within the list fails here too.
    EXPECT_EQ(ids, (QStringList{"crimson_red", "mustard_gold", "yellow_green", "coral_orange", "soft_violet"}));
    EXPECT_EQ(ThemeModel::byId(QStringLiteral("coral_orange")).name, QStringLiteral("Blue"));
}

TEST_F(UiTest, ThemeRepositoryLoadsStoredPreset)
{
    struct Case {
        std::optional<QString> stored;
        const char* id;
        QRgb primary;
    };
    const Case cases[] = {
        {std::nullopt, "crimson_red", 0xFFE05B64},
        {QStringLiteral("coral_orange"), "coral_orange", 0xFF36B6C7},
        {QStringLiteral("no_such_theme"), "crimson_red", 0xFFE05B64},
        {QStringLiteral(""), "crimson_red", 0xFFE05B64},
    };
    ThemeRepository repo;
    for (const Case& c : cases) {
        // Nothing is written for nullopt, and no case removes the key, so the nullopt case has to
        // stay first: after another case it would read that case's value.
        if (c.stored)
            storeString(ThemeRepository::kThemeKey, *c.stored);
        const ThemeModel t = repo.loadTheme();
        EXPECT_EQ(t.id, QString::fromLatin1(c.id));
        EXPECT_EQ(t.primary.rgba(), c.primary);
    }
}

namespace {
// Fails on saving alone; loading still goes through the real repository and its default.
class FailingThemeRepository : public ThemeRepository {
public:
    void saveTheme(const ThemeModel&) override { throw std::runtime_error("disk full"); }
};
} // namespace

TEST_F(UiTest, FailedThemeSaveRestoresThePresetInForce)
{
    ThemeCubit cubit(std::make_shared<FailingThemeRepository>());
    cubit.loadTheme();
    std::vector<ThemeState> seen;
    // Connected after loadTheme, so the list holds the states of the update and none of the first
    // load.
    QObject::connect(&cubit, &CubitBase::changed, [&] { seen.push_back(cubit.state()); });
    cubit.updateTheme(ThemeModel::byId(QStringLiteral("soft_violet")));
    ASSERT_EQ(seen.size(), 3u);
    // While updating, the state still carries the preset in force, not the requested one. The
    // error comes next, and the last state is loaded again, so a listener ends on a usable theme.
    EXPECT_EQ(std::get<ThemeUpdating>(seen[0]).theme.id, QStringLiteral("crimson_red"));
    EXPECT_EQ(std::get<ThemeError>(seen[1]).message, QStringLiteral("Failed to update theme: disk full"));
    EXPECT_EQ(std::get<ThemeLoaded>(seen[2]).theme.id, QStringLiteral("crimson_red"));
}

TEST_F(UiTest, AppTakesColoursFromTheSavedPreset)
{
    // Stored before startApp, because the colours are taken from the store during the start.
    storeString(ThemeRepository::kThemeKey, QStringLiteral("coral_orange"));
    startApp();
    EXPECT_EQ(AppColors::primaryBlue.rgba(), 0xFF36B6C7u);
    EXPECT_EQ(AppColors::lightBlue.rgba(), 0xFFEAF8FAu);
    EXPECT_EQ(AppColors::secondaryBlue.rgba(), 0xFFEAF8FAu);
    EXPECT_EQ(AppColors::accentOrange.rgba(), 0xFFE0CF77u);
    EXPECT_EQ(AppColors::sidebarDark.rgba(), 0xFF134B53u);
    getIt().get<ThemeCubit>()->updateTheme(ThemeModel::byId(QStringLiteral("soft_violet")));
    // No events are processed after updateTheme, so both the colours and the stored id must have
    // changed by the time it returns.
    EXPECT_EQ(AppColors::primaryBlue.rgba(), 0xFFBF7FDFu);
    EXPECT_EQ(storedString(ThemeRepository::kThemeKey), QStringLiteral("soft_violet"));
}

TEST_F(UiTest, NoSavedPresetGivesRed)
{
    startApp();
    EXPECT_EQ(AppColors::primaryBlue.rgba(), 0xFFE05B64u);
}
