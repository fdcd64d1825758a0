#pragma once

#include "cubit/cubit.h"
#include "db/repositories/settings_repository.h"

#include <memory>
#include <variant>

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
    explicit SettingsCubit(std::shared_ptr<SettingsRepository> repository, QObject* parent = nullptr);

    void loadSettings();
    void updateLanguage(const QString& languageCode);
    void updatePasscodeEnabled(bool enabled);

private:
    std::shared_ptr<SettingsRepository> m_repository;
};
