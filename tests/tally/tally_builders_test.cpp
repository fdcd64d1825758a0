/*
 * Checks the Tally export from the text form of a single amount up to whole voucher and master
 * files in XML, JSON and Excel. A test builds a Books value in memory, hands it to the writers and
 * reads the result back with a parser, so that amounts and names are compared as written and not
 * as computed. Some outputs are also compared character by character, because layout and escaping
 * are part of the format. Two rules recur: the entries of a voucher sum to zero, and a name in a
 * voucher has exactly one master of the same spelling.
 */
#include "tally/tally_support.h"

#include "services/tally/export_repository.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace tally_support;
using nlohmann::ordered_json;

namespace {

// The worked example: within the state, grand total 1180, tax 180, one line of taxable 1000.
TallyVoucher workedSale(double paid = 0)
{
    // The amounts agree with each other: 2 × 500 = 1000, and 1000 + 180 = 1180. With the default
    // `paid` of 0 the books hold just the bill; a paid amount adds a Receipt.
    TallyVoucher v = voucher(QStringLiteral("Sales"), QStringLiteral("Mehta Stores"), QStringLiteral("SB/7"), 1180, 180,
                             {line(QStringLiteral("Basmati Rice"), 2, 500, 1000, 180)}, true, paid);
    return v;
}

// Vouchers whose amounts tempt a writer to leave a remainder: a line whose taxable amount is 0
// (written as total − tax), a line without item name, round-off both ways, negative and tiny
// charges, an odd paisa of tax to split, every voucher type.
Books trickyBooks()
{
    // The order of the vouchers matters: the zero-sum test picks them by index.
    Books b;
    TallyVoucher zeroTaxable = voucher(QStringLiteral("Sales"), QStringLiteral("A & B <Traders>"), QStringLiteral("1"), 236, 36,
                                       {line(QStringLiteral("Free sample"), 1, 0, 0, 0, 0.004), line(QStringLiteral("Soap"), 2, 100, 200, 36)});
    zeroTaxable.items[0].totalAmount = 100; // stored without a taxable amount: written as 100 − 0
    // The 236 given above covers the soap and its tax, 200 + 36. The free sample's 100 has to be
    // added here too, or the voucher would carry a remainder of −100.
    zeroTaxable.grandTotal = 336;
    b.vouchers.push_back(zeroTaxable);
    // The voucher number is empty as well, and 30 + 100 = 130 leaves neither tax nor remainder.
    TallyVoucher noName = voucher(QStringLiteral("Sales"), QStringLiteral("Ravi"), QString(), 130, 0,
                                  {line(QString(), 1, 30, 30, 0), line(QStringLiteral("Oil"), 1, 100, 100, 0)});
    b.vouchers.push_back(noName);
    TallyVoucher roundDown = voucher(QStringLiteral("Sales"), QStringLiteral("Ravi"), QStringLiteral("3"), 127.60, 18,
                                     {line(QStringLiteral("Tea"), 1, 100, 100, 18)});
    // 100 + 18 + 10 − 0.4 = 127.60, the grand total. The tiny charge is 0.00 once written, so a
    // writer that sums unrounded values works with 127.604 instead.
    roundDown.charges = {{QStringLiteral("Freight"), 10}, {QStringLiteral("Discount"), -0.4}, {QStringLiteral("Tiny"), 0.004}};
    roundDown.advanceAmount = 20;
    b.vouchers.push_back(roundDown);
    // Three paise of tax cannot be halved evenly, so the two halves have to differ for their sum
    // to stay 0.03.
    TallyVoucher oddTax = voucher(QStringLiteral("Purchase"), QStringLiteral("Supplier One"), QStringLiteral("PB/1"), 1.03, 0.03,
                                  {line(QStringLiteral("Pin"), 1, 1, 1, 0.03)}, true, 1.03);
    b.vouchers.push_back(oddTax);
    // Between states, so the tax is not split. Taxable amount and tax both end on half a paisa:
    // 100.005 + 12.005 is 112.01, but rounding the two separately may miss that by a paisa.
    TallyVoucher inter = voucher(QStringLiteral("Credit Note"), QStringLiteral("Mehta Stores"), QStringLiteral("SR/1"), 112.01, 12.005,
                                 {line(QStringLiteral("Tea"), 1.5, 66.67, 100.005, 12.005)}, false, 50);
    b.vouchers.push_back(inter);
    TallyVoucher debit = voucher(QStringLiteral("Debit Note"), QStringLiteral("Supplier One"), QStringLiteral("DN/1"), 59, 9,
                                 {line(QStringLiteral("Pin"), 5, 10, 50, 9)}, true);
    // 50 + 9 + 0.5 = 59.50, one paisa above the grand total set next.
    debit.charges = {{QStringLiteral("Packing"), 0.5}};
    debit.grandTotal = 59.49; // round-off down by 0.01 after a packing charge
    b.vouchers.push_back(debit);
    // A third decimal in an expense: both of its sides have to be rounded alike to cancel out.
    b.expenses.push_back({QStringLiteral("EXP-1"), at(2026, 4, 9), QStringLiteral("Rent"), QStringLiteral("April rent"), 15000.555});
    return b;
}

} // namespace

