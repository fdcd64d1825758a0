#include "utils/shown_dates.h"

#include "generated/app_localizations.h"

#include <QLocale>

namespace {

// Devanagari and Gujarati figures become Latin ones (Marathi writes dates in Devanagari figures
// by default).
QString latinDigits(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x0966 && u <= 0x096F)
            c = QChar(u'0' + (u - 0x0966));
        else if (u >= 0x0AE6 && u <= 0x0AEF)
            c = QChar(u'0' + (u - 0x0AE6));
    }
    return text;
}

} // namespace

QLocale ShownDates::localeFor(const QString& languageCode)
{
    if (languageCode == QLatin1String("hi"))
        return QLocale(QLocale::Hindi, QLocale::India);
    if (languageCode == QLatin1String("gu"))
        return QLocale(QLocale::Gujarati, QLocale::India);
    if (languageCode == QLatin1String("mr"))
        return QLocale(QLocale::Marathi, QLocale::India);
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QString ShownDates::format(const QDateTime& value, const QString& pattern, bool isLocal)
{
    const QDateTime dt = isLocal ? value.toLocalTime() : value;
    return latinDigits(localeFor(LocalizationX::instance().languageCode()).toString(dt, pattern));
}

QString ShownDates::format(const QDate& day, const QString& pattern)
{
    return latinDigits(localeFor(LocalizationX::instance().languageCode()).toString(day, pattern));
}
