#pragma once

#include <QString>

#include <functional>

// The user texts of the shared utilities in English, Hindi, Gujarati and Marathi, until they move
// into the localisation table. Languages by code: "en", "hi", "gu", "mr"; any other gives English.
enum class UtilsText {
    InternetRequiredForStaff,
    EmailInvalid,
    EmailTooLong,
    EmailHasSpaces,
    EmailDomainInvalid,
    CouldNotLaunch,
    FileDownloaded,
    FileTooLarge,
    DateFilterNone,
    DateFilterThisMonth,
    DateFilterPreviousMonth,
    DateFilterLast3Months,
    DateFilterLast6Months,
    OptionPortrait,
    OptionLandscape,
    OptionPaper2Inch,
    OptionPaper3Inch,
    BooksOpenElsewhere,
};

QString utilsText(UtilsText text, const QString& languageCode);
// The text in the user interface's current language.
QString utilsText(UtilsText text);

// Where the current language comes from (the localisation layer installs its reader); English
// until then.
void setCurrentLanguageSource(std::function<QString()> source);
QString currentLanguageCode();
