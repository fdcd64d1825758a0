/*
 * Saves and loads the chosen theme by its id alone, so the colours come from the presets in code.
 */
#include "repositories/theme_repository.h"

#include "platform/encrypted_preferences.h"
#include "platform/logger/logger.h"

#include <exception>

ThemeModel ThemeRepository::loadTheme()
{
    try {
        const auto id = EncryptedPreferences::init().getString(kThemeKey);
        // An empty id counts as nothing saved and falls through to the default, as a caught read
        // error does.
        if (id && !id->isEmpty())
            return ThemeModel::byId(*id);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Theme] Failed to load the saved theme"), QString::fromUtf8(e.what()));
    }
    return ThemeModel::defaultTheme();
}

void ThemeRepository::saveTheme(const ThemeModel& theme)
{
    EncryptedPreferences::init().setString(kThemeKey, theme.id);
}
