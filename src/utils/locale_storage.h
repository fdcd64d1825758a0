#pragma once

#include <QString>

#include <optional>

// The interface language chosen by the user ("selected_locale" in the encrypted preference store).
// Both calls open the store first and throw std::runtime_error when it cannot be opened or written.
class LocaleStorage {
public:
    static inline const QString kSelectedLocaleKey = QStringLiteral("selected_locale");

    // The saved language code ("en", "gu", "hi", "mr"), or none on a first start.
    static std::optional<QString> getSavedLocale();
    static void saveLocale(const QString& languageCode);
};
