#include "cubit/settings/settings_cubit.h"

#include "repositories/settings_repository.h"
#include "repositories/user_repository.h"

#include <exception>

SettingsCubit::SettingsCubit(std::shared_ptr<SettingsRepository> repository, std::shared_ptr<UserRepository> users, QObject* parent)
    : Cubit<SettingsState>(SettingsInitial{}, parent)
    , m_repository(repository ? std::move(repository) : std::make_shared<SettingsRepository>())
    , m_users(std::move(users))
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
    change(QStringLiteral("Failed to update language: "), [&] { m_repository->updateLanguage(languageCode); },
           [&](const SettingsModel& before) { return before.copyWith(languageCode); });
}

void SettingsCubit::updatePasscodeEnabled(bool enabled)
{
    change(QStringLiteral("Failed to update passcode setting: "), [&] { m_repository->updatePasscodeEnabled(enabled); },
           [&](const SettingsModel& before) { return before.copyWith(std::nullopt, enabled); });
}

void SettingsCubit::change(const QString& failText, const std::function<void()>& store,
                           const std::function<SettingsModel(const SettingsModel&)>& changed)
{
    const auto* loaded = std::get_if<SettingsLoaded>(&state());
    if (!loaded)
        return;
    const SettingsModel before = loaded->settings;
    emitState(SettingsUpdating{before});
    try {
        store();
        emitState(SettingsLoaded{changed(before)});
    } catch (const std::exception& e) {
        emitState(SettingsError{failText + QString::fromUtf8(e.what())});
    }
}

bool SettingsCubit::storedPasscodeEnabled() const
{
    return m_repository->getSettings().isPasscodeEnabled;
}

std::optional<bool> SettingsCubit::signedInUserIsStaff() const
{
    if (!m_users)
        return std::nullopt;
    return m_users->getStaffUser();
}
