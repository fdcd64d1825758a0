#pragma once

#include "models/theme_model.h"

// Keeps the id of the chosen colour preset in the encrypted preference store ("app_theme_settings").
class ThemeRepository {
public:
    static inline const QString kThemeKey = QStringLiteral("app_theme_settings");

    virtual ~ThemeRepository() = default;
    // The saved preset; the first preset when nothing (or an unknown id) is stored, and when the
    // store cannot be read. Never throws.
    virtual ThemeModel loadTheme();
    // Stores the preset's id. Throws std::runtime_error when the store cannot be opened or written.
    virtual void saveTheme(const ThemeModel& theme);
};
