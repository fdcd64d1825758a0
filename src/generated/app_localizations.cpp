/*
 * Serves translated texts by key and keeps the program's current language. An AppLocalizations
 * holds the table of one language; LocalizationX points at one such table at a time. setLocale
 * reduces a locale name to a language code, has the table built on its first use and emits
 * languageChanged after the switch. A locale that is not supported falls back to English there,
 * whereas lookupAppLocalizations throws for it.
 */
#include "generated/app_localizations.h"

#include "platform/logger/logger.h"

#include <QHash>
#include <QRegularExpression>

#include <map>
#include <vector>

AppLocalizations::AppLocalizations(QString localeName, const Entry* entries, std::size_t count)
    : m_localeName(std::move(localeName))
{
    m_texts.reserve(count);
    // No length is passed for a text, so it is read up to its terminating zero, which each entry
    // must have.
    for (std::size_t i = 0; i < count; ++i)
        m_texts.emplace(std::string_view(entries[i].key), QString::fromUtf16(entries[i].text));
}

const QString& AppLocalizations::text(std::string_view key) const
{
    auto it = m_texts.find(key);
    if (it != m_texts.end())
        return it->second;
    // Unknown keys are kept so that a repeated miss returns a stable reference.
    static thread_local std::unordered_map<std::string, QString> missing;
    // The key itself serves as the text, so a gap in a table shows up as the key's name. The map
    // is per thread: it needs no lock, the warning comes once per key and thread, and the
    // reference is valid only while that thread runs.
    auto [pos, inserted] = missing.try_emplace(std::string(key), QString::fromUtf8(key.data(), qsizetype(key.size())));
    if (inserted)
        loggerDavuveZaz().warning(QStringLiteral("[L10n] Missing text for key ") + pos->second);
    return pos->second;
}

QString AppLocalizations::format(std::string_view key, std::initializer_list<QString> args) const
{
    return format(key, QStringList(args));
}

QString AppLocalizations::format(std::string_view key, const QStringList& values) const
{
    // One pass, so that a value holding "%2" is not substituted again.
    const QString& pattern = text(key);
    QString result;
    result.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Placeholders are one digit, counted from 1: with the values {"a%2", "b"}, "%1 of %2"
        // gives "a%2 of b". A number without a value, here "%0" or "%3", stays as written, and
        // "%10" reads as "%1" followed by "0".
        if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern.at(i + 1).isDigit()) {
            const int n = pattern.at(i + 1).digitValue();
            if (n >= 1 && n <= values.size()) {
                result += values.at(n - 1);
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

QString AppLocalizations::errorWithDetail(const QString& detail) const
{
    return format("errorWithDetail", {detail});
}

// A code listed here needs a branch in lookupAppLocalizations too: setLocale goes by this list,
// and the lookup throws on a code it has no branch for.
QStringList AppLocalizations::supportedLanguages()
{
    return {QStringLiteral("en"), QStringLiteral("gu"), QStringLiteral("hi"), QStringLiteral("mr")};
}

QString AppLocalizations::languageCodeOf(const QString& localeName)
{
    // The standard table of deprecated ISO 639 language codes.
    static const QHash<QString, QString> deprecated = {
        {QStringLiteral("in"), QStringLiteral("id")}, {QStringLiteral("iw"), QStringLiteral("he")},
        {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
        {QStringLiteral("mo"), QStringLiteral("ro")},
    };
    // "en_US.UTF-8" gives "en"; "iw-IL" gives "iw", which the table turns into "he". An empty name
    // stays empty and so counts as unsupported.
    QString code = localeName.section(QRegularExpression(QStringLiteral("[_\\-.@]")), 0, 0).toLower();
    return deprecated.value(code, code);
}

bool AppLocalizations::isSupported(const QString& localeName)
{
    return supportedLanguages().contains(languageCodeOf(localeName));
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString& localeName)
{
    const QString code = AppLocalizations::languageCodeOf(localeName);
    if (code == QLatin1String("en"))
        return std::make_unique<AppLocalizationsEn>();
    if (code == QLatin1String("gu"))
        return std::make_unique<AppLocalizationsGu>();
    if (code == QLatin1String("hi"))
        return std::make_unique<AppLocalizationsHi>();
    if (code == QLatin1String("mr"))
        return std::make_unique<AppLocalizationsMr>();
    throw UnsupportedLocaleError(("AppLocalizations.delegate failed to load unsupported locale \"" + localeName
                                  + "\". This is likely an issue with the localizations generation tool. "
                                    "Please file an issue with a reproducible sample app and the "
                                    "localization configuration that was used.")
                                     .toStdString());
}

LocalizationX& LocalizationX::instance()
{
    // Never deleted, so it still exists while other statics are destroyed at exit.
    static LocalizationX* self = new LocalizationX();
    return *self;
}

namespace {

// Tables stay alive for the process, so a text read from one stays valid after a language change.
const AppLocalizations& cachedTable(const QString& code)
{
    static std::map<QString, std::unique_ptr<AppLocalizations>> tables;
    auto& slot = tables[code];
    if (!slot)
        slot = lookupAppLocalizations(code);
    return *slot;
}

} // namespace

LocalizationX::LocalizationX()
    : m_current(&cachedTable(QStringLiteral("en")))
{
}

void LocalizationX::setLocale(const QString& localeName)
{
    const QString code = AppLocalizations::isSupported(localeName) ? AppLocalizations::languageCodeOf(localeName)
                                                                    : QStringLiteral("en");
    if (code == m_current->localeName())
        return;
    // The pointer moves before the signal, so a directly connected slot that asks for texts
    // already reads the new language.
    m_current = &cachedTable(code);
    emit languageChanged(code);
}

QString LocalizationX::resolveSystemLanguage(const QStringList& uiLanguages)
{
    // The first supported entry wins: {"fr-FR", "mr-IN", "hi"} gives "mr". An empty list gives
    // English.
    for (const QString& lang : uiLanguages) {
        if (AppLocalizations::isSupported(lang))
            return AppLocalizations::languageCodeOf(lang);
    }
    return QStringLiteral("en");
}
