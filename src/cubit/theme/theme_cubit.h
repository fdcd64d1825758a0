#pragma once

#include "cubit/cubit.h"
#include "models/theme_model.h"

#include <memory>
#include <optional>
#include <variant>

class ThemeRepository;

struct ThemeInitial {
    bool operator==(const ThemeInitial&) const = default;
};
struct ThemeLoading {
    bool operator==(const ThemeLoading&) const = default;
};
struct ThemeLoaded {
    ThemeModel theme;
    bool operator==(const ThemeLoaded&) const = default;
};
struct ThemeUpdating {
    ThemeModel theme;
    bool operator==(const ThemeUpdating&) const = default;
};
struct ThemeError {
    QString message;
    bool operator==(const ThemeError&) const = default;
};
using ThemeState = std::variant<ThemeInitial, ThemeLoading, ThemeLoaded, ThemeUpdating, ThemeError>;

// The colour preset in force; one shared instance for the process.
class ThemeCubit : public Cubit<ThemeState> {
    Q_OBJECT
public:
    explicit ThemeCubit(std::shared_ptr<ThemeRepository> repository, QObject* parent = nullptr);

    // Loads the saved preset and publishes ThemeLoaded (the first preset on any failure).
    void loadTheme();
    // Saves `theme` and publishes it. A failed save publishes ThemeError, then the preset in force again.
    void updateTheme(const ThemeModel& theme);

    std::optional<ThemeModel> currentTheme() const { return m_current; }
    // The preset stored now (the first preset when none or an unreadable one). Never throws.
    ThemeModel savedTheme() const;

private:
    std::shared_ptr<ThemeRepository> m_repository;
    std::optional<ThemeModel> m_current;
};
