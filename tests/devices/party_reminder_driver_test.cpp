#include "device_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>

// `party-reminder` draws the payment reminder picture the phone page shares, without widgets: a
// customer who owes gets a PNG of twice the card's logical size showing the balance on file; one
// who owes nothing, or an unknown party, gets a refusal and no file.
class PartyReminderDriverTest : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        putSaleTransactionTypes();
    }
};

TEST_F(PartyReminderDriverTest, DrawsTheOwedBalanceAtTwiceTheLogicalSize)
{
    ok(a, {QStringLiteral("pull-reference")});
    const QString party = idOf(ok(a, {QStringLiteral("add-party"), QStringLiteral("Sunita Patil"), QStringLiteral("--mobile"),
                                      QStringLiteral("+91 98220-12345")})["party"]);
    const QString item = idOf(ok(a, {QStringLiteral("add-item"), QStringLiteral("Soap"), QStringLiteral("--price"), QStringLiteral("25")})["item"]);
    const QString png = folders.root() + QStringLiteral("/reminder.png");

    // Nothing owed yet: no picture.
    const Run none = run(a, {QStringLiteral("party-reminder"), QStringLiteral("Sunita Patil"), png});
    EXPECT_EQ(none.exitCode, 1) << none.result.dump();
    EXPECT_EQ(none.result["ok"], false);
    EXPECT_FALSE(QFileInfo::exists(png));

    // An unpaid bill of 4 x 25: the reminder asks for what the database now holds.
    const Json bill{{"kind", "sale"},      {"type", 2},       {"number", "INV-1"}, {"party", party.toStdString()},
                    {"warehouse", "wh-1"}, {"year", "fy-1"},
                    {"lines", Json::array({Json{{"item", item.toStdString()}, {"quantity", 4}, {"price", 25}}})}};
    ok(a, {QStringLiteral("create-document"), QString::fromStdString(bill.dump())});
    const Json links = ok(a, {QStringLiteral("party-links"), party});
    ASSERT_GT(links["balance"].get<double>(), 0) << links.dump();

    const Json drawn = ok(a, {QStringLiteral("party-reminder"), party, png});
    EXPECT_EQ(drawn["party"], party.toStdString());
    EXPECT_EQ(drawn["amount"], "₹" + QStringLiteral("%1").arg(links["balance"].get<double>(), 0, 'f', 2).toStdString()) << drawn.dump();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 2 * drawn["logicalWidth"].get<int>());
    EXPECT_EQ(image.height(), 2 * drawn["logicalHeight"].get<int>());
    EXPECT_EQ(drawn["logicalWidth"], 390 - 32);
    EXPECT_GT(drawn["logicalHeight"].get<int>(), 100); // four lines of text, not an empty card
    // White card with dark text on it: more than one colour.
    int inked = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            inked += image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
    EXPECT_GT(inked, 200);
    // For a person to look at (ORVANE_PHONE_SHOTS names the folder).
    if (const QString shots = qEnvironmentVariable("ORVANE_PHONE_SHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        QFile::copy(png, shots + QStringLiteral("/party-reminder.png"));
    }

    const Run unknown = run(a, {QStringLiteral("party-reminder"), QStringLiteral("Nobody"), png + QStringLiteral(".2")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(png + QStringLiteral(".2")));
    EXPECT_EQ(run(a, {QStringLiteral("party-reminder"), party}).exitCode, 2);
}
