#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

// Dates as the screens show them: month and day names in the interface language ("अप्रैल 1, 2025"
// in Hindi), figures in Latin digits as every amount and number of the program. Printed
// documents, exports and stored texts keep the English form of Utils::formatDate.
class ShownDates {
public:
    // `pattern` in Qt's date pattern letters (MMM, MMMM, d, dd, yyyy, ddd, dddd, HH, mm, AP).
    static QString format(const QDateTime& value, const QString& pattern = QStringLiteral("MMM d, yyyy"), bool isLocal = false);
    static QString format(const QDate& day, const QString& pattern = QStringLiteral("MMM d, yyyy"));
    // The one form a date takes on every card of the phone's lists and pages: "Apr 1, 2025", the
    // month in the interface language ("एप्रि 1, 2025" in Marathi), the figures Latin.
    static inline const QString kCardPattern = QStringLiteral("MMM d, yyyy");
    static QString onCard(const QDateTime& value, bool isLocal = false) { return format(value, kCardPattern, isLocal); }
    static QString onCard(const QDate& day) { return format(day, kCardPattern); }
    // The locale whose month and day names the language code stands for (English for any other).
    static QLocale localeFor(const QString& languageCode);
};
