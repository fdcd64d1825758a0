#include <gtest/gtest.h>

#include "languages/english_by_design.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <map>

namespace {

// One row of the localisation tables: the key, where it stands, and its four texts.
struct TableRow {
    QString key;
    QString where;
    QString en, hi, gu, mr;
};

// Every row of the tables in src/generated/l10n/, as the build reads them.
std::vector<TableRow> tableRows()
{
    std::vector<TableRow> rows;
    const QDir dir(QStringLiteral(ORVANE_SOURCE_DIR "/src/generated/l10n"));
    for (const QString& name : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            ADD_FAILURE() << "cannot read " << name.toStdString();
            continue;
        }
        QTextStream in(&file);
        in.setEncoding(QStringConverter::Utf8);
        bool header = false;
        int lineNo = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++lineNo;
            if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
                continue;
            if (!header) {
                header = true;
                continue;
            }
            const QStringList cols = line.split(QLatin1Char('\t'));
            if (cols.size() != 5)
                continue; // the build refuses these
            rows.push_back({cols[0].trimmed(), QStringLiteral("%1:%2").arg(name).arg(lineNo), cols[1], cols[2], cols[3], cols[4]});
        }
    }
    return rows;
}

// A text that reads the same in every language: codes and abbreviations in capitals (GST, UPI
// QR, HSN/SAC, "GSTIN: %1"), figures and signs; no word of the English language in it.
bool sameInEveryLanguage(const QString& english)
{
    QString words = english;
    words.remove(QRegularExpression(QStringLiteral("%\\d+")));
    static const QRegularExpression lowerWord(QStringLiteral("[a-z]{2,}"));
    return !lowerWord.match(words).hasMatch();
}

// Names that are written the same in every script, as the shop sees them on its phone.
bool isBrandName(const QString& english)
{
    return english == QLatin1String("WhatsApp") || english == QLatin1String("WhatsApp Business");
}

} // namespace

// No text of the Hindi, Gujarati and Marathi tables is left as its English text: every key a
// screen reads in those languages says it in the language, but codes (GST, UPI), brand names and
// the texts English by design (english_by_design.h, each group with its reason).
TEST(UntranslatedKeys, NoKeyOfTheThreeTablesIsLeftInEnglish)
{
    const std::vector<TableRow> rows = tableRows();
    ASSERT_GT(rows.size(), 2000u) << "the tables were not found under " ORVANE_SOURCE_DIR;
    QStringList untranslated;
    for (const TableRow& r : rows) {
        if (sameInEveryLanguage(r.en) || isBrandName(r.en))
            continue;
        for (const auto& [language, text] : {std::pair{"hi", &r.hi}, std::pair{"gu", &r.gu}, std::pair{"mr", &r.mr}})
            if (*text == r.en && !english_by_design::groupOf(r.key, QString::fromLatin1(language)))
                untranslated << QStringLiteral("%1 %2 (%3): \"%4\"").arg(r.where, r.key, QString::fromLatin1(language), r.en);
    }
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.size() << " texts left in English:\n"
                                        << untranslated.join(QLatin1Char('\n')).toStdString();
}

// Every key listed as English by design is in the tables and reads its English text in each
// language its group names: a translation of one of them is as much a fault as English left.
TEST(UntranslatedKeys, TheTextsEnglishByDesignStayEnglish)
{
    std::map<QString, TableRow> byKey;
    for (const TableRow& r : tableRows())
        byKey[r.key] = r;
    QStringList faults;
    for (const english_by_design::Group& g : english_by_design::groups()) {
        for (const QString& key : g.keys) {
            const auto found = byKey.find(key);
            if (found == byKey.end()) {
                faults << key + QStringLiteral(": no such key");
                continue;
            }
            const TableRow& r = found->second;
            for (const auto& [language, text] : {std::pair{"hi", &r.hi}, std::pair{"gu", &r.gu}, std::pair{"mr", &r.mr}})
                if (g.languages.contains(QString::fromLatin1(language)) && *text != r.en)
                    faults << QStringLiteral("%1 %2 (%3): \"%4\", not \"%5\" (%6)")
                                  .arg(r.where, key, QString::fromLatin1(language), *text, r.en, QString::fromLatin1(g.why));
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