// The text forms every file shares, to the character.
TEST(TallyText, FormsAreExact)
{
    // 0.125 is an exact tie in binary and rounds up to 0.13, while the double nearest to 2.675
    // lies just below it and gives 2.67. A negative amount that rounds to zero loses its sign.
    // Quantities show decimals when they have a fraction. The invoice time is written as 00:00
    // even for 23 hours. A financial year starts on 1 April, so 31 March 2025 still belongs to
    // 20240401.
    const struct {
        // In the XML rows, control characters, lone surrogates, U+FFFE and U+FFFF vanish, and a
        // ready-made "&amp;" is escaped again. Attributes also escape tab and line feed, which a
        // parser would otherwise turn into spaces. Some inputs are split into adjacent literals
        // because a hex escape would swallow a following "b" or "c" as another digit. In the name
        // rows, a prefix without a number gives no voucher number, and a blank business name falls
        // back to the person's name.
        QString got, want;
    } cases[] = {
        {amt(1234.5), QStringLiteral("1234.50")},
        {amt(-7), QStringLiteral("-7.00")},
        {amt(0.125), QStringLiteral("0.13")},
        {amt(2.675), QStringLiteral("2.67")},
        {amt(-0.001), QStringLiteral("0.00")},
        {qty(3), QStringLiteral("3")},
        {qty(-1), QStringLiteral("-1")},
        {qty(2.5), QStringLiteral("2.50")},
        {fmtTally(at(2024, 4, 5)), QStringLiteral("20240405")},
        {fmtTallyDatetime(at(2024, 4, 5, 23)), QStringLiteral("5-Apr-2024 at 00:00")},
        {fmtExcelDate(at(2024, 12, 25)), QStringLiteral("25-Dec-2024")},
        {fyStart(QDate(2025, 3, 15)), QStringLiteral("20240401")},
        {fyStart(QDate(2025, 3, 31)), QStringLiteral("20240401")},
        {fyStart(QDate(2025, 4, 1)), QStringLiteral("20250401")},
        {xmlText(QStringLiteral("A&B <x> \"q\" it's &amp;")), QStringLiteral("A&amp;B &lt;x&gt; &quot;q&quot; it's &amp;amp;")},
        {xmlText(QStringLiteral("a\x01" "b\x1f" "c\td\ne\rf")), QStringLiteral("abc\td\ne&#13;f")},
        {xmlAttr(QStringLiteral("a\tb\nc\rd")), QStringLiteral("a&#9;b&#10;c&#13;d")},
        {xmlText(QString(QChar(0xFFFE)) + QChar(0xFFFF) + QChar(0xD800) + QStringLiteral("x") + QChar(0xDC00)), QStringLiteral("x")},
        {xmlText(QStringLiteral("😀")), QStringLiteral("😀")},
        {tally::ExportRepository::resolveVchNum(QStringLiteral("INV-"), QStringLiteral("0007")), QStringLiteral("INV-0007")},
        {tally::ExportRepository::resolveVchNum(QStringLiteral(""), QStringLiteral("0007")), QStringLiteral("0007")},
        {tally::ExportRepository::resolveVchNum(std::nullopt, QStringLiteral("0007")), QStringLiteral("0007")},
        {tally::ExportRepository::resolveVchNum(QStringLiteral("INV-"), std::nullopt), QString()},
        {tally::ExportRepository::resolvePartyName(true, QStringLiteral("Ravi"), QStringLiteral("  ")), QStringLiteral("Ravi")},
        {tally::ExportRepository::resolvePartyName(true, QStringLiteral("Ravi"), QStringLiteral(" Ravi & Sons ")), QStringLiteral(" Ravi & Sons ")},
        {tally::ExportRepository::resolvePartyName(false, QString(), std::nullopt), QStringLiteral("Unknown")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
    // The lookup is case-sensitive. "KGS" is known and gets its full name; "kg" and "nos" are not,
    // so they are paired with their own upper-case form. "Nos", as the unit master writes it,
    // becomes "Nos-NUMBERS".
    EXPECT_EQ(gstRepUom(QStringLiteral("KGS")), QStringLiteral("KGS-KILOGRAMS"));
    EXPECT_EQ(gstRepUom(QStringLiteral("kg")), QStringLiteral("kg-KG"));
    EXPECT_EQ(gstRepUom(QStringLiteral("nos")), QStringLiteral("nos-NOS"));
    EXPECT_EQ(exportFormatOf(QStringLiteral("xml")), ExportFormat::xml);
    EXPECT_EQ(exportFormatOf(QStringLiteral("excel")), ExportFormat::excel);
    // Anything but the exact lower-case words "xml" and "excel" means JSON, including the empty
    // word and "XML".
    for (const char* word : {"json", "JSON", "", "XML", "pdf"})
        EXPECT_EQ(exportFormatOf(QString::fromLatin1(word)), ExportFormat::json) << word;
}

// Empty books give the files' empty forms, to the byte.
TEST(TallyFiles, EmptyBooksGiveTheEmptyForms)
{
    Books b;
    // Quotes and an ampersand tell the escapers apart: XML text escapes both, JSON only the
    // quotes.
    b.company = QStringLiteral("Shree \"Om\" & Co");
    const QString xml = voucherXml(b);
    // The company block is written even without vouchers, its name twice and its state left empty.
    // The file ends with a line break.
    EXPECT_EQ(xml, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<ENVELOPE>\n"
                                  "  <HEADER>\n"
                                  "    <TALLYREQUEST>Import Data</TALLYREQUEST>\n"
                                  "  </HEADER>\n"
                                  "  <BODY>\n"
                                  "    <IMPORTDATA>\n"
                                  "      <REQUESTDESC>\n"
                                  "        <REPORTNAME>Vouchers</REPORTNAME>\n"
                                  "        <STATICVARIABLES>\n"
                                  "          <SVCURRENTCOMPANY>Shree &quot;Om&quot; &amp; Co</SVCURRENTCOMPANY>\n"
                                  "        </STATICVARIABLES>\n"
                                  "      </REQUESTDESC>\n"
                                  "      <REQUESTDATA>\n"
                                  "        <TALLYMESSAGE xmlns:UDF=\"TallyUDF\">\n"
                                  "          <COMPANY>\n"
                                  "          <REMOTECMPINFO.LIST MERGE=\"Yes\">\n"
                                  "            <NAME></NAME>\n"
                                  "            <REMOTECMPNAME>Shree &quot;Om&quot; &amp; Co</REMOTECMPNAME>\n"
                                  "            <REMOTECMPSTATE></REMOTECMPSTATE>\n"
                                  "          </REMOTECMPINFO.LIST>\n"
                                  "          </COMPANY>\n"
                                  "        </TALLYMESSAGE>\n"
                                  "      </REQUESTDATA>\n"
                                  "    </IMPORTDATA>\n"
                                  "  </BODY>\n"
                                  "</ENVELOPE>\n"));
    // Unlike the XML, the JSON has no line break at its end, and the empty list stays on one line
    // as "[]".
    EXPECT_EQ(voucherJson(b), "{\n  \"static_variables\": [\n    {\n      \"name\": \"svVchImportFormat\",\n      \"value\": \"jsonex\"\n    },\n"
                              "    {\n      \"name\": \"svCurrentCompany\",\n      \"value\": \"Shree \\\"Om\\\" & Co\"\n    }\n  ],\n"
                              "  \"tallymessage\": []\n}");
    const ordered_json master = masterJson(mastersOf(b), b.company);
    // Two masters exist without any voucher: the unit "Nos" and a godown. The size is asserted
    // first because the next lines index into the list.
    ASSERT_EQ(master["tallymessage"].size(), 2u);
    EXPECT_EQ(master["tallymessage"][0]["name"], "Nos");
    EXPECT_EQ(master["tallymessage"][1]["parent"], "\x04 Primary");
    EXPECT_NE(dumpJson(master).find("\"\\u0004 Primary\""), std::string::npos);
    const QString masterText = masterXml(b);
    EXPECT_TRUE(masterText.contains(QStringLiteral("            <GSTREPUOM>Nos-NUMBERS</GSTREPUOM>\n")));
    // The space after the tag name matches an opening tag with attributes, so a longer tag name
    // that merely begins the same way does not count.
    EXPECT_FALSE(masterText.contains(QStringLiteral("<LEDGER ")));
    EXPECT_FALSE(masterText.contains(QStringLiteral("<STOCKITEM ")));
    // The marker has to stand at the start of its line, without the indentation of its
    // surroundings.
    EXPECT_TRUE(masterText.contains(QStringLiteral("\n<!--CURRENCY_BLOCK_START-->\n")));
    EXPECT_TRUE(masterText.endsWith(QStringLiteral("</ENVELOPE>\n")));
}

// The worked example as the XML writes it, line for line where it matters, and its Receipt.
TEST(TallyFiles, TheWorkedSaleAndItsReceiptInXml)
{
    Books b;
    b.vouchers = {workedSale(500)};
    const QString xml = voucherXml(b);
    QString error;
    const auto vouchers = readVouchers(xml, &error);
    // Stops here when the file does not parse, since the vouchers read up to an error would say
    // little.
    ASSERT_EQ(error, QString());
    // The sale and the Receipt for the 500 paid, in that order.
    ASSERT_EQ(vouchers.size(), 2u);
    const ReadVoucher& sale = vouchers[0];
    EXPECT_EQ(sale.type, QStringLiteral("Sales"));
    // Debits are negative and "deemed positive", credits positive and not: −1180 + 90 + 90 + 1000
    // = 0. The tax of 180 is split in two because the sale is within the state.
    const std::vector<std::tuple<QString, QString, QString>> want = {
        {QStringLiteral("Mehta Stores"), QStringLiteral("-1180.00"), QStringLiteral("Yes")},
        {QStringLiteral("CGST"), QStringLiteral("90.00"), QStringLiteral("No")},
        {QStringLiteral("SGST"), QStringLiteral("90.00"), QStringLiteral("No")},
        {QStringLiteral("Basmati Rice"), QStringLiteral("1000.00"), QStringLiteral("No")},
    };
    // Asserted before the loop, which indexes both lists by the same position.
    ASSERT_EQ(sale.entries.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(sale.entries[i].ledger, std::get<0>(want[i]));
        EXPECT_EQ(sale.entries[i].amount, std::get<1>(want[i]));
        EXPECT_EQ(sale.entries[i].deemed, std::get<2>(want[i]));
    }
    EXPECT_EQ(sale.fields.value(QStringLiteral("BASICDATETIMEOFINVOICE")), QStringLiteral("5-Apr-2026 at 00:00"));
    EXPECT_EQ(sale.billNames, QStringList{QStringLiteral("SB/7")});
    // The Receipt turns the party around: cash is debited with −500.00 and the party credited with
    // 500.00. "Agst Ref" with the bill's own name ties the payment to that bill.
    const ReadVoucher& receipt = vouchers[1];
    EXPECT_EQ(receipt.type, QStringLiteral("Receipt"));
    ASSERT_EQ(receipt.entries.size(), 2u);
    EXPECT_EQ(receipt.entries[0].ledger, QStringLiteral("Cash"));
    EXPECT_EQ(receipt.entries[0].amount, QStringLiteral("-500.00"));
    EXPECT_EQ(receipt.entries[0].deemed, QStringLiteral("Yes"));
    EXPECT_EQ(receipt.entries[1].amount, QStringLiteral("500.00"));
    EXPECT_EQ(receipt.entries[1].deemed, QStringLiteral("No"));
    EXPECT_EQ(receipt.billTypes, QStringList{QStringLiteral("Agst Ref")});
    EXPECT_EQ(receipt.billNames, QStringList{QStringLiteral("SB/7")});
    EXPECT_EQ(receipt.fields.value(QStringLiteral("NARRATION")), QStringLiteral("Payment received from Mehta Stores for SB/7"));
    // Indentation and the tag forms, as Tally's samples write them.
    for (const char* exact : {"        <TALLYMESSAGE xmlns:UDF=\"TallyUDF\">\n"
                              "          <VOUCHER REMOTEID=\"\" VCHKEY=\"\" VCHTYPE=\"Sales\" ACTION=\"Create\" OBJVIEW=\"Invoice Voucher View\">\n"
                              "            <OLDAUDITENTRYIDS.LIST TYPE=\"Number\">\n"
                              "              <OLDAUDITENTRYIDS>-1</OLDAUDITENTRYIDS>\n"
                              "            </OLDAUDITENTRYIDS.LIST>\n"
                              "            <DATE>20260405</DATE>\n",
                              "            <CSTFORMISSUETYPE/>\n",
                              "              <LEDGERNAME>CGST</LEDGERNAME>\n              <GSTCLASS/>\n",
                              "              <VATEXPAMOUNT>0</VATEXPAMOUNT>\n",
                              "              <RATE>500.00/Nos</RATE>\n",
                              "              <ACTUALQTY> 2 Nos</ACTUALQTY>\n",
                              "                <GODOWNNAME>Main Location</GODOWNNAME>\n",
                              "                <LEDGERNAME>Sales Account</LEDGERNAME>\n",
                              "                <BILLTYPE>New Ref</BILLTYPE>\n"})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(exact))) << exact;
}

