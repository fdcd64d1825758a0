/*
 * Checks that db::textListArg packs a whole list of texts into one bound argument, as the same
 * compact JSON array that Qt writes, and that SQLite unpacks it again.
 */
#include "db/opening_fixture.h"

#include "db/text_list_arg.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

class TextListArgTest : public OpeningTest {
protected:
    AppDatabase database{options()};
};

} // namespace

// Whatever the texts hold, the bound list is the JSON writer's text, and json_each gives the
// texts back as they were, in their order.
TEST_F(TextListArgTest, ListReadsBackThroughJsonEach)
{
    // The last text is a character beyond 16 bits, which QString holds as a surrogate pair.
    const std::vector<QStringList> lists{
        {},
        {QStringLiteral("0b7e2f4c-93a1-4d6e-8f10-5a2b3c4d5e6f"), QStringLiteral("item-1"), QStringLiteral("item-1")},
        {QStringLiteral("")},
        {QStringLiteral("a\"b"), QStringLiteral("c\\d"), QStringLiteral("plain")},
        {QStringLiteral("line\nbreak\ttab"), QString(QChar(0x01)) + QStringLiteral("x"), QStringLiteral("del") + QChar(0x7f)},
        {QStringLiteral("Shree Traders"), QString::fromUtf8("\xE0\xA4\xB6\xE0\xA5\x8D\xE0\xA4\xB0\xE0\xA5\x80"), QString::fromUtf8("\xF0\x9F\x98\x80")},
    };
    for (const QStringList& texts : lists) {
        SCOPED_TRACE(texts.join(QLatin1Char('|')).toStdString());
        QJsonArray array;
        for (const QString& t : texts)
            array.append(t);
        const db::SqlValue arg = db::textListArg(texts);
        EXPECT_EQ(std::get<QString>(arg), QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
        QStringList back;
        // For an array, key is the element's index, so sorting by it restores the list's order.
        // The repeated item-1 comes back as two rows, and the empty list gives no row, which
        // leaves back empty.
        for (const auto& r : database.customSelect(QStringLiteral("SELECT value AS v FROM json_each(?1) ORDER BY key"), {arg}))
            back << r.readText(QStringLiteral("v"));
        EXPECT_EQ(back, texts);
    }
}
