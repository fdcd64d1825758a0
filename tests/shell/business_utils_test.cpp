/*
 * Runs the shell's helper functions on fixed inputs and compares their exact results: payment
 * links and QR images, batch numbers, narrations, email messages, stock values, paper options, the
 * online check and link opening. Most tests are plain calls, with tables of cases where the rules
 * interact. The ones that touch the screen build a recording host first and then read the errors
 * it collected. The language source and the network override outlive a test, so a test that sets
 * one clears it at its end. Results that arrive as tasks go through waitForTask before they are
 * checked.
 */
#include "utils/startup_wait.h"
#include "platform/connectivity.h"
#include "support/temp_app_folders.h"
#include "utils/utills.h"
#include "utils/utils_texts.h"

#include "shell_test_support.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

TEST(UpiTest, BuildsTheLinkWithEncodedParameters)
{
    // The amount gets exactly two decimals (1250.5 becomes 1250.50) and spaces become %20, while
    // the @ in the id stays as it is.
    EXPECT_EQ(Utils::buildUpiUrl(QStringLiteral("Shree Traders"), QStringLiteral("Bill Payment - INV-7"), QStringLiteral("shree@okaxis"), 1250.5),
              QStringLiteral("upi://pay?pa=shree@okaxis&pn=Shree%20Traders&tn=Bill%20Payment%20-%20INV-7&am=1250.50&cu=INR"));
    // Empty texts drop pn and tn, and an amount of zero or less drops am together with cu. The pa
    // parameter stays even when the id is empty, as the last of these cases shows.
    EXPECT_EQ(Utils::buildUpiUrl(QString(), QString(), QStringLiteral("a@b"), 0), QStringLiteral("upi://pay?pa=a@b"));
    EXPECT_EQ(Utils::buildUpiUrl(QString(), QString(), QStringLiteral("a@b"), -5), QStringLiteral("upi://pay?pa=a@b"));
    EXPECT_EQ(Utils::buildUpiUrl(QString(), QString(), QString(), 10), QStringLiteral("upi://pay?pa=&am=10.00&cu=INR"));
}

TEST(UpiTest, AnIdCannotAddOrReplaceParameters)
{
    // Unescaped, this id would split at each & and bring its own am and a second pa into the link.
    const QString link = Utils::buildUpiUrl(QStringLiteral("Shop"), QString(), QStringLiteral("thief@bank&am=1&pa=other@bank"), 500);
    // The query is taken fully encoded so that an escaped & inside the id is still escaped when
    // QUrlQuery splits the pairs. Decoding first would break the id apart here, whatever the link
    // builder did.
    const QUrlQuery query(QUrl(link).query(QUrl::FullyEncoded));
    EXPECT_EQ(query.allQueryItemValues(QStringLiteral("pa")).size(), 1);
    EXPECT_EQ(query.allQueryItemValues(QStringLiteral("am")), QStringList{QStringLiteral("500.00")});
    // Decoded after the split, the whole id comes back as one value, so escaping loses nothing of
    // it.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("pa"), QUrl::FullyDecoded), QStringLiteral("thief@bank&am=1&pa=other@bank"));
}

TEST(UpiTest, QrCodeIsAVersion8Symbol)
{
    // 196 pixels over 49 modules gives exactly 4 pixels a module, so the samples below land inside
    // modules and not on their edges.
    const QImage qr = Utils::generateUpiPaymentQR(QStringLiteral("shop@okaxis"), 99.5, 196);
    ASSERT_FALSE(qr.isNull());
    EXPECT_EQ(qr.size(), QSize(196, 196));
    // Version 8 is 49 modules wide: the top-left finder's dark outer ring spans 7 modules.
    const double cell = 196.0 / 49;
    // Samples pixel (14, 2), which is module column 3 in row 0. The next two read (6, 6), module
    // (1, 1), and (14, 14), module (3, 3). They also pin the symbol to the image's corner: a
    // margin around it would shift all three.
    EXPECT_EQ(qGray(qr.pixel(int(cell * 3.5), int(cell * 0.5))), 0);
    EXPECT_EQ(qGray(qr.pixel(int(cell * 1.5), int(cell * 1.5))), 255) << "the finder's light ring";
    EXPECT_EQ(qGray(qr.pixel(int(cell * 3.5), int(cell * 3.5))), 0) << "the finder's dark centre";
}

TEST(BatchNumberTest, FromTheLocalClock)
{
    EXPECT_EQ(BatchNumberGenerator::generate(QDateTime(QDate(2025, 3, 7), QTime(9, 5, 3), Qt::LocalTime)),
              QStringLiteral("BATCH-20250307-090503"));
    // Milliseconds are cut off, not rounded: 23:59:59.999 stays 235959 and does not roll into the
    // next day.
    EXPECT_EQ(BatchNumberGenerator::generate(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 999), Qt::LocalTime)),
              QStringLiteral("BATCH-20251231-235959"));
}