// Every voucher's written amounts total 0.00 exactly in all three forms (Excel: Dr equals Cr),
// also where the taxable amount is 0, lines have no item, charges are negative or tiny, or the
// grand total was rounded.
TEST(TallyFiles, EveryVoucherSumsToZeroInEveryForm)
{
    const Books b = trickyBooks();
    QString error;
    const auto vouchers = readVouchers(voucherXml(b), &error);
    ASSERT_EQ(error, QString());
    ASSERT_EQ(vouchers.size(), b.vouchers.size() + 2 + 1); // two paid bills, one expense
    for (const ReadVoucher& v : vouchers) {
        // Summed in whole paise, taken from the written text, so the rounding done by the writer
        // is part of the check and floating-point error is not.
        qint64 sum = 0;
        for (const ReadEntry& e : v.entries)
            sum += paise(e.amount);
        EXPECT_EQ(sum, 0) << v.type.toStdString() << " " << v.fields.value(QStringLiteral("VOUCHERNUMBER")).toStdString();
    }
    // The line stored without a taxable amount is worked into the remainder, which is 0 here:
    // 336 = 100 + 200 + 36.
    EXPECT_EQ(vouchers[0].entries.size(), 5u); // party, CGST, SGST, two lines
    // The unnamed line's value goes to "Additional Charges".
    EXPECT_EQ(vouchers[1].entries[1].ledger, QStringLiteral("Additional Charges"));
    // The bill has no tax, so no tax entries stand between the party and its first line: index 1
    // is the unnamed line.
    EXPECT_EQ(vouchers[1].entries[1].amount, QStringLiteral("30.00"));
    // 0.03 of tax splits into 0.01 and 0.02; the purchase writes them as debits.
    EXPECT_EQ(vouchers[3].entries[1].amount, QStringLiteral("-0.01"));
    // The odd paisa goes to the second half.
    EXPECT_EQ(vouchers[3].entries[2].amount, QStringLiteral("-0.02"));
    EXPECT_EQ(vouchers[3].entries[1].deemed, QStringLiteral("Yes"));

    const ordered_json json = ordered_json::parse(voucherJson(b));
    // The JSON holds the same vouchers as the XML, derived payments and the expense included.
    ASSERT_EQ(json["tallymessage"].size(), vouchers.size());
    for (const auto& v : json["tallymessage"]) {
        // Item lines are kept in an array apart from the ledger entries, and a voucher may come
        // without that array. Leaving it out would make a bill with items look unbalanced.
        qint64 sum = 0;
        for (const auto& e : v["ledgerentries"])
            sum += paise(QString::fromStdString(e["amount"].get<std::string>()));
        if (v.contains("allinventoryentries"))
            for (const auto& e : v["allinventoryentries"])
                sum += paise(QString::fromStdString(e["amount"].get<std::string>()));
        EXPECT_EQ(sum, 0) << v["vouchernumber"];
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("voucher.xlsx"));
    VoucherWorkbookWriter w(path);
    // The workbook is read while the writer is still in scope, so the file has to be complete when
    // this call returns.
    writeVouchers(w, b);
    const QJsonArray rows = sheetRows(readWorkbook(path), QStringLiteral("Accounting Voucher"));
    qint64 dr = 0, cr = 0;
    int vouchersSeen = 0;
    // Closes the voucher read so far and resets both sides. The first call has no voucher behind
    // it, so it compares nothing.
    const auto settle = [&] {
        if (vouchersSeen > 0) {
            EXPECT_EQ(dr, cr) << "voucher " << vouchersSeen;
        }
        dr = cr = 0;
    };
    // Row 0 is the heading.
    for (int i = 1; i < rows.size(); ++i) {
        const QJsonArray r = rows[i].toArray();
        // The voucher type stands just in the first row of a voucher; the rows below it leave the
        // cell empty. A filled cell therefore starts the next voucher and settles the previous
        // one.
        if (!r[1].isNull()) {
            settle();
            ++vouchersSeen;
        }
        // The sheet holds amounts as doubles, with the side in the next column. Rounding to whole
        // paise makes the comparison of Dr and Cr exact.
        const qint64 p = qRound64(r[4].toDouble() * 100);
        (r[5].toString() == QLatin1String("Dr") ? dr : cr) += p;
    }
    // No further voucher follows the last one to settle it, so that is done here.
    settle();
    EXPECT_EQ(vouchersSeen, int(vouchers.size()));
}

