/*
 * Checks the text tables of the program's languages, the rules that pick a language, and the
 * shared LocalizationX object that switches it at run time. Most tests load their own tables and
 * compare them with fixed texts or with each other, so they do not depend on the current language.
 * The switching test changes shared state and therefore sets its own starting language. The last
 * test reads the source tree from disk and looks up the keys it finds there in the English table.
 */
#include "generated/app_localizations.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <filesystem>

namespace {

// Loads a table directly, without touching the current language. The caller owns it; in a chained
// call the temporary lives until the end of that full expression.
std::unique_ptr<AppLocalizations> table(const char* code)
{
    return lookupAppLocalizations(QString::fromLatin1(code));
}

} // namespace

TEST(Localization, EveryKeyHasTextInEveryLanguage)
{
    const auto en = table("en");
    // A lower bound, because equal sizes prove nothing if the tables are empty.
    ASSERT_GT(en->size(), 143u);
    for (const char* code : {"hi", "gu", "mr"}) {
        const auto other = table(code);
        EXPECT_EQ(other->size(), en->size()) << code;
    }
}

TEST(Localization, GivenTranslations)
{
    struct Case {
        const char* key;
        const char* code;
        QString text;
    };
    // Texts are compared exactly, including the line break in splashTitle, the quotes in the unit
    // tip and the English words kept inside Gujarati and Marathi entries.
    const Case cases[] = {
        {"cancel", "en", QStringLiteral("Cancel")},
        {"cancel", "hi", QStringLiteral("रद्द करें")},
        {"cancel", "gu", QStringLiteral("રદ કરો")},
        {"cancel", "mr", QStringLiteral("रद्द करा")},
        {"from", "gu", QStringLiteral("થી")},
        {"to", "gu", QStringLiteral("થી")},
        {"warnings", "mr", QStringLiteral("चेतावणी")},
        {"ignore", "hi", QStringLiteral("-- अनदेखा करें --")},
        {"csvFieldItemType", "gu", QStringLiteral("આઇટમ પ્રકાર (Product/Service)")},
        {"csvUnitFormatTip", "en",
         QStringLiteral("Tip: Use \"Name (ShortName)\" format for units to auto-create them. E.g., \"Kilogram (Kg)\"")},
        {"splashTitle", "en", QStringLiteral("Login to Manage\nyour Business")},
        {"shortcutItems", "mr", QStringLiteral("Items")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table(c.code)->text(c.key), c.text) << c.key << " " << c.code;
}

TEST(Localization, DistinctKeysWithEqualTexts)
{
    const auto en = table("en");
    const auto hi = table("hi");
    // Equal text in one language does not make two keys interchangeable: this pair agrees in
    // English but differs in Hindi, while retry and tryAgain do the reverse. Merging either pair
    // would lose a translation.
    EXPECT_EQ(en->text("conversationRate"), en->text("conversionRateSection"));
    EXPECT_NE(hi->text("conversationRate"), hi->text("conversionRateSection"));
    EXPECT_NE(en->text("retry"), en->text("tryAgain"));
    EXPECT_EQ(hi->text("retry"), hi->text("tryAgain"));
    EXPECT_EQ(table("mr")->text("sellingPrice"), table("mr")->text("csvFieldSalePrice"));
}

TEST(Localization, ErrorWithDetail)
{
    // An empty detail still leaves the prefix with its colon and trailing space.
    EXPECT_EQ(table("en")->errorWithDetail(QString()), QStringLiteral("Error: "));
    EXPECT_EQ(table("hi")->errorWithDetail(QStringLiteral("x")), QStringLiteral("त्रुटि: x"));
    EXPECT_EQ(table("gu")->errorWithDetail(QStringLiteral("x")), QStringLiteral("ભૂલ: x"));
    EXPECT_EQ(table("mr")->errorWithDetail(QStringLiteral("x")), QStringLiteral("त्रुटी: x"));
    // A detail that itself holds a placeholder is not substituted again.
    EXPECT_EQ(table("en")->errorWithDetail(QStringLiteral("%1 left")), QStringLiteral("Error: %1 left"));
    // A percent sign inside an argument comes through unchanged.
    EXPECT_EQ(table("en")->format("syncFailedWithError", {QStringLiteral("50% done")}), QStringLiteral("Sync failed: 50% done"));
}

TEST(Localization, LocaleResolution)
{
    // The region is dropped whether it follows an underscore or a hyphen.
    EXPECT_EQ(lookupAppLocalizations(QStringLiteral("en_IN"))->localeName(), QStringLiteral("en"));
    EXPECT_EQ(lookupAppLocalizations(QStringLiteral("hi-IN"))->localeName(), QStringLiteral("hi"));
    EXPECT_EQ(AppLocalizations::languageCodeOf(QStringLiteral("iw")), QStringLiteral("he"));
    EXPECT_FALSE(AppLocalizations::isSupported(QStringLiteral("fr_FR")));
    // Caught by hand because the message is checked as well as the type; FAIL covers the path
    // where nothing is thrown.
    try {
        lookupAppLocalizations(QStringLiteral("fr"));
        FAIL() << "no error for an unsupported language";
    } catch (const UnsupportedLocaleError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"fr\"")));
    }
    // The list is in order of preference: the unsupported fr-FR is skipped and the next entry,
    // hi-IN, gives hi. With no supported entry the answer is English.
    EXPECT_EQ(LocalizationX::resolveSystemLanguage({QStringLiteral("fr-FR"), QStringLiteral("hi-IN")}), QStringLiteral("hi"));
    EXPECT_EQ(LocalizationX::resolveSystemLanguage({QStringLiteral("de-DE")}), QStringLiteral("en"));
}

