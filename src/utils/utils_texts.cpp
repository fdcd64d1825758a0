#include "utils/utils_texts.h"

#include "generated/app_localizations.h"

#include <array>

namespace {

struct Row {
    UtilsText key;
    const char* en;
    const char* hi;
    const char* gu;
    const char* mr;
};

// clang-format off
const Row kRows[] = {
    {UtilsText::InternetRequiredForStaff,
     "Internet connection is required to access Staff and Role management features.",
     "स्टाफ और रोल प्रबंधन सुविधाओं तक पहुँचने के लिए इंटरनेट कनेक्शन आवश्यक है।",
     "સ્ટાફ અને રોલ મેનેજમેન્ટ સુવિધાઓને ઍક્સેસ કરવા માટે ઇન્ટરનેટ કનેક્શન જરૂરી છે.",
     "कर्मचारी आणि भूमिका व्यवस्थापन वैशिष्ट्यांमध्ये प्रवेश करण्यासाठी इंटरनेट कनेक्शन आवश्यक आहे."},
    {UtilsText::EmailInvalid, "Enter a valid email address", "एक मान्य ईमेल पता दर्ज करें",
     "માન્ય ઇમેઇલ સરનામું દાખલ કરો", "वैध ईमेल पत्ता प्रविष्ट करा"},
    {UtilsText::EmailTooLong, "Email must not exceed 254 characters", "ईमेल 254 अक्षरों से अधिक नहीं होना चाहिए",
     "ઈમેલ 254 અક્ષરોથી વધુ ન હોવો જોઈએ", "ईमेल 254 अक्षरांपेक्षा जास्त नसावा"},
    {UtilsText::EmailHasSpaces, "Email must not contain spaces", "ईमेल में स्पेस नहीं होने चाहिए",
     "ઈમેલમાં સ્પેસ ન હોવા જોઈએ", "ईमेलमध्ये स्पेस नसाव्यात"},
    {UtilsText::EmailDomainInvalid, "Please enter a valid domain (e.g., .com, .in, .org)",
     "कृपया एक वैध डोमेन दर्ज करें (जैसे .com, .in, .org)", "કૃપા કરીને માન્ય ડોમેન દાખલ કરો (જેમ કે .com, .in, .org)",
     "कृपया वैध डोमेन प्रविष्ट करा (उदा. .com, .in, .org)"},
    {UtilsText::CouldNotLaunch, "Could not launch ", "खोला नहीं जा सका: ", "ખોલી શકાયું નહીં: ", "उघडता आले नाही: "},
    {UtilsText::FileDownloaded, "File successfully downloaded", "फ़ाइल सफलतापूर्वक डाउनलोड हो गई",
     "ફાઇલ સફળતાપૂર્વક ડાઉનલોડ થઈ", "फाइल यशस्वीरित्या डाउनलोड झाली"},
    {UtilsText::FileTooLarge, "File too large. Please select a file smaller than ",
     "फ़ाइल बहुत बड़ी है। कृपया इससे छोटी फ़ाइल चुनें: ", "ફાઇલ ખૂબ મોટી છે. કૃપા કરીને આનાથી નાની ફાઇલ પસંદ કરો: ",
     "फाइल खूप मोठी आहे. कृपया यापेक्षा लहान फाइल निवडा: "},
    {UtilsText::DateFilterNone, "None", "कोई नहीं", "કોઈ નહીં", "काहीही नाही"},
    {UtilsText::DateFilterThisMonth, "This Month", "इस महीने", "આ મહિને", "या महिन्यात"},
    {UtilsText::DateFilterPreviousMonth, "Previous Month", "पिछला महीना", "ગયો મહિનો", "मागील महिना"},
    {UtilsText::DateFilterLast3Months, "Last 3 Months", "पिछले 3 महीने", "છેલ્લા 3 મહિના", "मागील 3 महिने"},
    {UtilsText::DateFilterLast6Months, "Last 6 Months", "पिछले 6 महीने", "છેલ્લા 6 મહિના", "मागील 6 महिने"},
    {UtilsText::OptionPortrait, "Portrait", "पोर्ट्रेट", "પોર્ટ્રેટ", "पोर्ट्रेट"},
    {UtilsText::OptionLandscape, "Landscape", "लैंडस्केप", "લેન્ડસ્કેપ", "लँडस्केप"},
    {UtilsText::OptionPaper2Inch, "2 Inch (58mm)", "2 इंच (58mm)", "2 ઇંચ (58mm)", "2 इंच (58mm)"},
    {UtilsText::OptionPaper3Inch, "3 Inch (80mm)", "3 इंच (80mm)", "3 ઇંચ (80mm)", "3 इंच (80mm)"},
    {UtilsText::BooksOpenElsewhere,
     "The books in this folder are already open in another Orvane Pro window. Work in that window, or close it and open Orvane Pro again.",
     "इस फ़ोल्डर की बहियाँ Orvane Pro की दूसरी विंडो में पहले से खुली हैं। उसी विंडो में काम करें, या उसे बंद करके Orvane Pro फिर से खोलें।",
     "આ ફોલ્ડરના ચોપડા Orvane Pro ની બીજી વિન્ડોમાં પહેલેથી ખુલ્લા છે. એ જ વિન્ડોમાં કામ કરો, અથવા તેને બંધ કરીને Orvane Pro ફરી ખોલો.",
     "या फोल्डरमधील वह्या Orvane Pro च्या दुसऱ्या विंडोमध्ये आधीच उघडल्या आहेत. त्याच विंडोमध्ये काम करा, किंवा ती बंद करून Orvane Pro पुन्हा उघडा."},
};
// clang-format on

std::function<QString()>& languageSource()
{
    static std::function<QString()> source;
    return source;
}

} // namespace

QString utilsText(UtilsText text, const QString& languageCode)
{
    for (const Row& r : kRows) {
        if (r.key != text)
            continue;
        const QString lang = languageCode.left(2).toLower();
        const char* chosen = r.en;
        if (lang == QLatin1String("hi"))
            chosen = r.hi;
        else if (lang == QLatin1String("gu"))
            chosen = r.gu;
        else if (lang == QLatin1String("mr"))
            chosen = r.mr;
        return QString::fromUtf8(chosen);
    }
    return QString();
}

QString utilsText(UtilsText text)
{
    return utilsText(text, currentLanguageCode());
}

void setCurrentLanguageSource(std::function<QString()> source)
{
    languageSource() = std::move(source);
}

QString currentLanguageCode()
{
    // Without a source of its own, the language the interface is shown in.
    return languageSource() ? languageSource()() : LocalizationX::instance().languageCode();
}