// Names holding a character XML 1.0 forbids, markup characters and Gujarati: voucher.xml parses
// strictly as written, master.xml once Tally's "&#4;" is taken out, and the master's NAME of
// every ledger and stock item equals what the vouchers name; each exactly once.
TEST(TallyFiles, NamesSurviveAStrictParseAndMatchTheirMasters)
{
    Books b;
    b.company = QStringLiteral("શ્રી ટ્રેડર્સ");
    // A forbidden control character, markup characters, quotes, a tab and Gujarati in one party
    // name. The tab is legal and has to survive.
    const QString odd = QStringLiteral("Patel\x01 & <Sons> \"Ltd\"\tશાહ");
    TallyVoucher sale = voucher(QStringLiteral("Sales"), odd, QString(), 118, 18, {line(QStringLiteral("ઘી <1kg>\x02"), 1, 100, 100, 18)}, true, 50);
    sale.charges = {{QStringLiteral("Freight\x03 & Co"), 0}};
    // The party shares its name with the ledger that payments go through. One line has a blank
    // name; the other repeats the sale's item in another unit, which must not produce a second
    // stock item.
    TallyVoucher purchase = voucher(QStringLiteral("Purchase"), QStringLiteral("Cash"), QStringLiteral("P1"), 100, 0,
                                    {line(QStringLiteral("  "), 1, 100, 100, 0), line(QStringLiteral("ઘી <1kg>\x02"), 1, 90, 90, 0, -1, QStringLiteral("KGS"))});
    purchase.grandTotal = 100;
    // The lines come to 190 and the bill to 100, so this voucher also carries a difference of 90.
    purchase.totalAmount = 190;
    purchase.advanceAmount = 100;
    b.vouchers = {sale, purchase};
    b.expenses.push_back({QStringLiteral("E1"), at(2026, 4, 7), QStringLiteral("Cash"), QStringLiteral("Petty"), 10});

    QString error;
    const auto vouchers = readVouchers(voucherXml(b), &error);
    ASSERT_EQ(error, QString());
    // The prefix keeps an item and a ledger of the same name apart, since they need separate
    // masters.
    QSet<QString> named;
    for (const auto& v : vouchers)
        for (const auto& e : v.entries)
            named.insert((e.inventory ? QStringLiteral("item:") : QStringLiteral("ledger:")) + e.ledger);
    // The control character is gone and the tab is still there.
    EXPECT_TRUE(named.contains(QStringLiteral("ledger:Patel & <Sons> \"Ltd\"\tશાહ")));
    EXPECT_TRUE(named.contains(QStringLiteral("item:ઘી <1kg>")));

    QString master = masterXml(b);
    EXPECT_TRUE(master.contains(QStringLiteral("<GSTAPPLICABLE>&#4; Applicable</GSTAPPLICABLE>")));
    // XML 1.0 does not allow this character even as a reference, so a strict parser would stop at
    // it. It is removed from the test's copy after the line above has confirmed that it was
    // written.
    master.replace(QStringLiteral("&#4;"), QString());
    QXmlStreamReader r(master);
    // Counts, not a set, so that a master written twice is noticed.
    std::map<QString, int> masters;
    // atEnd() is also true after an error, so the loop ends on malformed input as well; the
    // assertion after it tells the two apart.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && (r.name() == QLatin1String("LEDGER") || r.name() == QLatin1String("STOCKITEM")))
            ++masters[(r.name() == QLatin1String("LEDGER") ? QStringLiteral("ledger:") : QStringLiteral("item:")) +
                      r.attributes().value(QStringLiteral("NAME")).toString()];
    }
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
    // A name without a master reads as 0 here, because operator[] creates the missing entry, and
    // fails like a duplicate does.
    for (const QString& name : named) {
        EXPECT_EQ(masters[name], 1) << name.toStdString();
    }
    // The blank-named line has no stock item; the party called "Cash" keeps its party group and
    // the cash ledger is not written a second time.
    EXPECT_EQ(masters.count(QStringLiteral("item:  ")), 0u);
    EXPECT_EQ(masters[QStringLiteral("ledger:Cash")], 1);
    const ordered_json json = masterJson(mastersOf(b), b.company);
    int cash = 0;
    for (const auto& m : json["tallymessage"])
        if (m["name"] == "Cash") {
            // Counted again in the JSON, where the parent shows which "Cash" was kept: that of the
            // purchase's party.
            ++cash;
            EXPECT_EQ(m["parent"], "Sundry Creditors");
        }
    EXPECT_EQ(cash, 1);
    // The bill without a number: New Ref and Agst Ref both name the invoice's date.
    EXPECT_EQ(vouchers[0].billNames, QStringList{QStringLiteral("20260405")});
    // The purchase is paid too, but the search goes by type and finds the payment of the sale.
    const auto receipt = std::find_if(vouchers.begin(), vouchers.end(), [](const ReadVoucher& v) { return v.type == QLatin1String("Receipt"); });
    ASSERT_NE(receipt, vouchers.end());
    EXPECT_EQ(receipt->billNames, QStringList{QStringLiteral("20260405")});
}

