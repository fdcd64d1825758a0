#pragma once

#include <QString>

#include <optional>

// The application's own settings, kept in the encrypted preference store.
struct SettingsModel {
    QString language = QStringLiteral("en");
    bool isMultiFirmEnabled = false;
    bool isPasscodeEnabled = false;
    bool isFingerprintEnabled = false;
    std::optional<QString> selectedFirmId;

    bool operator==(const SettingsModel&) const = default;

    // A copy with the given values replaced.
    SettingsModel copyWith(std::optional<QString> language = std::nullopt,
                           std::optional<bool> isPasscodeEnabled = std::nullopt) const
    {
        SettingsModel m = *this;
        if (language)
            m.language = *language;
        if (isPasscodeEnabled)
            m.isPasscodeEnabled = *isPasscodeEnabled;
        return m;
    }
};
