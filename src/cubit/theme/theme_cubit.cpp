/*
 * Loads and saves the theme and keeps the one in force in m_current, which changes on a load or
 * after a successful save.
 */
#include "cubit/theme/theme_cubit.h"

#include "repositories/theme_repository.h"

#include <exception>

ThemeCubit::ThemeCubit(std::shared_ptr<ThemeRepository> repository, QObject* parent)
    : Cubit<ThemeState>(ThemeInitial{}, parent)
    , m_repository(std::move(repository))
{
}

void ThemeCubit::loadTheme()
{
    emitState(ThemeLoading{});
    ThemeModel theme = ThemeModel::defaultTheme();
    try {
        theme = m_repository->loadTheme();
    } catch (const std::exception&) {
        theme = ThemeModel::defaultTheme();
    }
    m_current = theme;
    emitState(ThemeLoaded{theme});
}

void ThemeCubit::updateTheme(const ThemeModel& theme)
{
    // Carries the old theme, not the requested one, while the save runs.
    emitState(ThemeUpdating{m_current.value_or(ThemeModel::defaultTheme())});
    try {
        m_repository->saveTheme(theme);
        // Comes after saveTheme, so when that throws, m_current still holds the theme the catch
        // block publishes again.
        m_current = theme;
        emitState(ThemeLoaded{theme});
    } catch (const std::exception& e) {
        emitState(ThemeError{QStringLiteral("Failed to update theme: ") + QString::fromUtf8(e.what())});
        if (m_current)
            emitState(ThemeLoaded{*m_current});
    }
}

ThemeModel ThemeCubit::savedTheme() const
{
    return m_repository->loadTheme();
}