// A bill without number paid on a later day is settled against the bill Tally has: the invoice's
// date, not the payment's.
TEST(TallyFiles, ABillWithoutNumberPaidLaterIsSettledAgainstItsInvoice)
{
    TallyVoucher sale = workedSale(500);
    // Spaces alone count as no number, so the reference falls back to a date.
    sale.voucherNumber = QStringLiteral("  ");
    // More than a month after the invoice's date of 5 April, so the two dates cannot be confused.
    sale.paymentDate = at(2026, 5, 20);
    const auto p = billPayment(sale);
    // billPayment returns an optional; the lines below dereference it.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->billReference, QStringLiteral("20260405"));
    EXPECT_EQ(fmtTally(p->date), QStringLiteral("20260520"));
    Books b;
    b.vouchers = {sale};
    const ordered_json json = ordered_json::parse(voucherJson(b));
    // In the invoice the party is the first ledger entry. In the Receipt cash comes first and the
    // party second, hence index 1 in the next line.
    EXPECT_EQ(json["tallymessage"][0]["ledgerentries"][0]["billallocations"][0]["name"], "20260405");
    EXPECT_EQ(json["tallymessage"][1]["ledgerentries"][1]["billallocations"][0]["name"], "20260405");
    EXPECT_EQ(json["tallymessage"][1]["date"], "20260520");
}