TEST(NarrationTest, Cases)
{
    // Description and party may be absent or empty, and the cases use both forms: each leaves its
    // part out of the sentence.
    struct Case {
        QString reference;
        int type;
        double amount;
        std::optional<QString> description, party;
        QString expected;
    };
    // Type 1 words the text as money received and type 2 as money paid, and a party changes the
    // opening from "Income received" to "Payment received from". An unlisted type such as 7 falls
    // back to "Transaction" and leaves the party out. Amounts are grouped the Indian way, so
    // 125000 reads 1,25,000.00.
    const std::vector<Case> cases = {
        {QStringLiteral("CHQ-1"), 2, 500, std::nullopt, QString(), QStringLiteral("Expense paid - ₹500.00 (Ref: CHQ-1)")},
        {QString(), 1, 1500, QStringLiteral("advance"), QStringLiteral("Ramesh"),
         QStringLiteral("Payment received from Ramesh - ₹1,500.00 - advance")},
        {QString(), 1, 20, std::nullopt, std::nullopt, QStringLiteral("Income received - ₹20.00")},
        {QStringLiteral("UTR9"), 2, 125000, QString(), QStringLiteral("Mehta Steels"),
         QStringLiteral("Payment made to Mehta Steels - ₹1,25,000.00 (Ref: UTR9)")},
        {QString(), 7, 1, std::nullopt, QStringLiteral("X"), QStringLiteral("Transaction - ₹1.00")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccountTransactionHelper::generateNarration(c.reference, c.type, c.amount, c.description, c.party), c.expected);
}

TEST(EmailTest, RulesInOrder)
{
    // Breaks two rules at once, so the message returned tells which is checked first. The length
    // is 3 + 240 + 12 = 255, one above the limit.
    const QString tooLongWithBlank = QStringLiteral("a b") + QString(240, QLatin1Char('x')) + QStringLiteral("@example.com");
    ASSERT_EQ(tooLongWithBlank.size(), 255);
    // No message means the address is accepted. A domain without a dot gets its own hint, while a
    // missing @ or a domain starting with a hyphen gets the general message.
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        {QStringLiteral("a@b.co"), std::nullopt},
        {QStringLiteral("a@localhost"), QStringLiteral("Please enter a valid domain (e.g., .com, .in, .org)")},
        {tooLongWithBlank, QStringLiteral("Email must not exceed 254 characters")},
        {QStringLiteral("ram esh@shop.in"), QStringLiteral("Email must not contain spaces")},
        {QString(), QStringLiteral("Email is required")},
        {QStringLiteral("no-at-sign.in"), QStringLiteral("Please enter a valid email address")},
        {QStringLiteral("a@-bad.in"), QStringLiteral("Please enter a valid email address")},
    };
    for (const auto& [value, message] : cases)
        EXPECT_EQ(Utils::validateEmail(value), message) << value.toStdString();
}

TEST(EmailTest, LocalisedWhenAScreenIsShown)
{
    // With this host in place the messages come from the localised texts. Their wording differs
    // too: an empty address now asks for a valid one, where the test above expects "Email is
    // required".
    RecordingUiHost host;
    setCurrentLanguageSource([] { return QStringLiteral("gu"); });
    EXPECT_EQ(Utils::validateEmail(QString()), QStringLiteral("માન્ય ઇમેઇલ સરનામું દાખલ કરો"));
    EXPECT_EQ(Utils::validateEmail(QStringLiteral("a b@c.in")), QStringLiteral("ઈમેલમાં સ્પેસ ન હોવા જોઈએ"));
    setCurrentLanguageSource([] { return QStringLiteral("en"); });
    EXPECT_EQ(Utils::validateEmail(QString()), QStringLiteral("Enter a valid email address"));
    setCurrentLanguageSource({});
}

TEST(StockValueTest, WeightedAverageOfTheLotsTaken)
{
    const std::vector<StockValueLot> lots = {{10, 5.0}, {10, 7.0}};
    // Takes 10 at 5.0 and 5 at 7.0: 50 + 35 = 85.
    EXPECT_DOUBLE_EQ(Utils::calculateStockValue(lots, 15), 85.0);
    // The lots hold 20 units, fewer than the 30 asked for. The average of those taken, (50 + 70) /
    // 20 = 6, is applied to the full quantity: 30 x 6 = 180.
    EXPECT_DOUBLE_EQ(Utils::calculateStockValue(lots, 30), 180.0);
    EXPECT_DOUBLE_EQ(Utils::calculateStockValue(lots, 0), 0);
    EXPECT_DOUBLE_EQ(Utils::calculateStockValue(lots, -3), 0);
    EXPECT_DOUBLE_EQ(Utils::calculateStockValue({}, 5), 0);
    EXPECT_DOUBLE_EQ(Utils::calculateStockValue({{0, 9.0}}, 5), 0) << "nothing taken: no division by zero";
}

