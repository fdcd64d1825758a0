#pragma once

#include "cubit/cubit.h"
#include "models/settings_model.h"

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class SettingsRepository;
class UserRepository;

struct SettingsInitial {
    bool operator==(const SettingsInitial&) const = default;
};
struct SettingsLoading {
    bool operator==(const SettingsLoading&) const = default;
};
struct SettingsLoaded {
    SettingsModel settings;
    bool operator==(const SettingsLoaded&) const = default;
};
struct SettingsUpdating {
    SettingsModel settings;
    bool operator==(const SettingsUpdating&) const = default;
};
struct SettingsError {
    QString message;
    bool operator==(const SettingsError&) const = default;
};
using SettingsState = std::variant<SettingsInitial, SettingsLoading, SettingsLoaded, SettingsUpdating, SettingsError>;

// The settings record behind the settings screen. Changes are accepted only while SettingsLoaded;
// store failures become SettingsError and never escape.
class SettingsCubit : public Cubit<SettingsState> {
    Q_OBJECT
public:
    // Without `repository` the settings are read from a fresh store; `users` may be null (no user
    // store registered).
    explicit SettingsCubit(std::shared_ptr<SettingsRepository> repository, std::shared_ptr<UserRepository> users = nullptr,
                           QObject* parent = nullptr);

    void loadSettings();
    void updateLanguage(const QString& languageCode);
    void updatePasscodeEnabled(bool enabled);

    // Whether the stored settings have the passcode on. Throws when the settings cannot be read.
    bool storedPasscodeEnabled() const;
    // Whether the signed-in user is a staff user; none without a signed-in user or without a
    // user store. Throws when the user cannot be read.
    std::optional<bool> signedInUserIsStaff() const;

private:
    // Stores one change of the loaded settings (nothing without loaded settings): `store` writes
    // it, `changed` gives the settings shown after; a failure is published after `failText`.
    void change(const QString& failText, const std::function<void()>& store,
                const std::function<SettingsModel(const SettingsModel&)>& changed);

    const std::shared_ptr<SettingsRepository> m_repository;
    const std::shared_ptr<UserRepository> m_users;
};