// The voucher JSON written object by object is exactly the whole document dumped at once.
TEST(TallyFiles, StreamedJsonEqualsTheWholeDocument)
{
    Books b = trickyBooks();
    b.company = QStringLiteral("Back\\slash \"Co\" ગુજરાત");
    // An ordered object keeps its keys as inserted. The comparison is by text, so static_variables
    // has to be added before tallymessage.
    ordered_json whole;
    whole["static_variables"] = VoucherJsonWriter::staticVariables("svVchImportFormat", b.company);
    whole["tallymessage"] = ordered_json::array();
    // The order of the document: the invoices first, then their payments, then the expenses.
    // Putting a payment directly after its bill would give the same vouchers but another text.
    for (const auto& v : b.vouchers)
        whole["tallymessage"].push_back(VoucherJsonWriter::invoiceObject(v));
    // A second pass over the same vouchers; those for which billPayment returns nothing are
    // skipped.
    for (const auto& v : b.vouchers)
        if (const auto p = billPayment(v))
            whole["tallymessage"].push_back(VoucherJsonWriter::billPaymentObject(*p));
    for (const auto& e : b.expenses)
        whole["tallymessage"].push_back(VoucherJsonWriter::expenseObject(e));
    // Indentation, separators and escapes have to agree as well, since whole texts are compared.
    EXPECT_EQ(voucherJson(b), dumpJson(whole));
    // The worked example's shape.
    const ordered_json sale = VoucherJsonWriter::invoiceObject(workedSale());
    EXPECT_EQ(sale["ledgerentries"][0]["amount"], "-1180.00");
    EXPECT_EQ(sale["ledgerentries"][0]["isdeemedpositive"], true);
    EXPECT_EQ(sale["ledgerentries"][1]["ledgername"], "CGST");
    EXPECT_EQ(sale["ledgerentries"][1]["amount"], "90.00");
    // The key is left out of a tax entry instead of being written as false.
    EXPECT_FALSE(sale["ledgerentries"][1].contains("ispartyledger"));
    EXPECT_EQ(sale["allinventoryentries"][0]["amount"], "1000.00");
    EXPECT_EQ(sale["allinventoryentries"][0]["isdeemedpositive"], false);
    // Absent texts are left out too, not written as empty strings.
    EXPECT_FALSE(sale.contains("reference"));
    EXPECT_FALSE(sale.contains("narration"));
}

