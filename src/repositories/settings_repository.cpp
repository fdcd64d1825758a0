/*
 * Maps the settings record to single keys of the encrypted preference store, reading them together
 * and writing them one at a time.
 */
#include "repositories/settings_repository.h"

#include "platform/encrypted_preferences.h"

// A key never stored falls back to its default: language "en" and each switch off. The selected
// firm has no default and stays empty, so callers must handle its absence.
SettingsModel SettingsRepository::getSettings()
{
    const EncryptedPreferences& store = EncryptedPreferences::init();
    SettingsModel m;
    m.language = store.getString(kLanguageKey).value_or(QStringLiteral("en"));
    m.isMultiFirmEnabled = store.getBool(kMultiFirmKey).value_or(false);
    m.isPasscodeEnabled = store.getBool(kPasscodeKey).value_or(false);
    m.isFingerprintEnabled = store.getBool(kFingerprintKey).value_or(false);
    m.selectedFirmId = store.getString(kSelectedFirmKey);
    return m;
}

void SettingsRepository::updateLanguage(const QString& languageCode)
{
    EncryptedPreferences::init().setString(kLanguageKey, languageCode);
}

void SettingsRepository::updatePasscodeEnabled(bool enabled)
{
    EncryptedPreferences::init().setBool(kPasscodeKey, enabled);
}