TEST(Localization, SwitchingAnnouncesOnceAndFallsBackToEnglish)
{
    auto& l = LocalizationX::instance();
    // Set before the signal is connected, so the count starts at zero from a known language
    // whatever ran earlier.
    l.setLocale(QStringLiteral("en"));
    int changes = 0;
    auto c = QObject::connect(&l, &LocalizationX::languageChanged, [&](const QString&) { ++changes; });
    // Held by reference on purpose, to show that switching languages leaves earlier texts in
    // place.
    const QString& english = loc("cancel");
    l.setLocale(QStringLiteral("mr"));
    EXPECT_EQ(loc("cancel"), QStringLiteral("रद्द करा"));
    EXPECT_EQ(english, QStringLiteral("Cancel")); // a text read before the switch stays valid
    // Resolves to mr, which is already current, so no second signal is sent and the count stays at
    // 1.
    l.setLocale(QStringLiteral("mr_IN"));
    EXPECT_EQ(changes, 1);
    // Unlike a direct table lookup, which throws for fr, the switch falls back to English. That is
    // a real change from mr, so it is announced.
    l.setLocale(QStringLiteral("fr"));
    EXPECT_EQ(l.languageCode(), QStringLiteral("en"));
    EXPECT_EQ(changes, 2);
    // The handler refers to the local counter, so it must not stay connected to the shared object
    // after the test ends.
    QObject::disconnect(c);
}

// Every key the program reads with loc("...") or locFormat("...") exists in the table.
TEST(Localization, EveryKeyReadBySourcesExists)
{
    const auto src = std::filesystem::path(ORVANE_SOURCE_DIR) / "src";
    const auto en = table("en");
    // The word boundary keeps names that merely end in loc, such as malloc, from matching. Only
    // keys written as literals are captured: loc("cancel") gives cancel, while a key passed in a
    // variable is not seen.
    const QRegularExpression re(QStringLiteral("\\bloc(?:Format)?\\(\"([A-Za-z0-9_]+)\""));
    int seen = 0;
    QDirIterator it(QString::fromStdString(src.string()), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = re.globalMatch(text); m.hasNext();) {
            const QString key = m.next().captured(1);
            ++seen;
            EXPECT_TRUE(en->contains(key.toStdString())) << key.toStdString() << " in " << f.fileName().toStdString();
        }
    }
    // If the path were wrong, no file would be read and the loop would pass without checking a
    // key; this makes that case fail.
    EXPECT_GT(seen, 10);
}
