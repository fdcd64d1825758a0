#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

// The localisation table of one interface language: every user text by its lowerCamelCase key.
// The texts live in src/generated/l10n/*.tsv (one row per key: en, hi, gu, mr) and are compiled
// into the four language classes below by tools/l10n/gen_l10n.py.
class AppLocalizations {
public:
    struct Entry {
        const char* key;
        const char16_t* text;
    };

    virtual ~AppLocalizations() = default;
    AppLocalizations(const AppLocalizations&) = delete;
    AppLocalizations& operator=(const AppLocalizations&) = delete;

    // "en", "hi", "gu" or "mr".
    const QString& localeName() const { return m_localeName; }
    // The text of `key`. A key missing from the table (a programming error: the build checks that
    // every key exists in every language) is logged and returned as it is.
    const QString& text(std::string_view key) const;
    bool contains(std::string_view key) const { return m_texts.count(key) > 0; }
    // The text of `key` with %1, %2, ... replaced by `args` in order.
    QString format(std::string_view key, std::initializer_list<QString> args) const;
    // The same with the arguments in a list (a message whose arguments travel with it).
    QString format(std::string_view key, const QStringList& args) const;
    // "Error: " (in this language) followed by `detail`.
    QString errorWithDetail(const QString& detail) const;
    std::size_t size() const { return m_texts.size(); }

    // The languages of the interface, in this order: English, Gujarati, Hindi, Marathi.
    static QStringList supportedLanguages();
    // True when `localeName`'s language code (after the deprecated-code mapping) is supported.
    static bool isSupported(const QString& localeName);
    // The language code of a locale name ("en_IN" -> "en", "iw" -> "he").
    static QString languageCodeOf(const QString& localeName);

protected:
    AppLocalizations(QString localeName, const Entry* entries, std::size_t count);

private:
    QString m_localeName;
    std::unordered_map<std::string_view, QString> m_texts;
};

class AppLocalizationsEn : public AppLocalizations {
public:
    AppLocalizationsEn();
};
class AppLocalizationsHi : public AppLocalizations {
public:
    AppLocalizationsHi();
};
class AppLocalizationsGu : public AppLocalizations {
public:
    AppLocalizationsGu();
};
class AppLocalizationsMr : public AppLocalizations {
public:
    AppLocalizationsMr();
};

// Raised by lookupAppLocalizations for a language that has no table.
class UnsupportedLocaleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A new table for the language of `localeName`. Throws UnsupportedLocaleError for any language
// other than English, Hindi, Gujarati and Marathi.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString& localeName);

// The language in effect for the whole interface. Screens read their texts from current() and
// connect to languageChanged to retranslate.
class LocalizationX : public QObject {
    Q_OBJECT
public:
    static LocalizationX& instance();

    const AppLocalizations& loc() const { return *m_current; }
    QString languageCode() const { return m_current->localeName(); }
    // Installs the table of `localeName`; an unsupported language resolves to English. Emits
    // languageChanged when the language differs from the one in effect.
    void setLocale(const QString& localeName);
    // The supported language that the system's preferred languages ask for, English when none.
    static QString resolveSystemLanguage(const QStringList& uiLanguages);

signals:
    void languageChanged(const QString& languageCode);

private:
    LocalizationX();
    const AppLocalizations* m_current;
};

// The text of `key` in the language in effect.
inline const QString& loc(std::string_view key)
{
    return LocalizationX::instance().loc().text(key);
}

// The text of `key` in the language in effect, with %1, %2, ... replaced by `args`.
inline QString locFormat(std::string_view key, std::initializer_list<QString> args)
{
    return LocalizationX::instance().loc().format(key, args);
}
