#include "utils/locale_storage.h"

#include "platform/encrypted_preferences.h"

std::optional<QString> LocaleStorage::getSavedLocale()
{
    return EncryptedPreferences::init().getString(kSelectedLocaleKey);
}

void LocaleStorage::saveLocale(const QString& languageCode)
{
    EncryptedPreferences::init().setString(kSelectedLocaleKey, languageCode);
}