// Names with what an escaper gets wrong (C0 controls, DEL, a lone surrogate, a surrogate pair,
// U+FFFE, entities) are written as the JSON library writes them, in the vouchers and in the
// masters alike, and as XML a strict reader takes with the forbidden characters left out.
TEST(TallyFiles, AwkwardNamesAreWrittenAsTheLibrariesWriteThem)
{
    // C0 controls with and without a short JSON escape, DEL, a backslash, quotes, markup and the
    // three whitespace controls. The surrogates are appended as single code units: the first has
    // no partner, the next two form one emoji.
    QString name = QStringLiteral("A\x01\x08\x0c\x1f\x7f \\ \" & <b>\t\n\r");
    name += QChar(0xD800);
    name += QStringLiteral("x");
    name += QChar(0xD83D);
    name += QChar(0xDE00);
    name += QChar(0xFFFE);
    name += QStringLiteral(" ઘી");
    Books b;
    b.company = name;
    // The same name serves as party, number, item and unit, so it passes through the different
    // places where a name is written. The rate of 0.125 shows that it is rounded to 0.13 in front
    // of the unit.
    TallyVoucher sale = voucher(QStringLiteral("Sales"), name, name, 118, 18, {line(name, 1.5, 0.125, 100, 18, -1, name)}, true, 50);
    sale.reference = name;
    sale.narration = name;
    sale.charges = {{name, 0}};
    TallyVoucher debit = voucher(QStringLiteral("Debit Note"), name, QString(), 10, 0, {line(name, 1, 10, 10, 0)});
    b.vouchers = {sale, debit};
    b.expenses.push_back({name, at(2026, 4, 7), name, name, 10});

    const std::string json = voucherJson(b);
    // Parsing the text and dumping it again must reproduce it, so the streamed escapes are the
    // ones the library would choose.
    EXPECT_EQ(json, dumpJson(ordered_json::parse(json)));
    // The lone surrogate has become "?". DEL, the emoji and U+FFFE stay as plain UTF-8, while the
    // C0 controls are escaped.
    for (const char* exact : {"A\\u0001\\b\\f\\u001f\x7f \\\\ \\\" & <b>\\t\\n\\r?x\xF0\x9F\x98\x80\xEF\xBF\xBE \xE0\xAA\x98\xE0\xAB\x80",
                              "\"rate\": \"0.13/A"})
        EXPECT_NE(json.find(exact), std::string::npos) << exact;
    StringSink master;
    // The masters are streamed into a string and compared twice: with the document built as a
    // whole, and with their own text after a parse.
    writeMasterJson(master, mastersOf(b), b.company);
    EXPECT_EQ(master.text, dumpJson(masterJson(mastersOf(b), b.company)));
    EXPECT_EQ(master.text, dumpJson(ordered_json::parse(master.text)));

    QString error;
    const auto vouchers = readVouchers(voucherXml(b), &error);
    ASSERT_EQ(error, QString());
    ASSERT_FALSE(vouchers.empty());
    // XML drops what JSON could escape or replace: four control characters, the lone surrogate and
    // U+FFFE. DEL, the line feed, the carriage return and the emoji remain.
    QString kept = QStringLiteral("A\x7f \\ \" & <b>\t\n\rx");
    kept += QChar(0xD83D);
    kept += QChar(0xDE00);
    kept += QStringLiteral(" ઘી");
    EXPECT_EQ(vouchers[0].fields.value(QStringLiteral("PARTYNAME")), kept);
    EXPECT_EQ(vouchers[0].entries.at(0).ledger, kept);
    // The reader is run to the end for its error state alone, again without the reference to
    // U+0004.
    QXmlStreamReader master2(masterXml(b).replace(QStringLiteral("&#4;"), QString()));
    while (!master2.atEnd())
        master2.readNext();
    EXPECT_FALSE(master2.hasError()) << master2.errorString().toStdString();
}

// The Excel rows of the part's examples, cell by cell, and the header's look.
TEST(TallyWorkbooks, RowsOfTheExamples)
{
    QTemporaryDir dir;
    TallyVoucher v = voucher(QStringLiteral("Sales"), QStringLiteral("Mehta"), QStringLiteral("S1"), 128, 18, {line(QStringLiteral("Tea"), 2, 50, 100, 18)});
    // 100 + 18 + 10 = 128, so the first bill has no remainder. The copy with 127.60 lacks 0.4 on
    // the debit side.
    v.charges = {{QStringLiteral("Freight"), 10}};
    TallyVoucher rounded = v;
    rounded.voucherNumber = QStringLiteral("S2");
    rounded.grandTotal = 127.60;
    const QString path = dir.filePath(QStringLiteral("voucher.xlsx"));
    {
        // An inner block, so the writer is finished and destroyed before the file is read.
        VoucherWorkbookWriter w(path);
        w.invoice(v);
        w.invoice(rounded);
        w.finish();
    }
    const QJsonObject book = readWorkbook(path);
    const QJsonArray rows = sheetRows(book, QStringLiteral("Accounting Voucher"));
    // Turns a row into one comparable line: empty cells become "-", numbers lose trailing zeros,
    // and empty cells at the end are cut off.
    const auto row = [&](int i) {
        QStringList out;
        for (const QJsonValue& c : rows[i].toArray())
            out << (c.isNull() ? QStringLiteral("-") : c.isDouble() ? QString::number(c.toDouble()) : c.toString());
        while (!out.isEmpty() && out.last() == QLatin1String("-"))
            out.removeLast();
        return out.join(QLatin1Char('|'));
    };
    // The space after "Ledger Amount" belongs to the heading.
    EXPECT_EQ(row(0), QStringLiteral("Voucher Date|Voucher Type Name|Voucher Number|Ledger Name|Ledger Amount |Ledger Amount Dr/Cr|Item Name|"
                                     "Billed Quantity|Item Rate|Item Rate per|Item Amount"));
    // An item's row names the sales ledger and carries the item columns beside it; tax and charges
    // follow. The second bill closes with 0.4 on the debit side: 127.6 + 0.4 = 128 = 100 + 9 + 9 +
    // 10.
    const QStringList want = {
        QStringLiteral("5-Apr-2026|Sales|S1|Mehta|128|Dr"), QStringLiteral("-|-|-|Sales Account|100|Cr|Tea|2|50|Nos|100"),
        QStringLiteral("-|-|-|CGST|9|Cr"),                  QStringLiteral("-|-|-|SGST|9|Cr"),
        QStringLiteral("-|-|-|Freight|10|Cr"),              QStringLiteral("5-Apr-2026|Sales|S2|Mehta|127.6|Dr"),
        QStringLiteral("-|-|-|Sales Account|100|Cr|Tea|2|50|Nos|100"), QStringLiteral("-|-|-|CGST|9|Cr"),
        QStringLiteral("-|-|-|SGST|9|Cr"),                  QStringLiteral("-|-|-|Freight|10|Cr"),
        QStringLiteral("-|-|-|Additional Charges|0.4|Dr"),
    };
    ASSERT_EQ(rows.size(), want.size() + 1);
    for (int i = 0; i < want.size(); ++i)
        EXPECT_EQ(row(i + 1), want[i]) << i;
    const QJsonObject sheet = book.value(QStringLiteral("sheets")).toArray()[0].toObject();
    EXPECT_TRUE(sheet.value(QStringLiteral("headerBold")).toBool());
    EXPECT_EQ(sheet.value(QStringLiteral("headerFill")).toString(), QStringLiteral("#1E88E5"));
    EXPECT_EQ(sheet.value(QStringLiteral("headerColour")).toString(), QStringLiteral("#FFFFFF"));
    // Column F holds "Ledger Amount Dr/Cr", 19 characters, so the column has to be wider than its
    // heading.
    EXPECT_GT(sheet.value(QStringLiteral("widths")).toObject().value(QStringLiteral("F")).toDouble(), 19.0);
}