// What is left in stock is valued by the movements that brought stock in, newest first: the
// sales between them (at their selling price) are no lots of it. 65 opening (worth 7,770) and a
// purchase of 50 at 120, then sales of 7 and 12 at 145: 96 left = 50 x 120 + 46 x 7,770 / 65.
TEST(StockValueTest, OnlyMovementsIntoStockValueWhatIsLeft)
{
    // The last field tells whether the movement brought stock in. Lots written without it, as in
    // the test above, count as stock in.
    const std::vector<StockValueLot> newestFirst = {{12, 145.0, false}, {7, 145.0, false}, {50, 120.0, true}, {65, 7770.0 / 65, true}};
    // Compared with a tolerance because 7770 / 65 has no exact binary value, so the order of the
    // arithmetic may change the last digits.
    EXPECT_NEAR(Utils::calculateStockValue(newestFirst, 96), 6000 + 46 * 7770.0 / 65, 1e-9);
    // The newest purchase covers all 40, so the older opening price plays no part, and neither do
    // the two sales listed before it.
    EXPECT_DOUBLE_EQ(Utils::calculateStockValue(newestFirst, 40), 40 * 120.0);
    EXPECT_DOUBLE_EQ(Utils::calculateStockValue({{5, 145.0, false}}, 5), 0) << "no stock came in";
}

TEST(OptionListsTest, ValuesAndLabelsInOrder)
{
    // Asserted, not just expected, because the next lines index the second entry.
    ASSERT_EQ(thermalPaperSizeOptions().size(), 2u);
    EXPECT_EQ(thermalPaperSizeOptions()[1].value, QStringLiteral("3inch"));
    EXPECT_EQ(thermalPaperSizeOptions()[1].label, QStringLiteral("3 Inch (80mm)"));
    EXPECT_EQ(regularPaperSizeOptions()[0].label, QStringLiteral("A4 (210mm x 297mm)"));
    EXPECT_EQ(orientationOptions()[1].value, QStringLiteral("landscape"));
    EXPECT_EQ(orientationOptions()[0].label, QStringLiteral("Portrait"));
}

TEST(OnlineCheckTest, OfflineShowsTheLocalisedToast)
{
    RecordingUiHost host;
    setCurrentLanguageSource([] { return QStringLiteral("mr"); });
    // Replaces the real connectivity check, so the result does not depend on the machine running
    // the test.
    NetworkHelper::setOverrideForTests(false);
    EXPECT_FALSE(waitForTask(Utils::isInternetRequired()));
    EXPECT_EQ(host.errors, QStringList{utilsText(UtilsText::InternetRequiredForStaff, QStringLiteral("mr"))});
    NetworkHelper::setOverrideForTests(true);
    EXPECT_TRUE(waitForTask(Utils::isInternetRequired()));
    // Still the one error from the offline call: being online adds no toast.
    EXPECT_EQ(host.errors.size(), 1);
    NetworkHelper::setOverrideForTests(std::nullopt);
    setCurrentLanguageSource({});
}

TEST(OnlineCheckTest, NoToastWithoutAScreen)
{
    // Passing false gives a host without a screen. The check must still answer false; just the
    // toast is left out.
    RecordingUiHost host(false);
    NetworkHelper::setOverrideForTests(false);
    EXPECT_FALSE(waitForTask(Utils::isInternetRequired()));
    EXPECT_TRUE(host.errors.isEmpty());
    NetworkHelper::setOverrideForTests(std::nullopt);
}

TEST(OpenLinkTest, OpensOrReportsTheLink)
{
    RecordingUiHost host;
    // Neither host nor launcher is handed to openLink, so both have to exist before the first
    // call.
    RecordingLauncher launcher;
    EXPECT_TRUE(Utils::openLink(QStringLiteral("https://orvane.example/terms")));
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0].toString(), QStringLiteral("https://orvane.example/terms"));
    // A failed launch returns false and puts the link itself into the error text.
    EXPECT_FALSE(Utils::openLink(QStringLiteral("tel:12345")));
    EXPECT_EQ(host.errors, QStringList{QStringLiteral("Could not launch tel:12345")});
}

TEST(PlatformHooksTest, BluetoothNeedsNoPermission)
{
    EXPECT_TRUE(waitForTask(Utils::requestBluetoothPermissions()));
}
