#pragma once

#include "models/settings_model.h"

// The application's settings record over the encrypted preference store. Every method throws
// std::runtime_error when the store cannot be opened or written.
class SettingsRepository {
public:
    static inline const QString kLanguageKey = QStringLiteral("app_language");
    static inline const QString kMultiFirmKey = QStringLiteral("multi_firm_enabled");
    static inline const QString kPasscodeKey = QStringLiteral("passcode_enabled");
    static inline const QString kFingerprintKey = QStringLiteral("fingerprint_enabled");
    static inline const QString kSelectedFirmKey = QStringLiteral("selected_firm_id");

    virtual ~SettingsRepository() = default;
    // The five settings, each with its default when never stored.
    virtual SettingsModel getSettings();
    virtual void updateLanguage(const QString& languageCode);
    virtual void updatePasscodeEnabled(bool enabled);
};
