#include "cubit/settings/settings_cubit.h"

#include <exception>

SettingsCubit::SettingsCubit(std::shared_ptr<SettingsRepository> repository, QObject* parent)
    : Cubit<SettingsState>(SettingsInitial{}, parent)
    , m_repository(std::move(repository))
{
}

void SettingsCubit::loadSettings()
{
    emitState(SettingsLoading{});
    try {
        emitState(SettingsLoaded{m_repository->getSettings()});
    } catch (const std::exception& e) {
        emitState(SettingsError{QStringLiteral("Failed to load settings: ") + QString::fromUtf8(e.what())});
    }
}

void SettingsCubit::updateLanguage(const QString& languageCode)
{
    const auto* loaded = std::get_if<SettingsLoaded>(&state());
    if (!loaded)
        return;
    const SettingsModel before = loaded->settings;
    emitState(SettingsUpdating{before});
    try {
        m_repository->updateLanguage(languageCode);
        emitState(SettingsLoaded{before.copyWith(languageCode)});
    } catch (const std::exception& e) {
        emitState(SettingsError{QStringLiteral("Failed to update language: ") + QString::fromUtf8(e.what())});
    }
}

void SettingsCubit::updatePasscodeEnabled(bool enabled)
{
    const auto* loaded = std::get_if<SettingsLoaded>(&state());
    if (!loaded)
        return;
    const SettingsModel before = loaded->settings;
    emitState(SettingsUpdating{before});
    try {
        m_repository->updatePasscodeEnabled(enabled);
        emitState(SettingsLoaded{before.copyWith(std::nullopt, enabled)});
    } catch (const std::exception& e) {
        emitState(SettingsError{QStringLiteral("Failed to update passcode setting: ") + QString::fromUtf8(e.what())});
    }
}