// The master workbook: the first claim of a name wins, blank item names are left out but their
// unit is listed, and empty books give the header rows and "Nos" and the godown.
TEST(TallyWorkbooks, MasterSheets)
{
    QTemporaryDir dir;
    {
        const QString path = dir.filePath(QStringLiteral("empty.xlsx"));
        // Without a name to list, two sheets hold just their heading, while Units and Godowns have
        // one further row.
        writeMasterWorkbook(path, MasterSets());
        const QJsonObject book = readWorkbook(path);
        QStringList names;
        for (const QJsonValue& s : book.value(QStringLiteral("sheets")).toArray())
            names << s.toObject().value(QStringLiteral("name")).toString();
        EXPECT_EQ(names, (QStringList{QStringLiteral("Ledgers"), QStringLiteral("Units"), QStringLiteral("Godowns"), QStringLiteral("Stock Items")}));
        EXPECT_EQ(sheetRows(book, QStringLiteral("Ledgers")).size(), 1);
        EXPECT_EQ(sheetRows(book, QStringLiteral("Units")).size(), 2);
        EXPECT_EQ(sheetRows(book, QStringLiteral("Godowns"))[1].toArray()[0].toString(), QStringLiteral("Main Location"));
        EXPECT_EQ(sheetRows(book, QStringLiteral("Stock Items")).size(), 1);
    }
    Books b;
    // Two borderline names: one of spaces only, with a unit seen nowhere else, and one with spaces
    // around it.
    TallyVoucher sale = voucher(QStringLiteral("Sales"), QStringLiteral("Mehta"), QStringLiteral("S1"), 100, 0,
                                {line(QStringLiteral(" "), 1, 10, 10, 0, -1, QStringLiteral("BOX")), line(QStringLiteral(" Tea "), 1, 90, 90, 0)});
    // The same party as in the sale, now on the buying side, so two ledger groups claim "Mehta".
    TallyVoucher purchase = voucher(QStringLiteral("Purchase"), QStringLiteral("Mehta"), QStringLiteral("P1"), 100, 0, {line(QStringLiteral("Tea"), 1, 100, 100, 0)});
    // No lines at all; the 5 paid is what brings in the cash ledger.
    TallyVoucher note = voucher(QStringLiteral("Credit Note"), QStringLiteral("Other"), QStringLiteral("C1"), 10, 0, {}, true, 5);
    note.totalAmount = 10;
    b.vouchers = {sale, purchase, note};
    const QString path = dir.filePath(QStringLiteral("master.xlsx"));
    writeMasterWorkbook(path, mastersOf(b));
    const QJsonObject book = readWorkbook(path);
    const QJsonArray ledgers = sheetRows(book, QStringLiteral("Ledgers"));
    // The sale comes first, so the sheet keeps the party as a debtor.
    EXPECT_EQ(ledgers[1].toArray()[0].toString(), QStringLiteral("Mehta"));
    EXPECT_EQ(ledgers[1].toArray()[1].toString(), QStringLiteral("Sundry Debtors"));
    EXPECT_EQ(ledgers.last().toArray()[0].toString(), QStringLiteral("Cash")); // paid on a credit note
    const QJsonArray units = sheetRows(book, QStringLiteral("Units"));
    EXPECT_EQ(units.size(), 3); // Nos and the blank line's BOX
    const QJsonArray items = sheetRows(book, QStringLiteral("Stock Items"));
    // The heading and two items: " Tea " and "Tea" stay separate, as the names are not trimmed
    // before they are compared.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[1].toArray()[0].toString(), QStringLiteral(" Tea "));
    EXPECT_EQ(items[2].toArray()[0].toString(), QStringLiteral("Tea"));
    // The XML and JSON master give the party its last voucher's group.
    const ordered_json json = masterJson(mastersOf(b), b.company);
    // Index 3 is the first ledger: the units Nos and BOX and the godown come before it.
    EXPECT_EQ(json["tallymessage"][3]["name"], "Mehta");
    EXPECT_EQ(json["tallymessage"][3]["parent"], "Sundry Creditors");
}

// A voucher sheet past its limit fails with the message and leaves nothing half written to
// call a file (the export removes the temporary file).
TEST(TallyWorkbooks, TheRowLimitFailsWithItsMessage)
{
    QTemporaryDir dir;
    // A limit of 5 lets the test reach the end of the sheet with two small bills.
    VoucherWorkbookWriter w(dir.filePath(QStringLiteral("v.xlsx")), 5);
    w.invoice(workedSale()); // 4 rows
    try {
        // Four more rows make eight, past the limit, so the call has to throw. If it returns, FAIL
        // on the next line ends the test.
        w.invoice(workedSale());
        FAIL() << "no error past the limit";
    } catch (const std::runtime_error& e) {
        // The message names the real capacity, a sheet's 1,048,576 rows less the heading, whatever
        // limit was passed to the writer.
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("The Excel form holds at most 1,048,575 voucher rows: export as XML or JSON"));
    }
}
