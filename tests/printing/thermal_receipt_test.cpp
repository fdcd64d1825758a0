/*
 * Checks the bytes of thermal receipts for 80 mm and 58 mm paper against streams built by hand
 * from one fixture bill. The small helpers compose the expected ESC/POS bytes, and the bill is
 * returned as a fresh copy that a test can alter before rendering it. Some tests compare the whole
 * stream, while others search it for a fragment that joins several lines, which also fixes their
 * order. Raster images are read back dot by dot, and the totals test works backwards, parsing the
 * printed text into paise and adding it up.
 */
#include "services/printing/esc_pos_builder.h"
#include "services/printing/thermal_receipt.h"
#include "utils/utills.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so the spaces that group commands
// add nothing: "1B40 1B6101" gives five bytes.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// One text line as the command stream carries it.
QByteArray line(const QString& text, bool bold = false)
{
    // receiptTextLines() depends on this layout. It accepts the nine middle bytes only where 1B 61
    // 00 stands six bytes before them, which holds ahead of the text but not in the reset, where
    // the end of the text and CR LF stand there. Without that difference each text line would be
    // read twice.
    return hex("1B6100") + (bold ? hex("1B4501") : hex("1B4500")) + hex("1B2D00 1D2100 1D4200") + text.toUtf8()
        + hex("0D0A") + hex("1B4500 1B2D00 1D2100 1D4200 1B6100");
}

QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

QByteArray dashes(int n)
{
    return line(QString(n, QLatin1Char('-')));
}

// The amounts agree with each other, so the expected receipts have no round-off line: 1000 + 300
// before tax plus the 20 discount is the sub total 1320, and 1320 - 20 + 104 tax is 1404. Changing
// one amount here changes several expected lines below.
ThermalReceiptInput fixtureBill()
{
    ThermalReceiptInput d;
    d.businessName = "Shree Ganesh Traders";
    d.address = "12 MG Road, Pune";
    d.phone = "9876543210";
    d.gstin = "27ABCDE1234F1Z5";
    d.customer = "Ramesh Patil\n9822012345";
    d.billNumber = "SB-101";
    d.date = "15/12/2026";
    d.createdTime = "15-12-2026 14:05:09";
    // Name, quantity, GST rate, amount before tax, amount with tax and two equal tax halves; the
    // last value is the discount. For the oil, 18 % of 300 is 54, split into 27 and 27, which
    // makes 354.
    d.lines = {{"Basmati Rice 5kg", 2, 5, 1000, 1050, 25, 25, 0, 0}, {"Sunflower Oil 1L", 1.5, 18, 300, 354, 27, 27, 0, 20}};
    d.totalTax = 104;
    d.grandTotal = 1404;
    d.termsAndConditions = "Goods once sold will not be taken back.";
    d.previousBalance = 250.5;
    return d;
}

} // namespace

// The 80 mm receipt of the fixture bill, line by line as the layout lays it out (48 characters).
TEST(ThermalReceipt, EightyMillimetreBillIsByteExact)
{
    QByteArray e = hex("1B40");
    // Centred lines are padded on the left only, by half the free width with halves rounded up.
    // The 20-character name leaves 28 of 48, so 14 spaces; the 17-character phone line leaves 31,
    // so 16.
    e += line(sp(14) + "Shree Ganesh Traders", true);
    e += line(sp(16) + "12 MG Road, Pune");
    e += line(sp(16) + "Phone: 9876543210");
    e += line(sp(13) + "GSTIN: 27ABCDE1234F1Z5");
    e += dashes(48);
    e += line(sp(22) + "Bill", true);
    e += dashes(48);
    e += line("Bill No: SB-101" + sp(17) + "Date: 15/12/2026", true);
    e += line("Time: 14:05:09");
    e += dashes(48);
    e += line("Customer: Ramesh Patil\n9822012345", true);
    e += dashes(48);
    // The table columns are 28, 6 and 12 characters with one space between them, 48 in all. The
    // name is aligned left, quantity and amount right.
    e += line("Item" + sp(24) + " " + sp(3) + "Qty" + " " + sp(6) + "Amount", true);
    e += line("Basmati Rice 5kg" + sp(12) + " " + sp(3) + "2.0" + " " + sp(4) + "1,000.00");
    // The rate is centred inside the 28-character name column, and here an odd space goes to the
    // right, unlike in the centred lines: GST.18.0% has 9 characters and gets 9 spaces before it
    // and 10 after.
    e += line(sp(10) + "GST.5.0%" + sp(10) + " " + sp(6) + " " + sp(12));
    e += line("Sunflower Oil 1L" + sp(12) + " " + sp(3) + "1.5" + " " + sp(6) + "300.00");
    e += line(sp(9) + "GST.18.0%" + sp(10) + " " + sp(6) + " " + sp(12));
    e += dashes(48);
    e += line("Items: 2    Qty: 3.50", true);
    e += dashes(48);
    e += line("Sub Total:" + sp(30) + "1,320.00");
    e += line("Discount:" + sp(33) + "-20.00");
    e += line("Tax:" + sp(38) + "104.00");
    e += dashes(48);
    e += line("Grand Total:" + sp(28) + "1,404.00", true);
    e += line("Previous Balance:" + sp(25) + "250.50");
    e += dashes(48);
    e += line(sp(18) + "GST Breakdown", true);
    e += line("CGST:" + sp(38) + "52.00");
    e += line("SGST:" + sp(38) + "52.00");
    e += line("Total GST:" + sp(32) + "104.00", true);
    e += dashes(48);
    e += line("Terms & Conditions:", true);
    // Terms are cut after 32 characters even inside a word, although the paper holds 48.
    e += line("Goods once sold will not be take");
    e += line("n back.");
    e += line(sp(19) + "Thank You!");
    e += hex("0A0A0A0A");

    // The title passed in is "Sale Bill", yet the expected title line is plain "Bill".
    const auto bytes = ThermalPrintDesign::printThermalReceipt(fixtureBill(), std::nullopt, "Sale Bill", QString("3inch"), std::nullopt);
    ASSERT_TRUE(bytes);
    // Compared as spaced hex text, so that a mismatch is reported as readable byte pairs.
    EXPECT_EQ(bytes->toHex(' ').toStdString(), e.toHex(' ').toStdString());
}

// The 58 mm receipt of the same bill (32 characters, line totals with tax in the table).
TEST(ThermalReceipt, FiftyEightMillimetreBillIsByteExact)
{
    QByteArray e = hex("1B40");
    e += line(sp(6) + "Shree Ganesh Traders", true);
    e += line(sp(8) + "12 MG Road, Pune");
    e += line(sp(8) + "Phone: 9876543210");
    e += line(sp(5) + "GSTIN: 27ABCDE1234F1Z5");
    e += dashes(32);
    e += line(sp(14) + "Bill", true);
    e += dashes(32);
    // Number and date together take 31 characters, less than the 32 of the paper, but this layout
    // still gives each its own line, and only the number is bold.
    e += line("Bill No: SB-101", true);
    e += line("Date: 15/12/2026");
    e += line("Time: 14:05:09");
    e += dashes(32);
    e += line("Customer: Ramesh Patil\n9822012345", true);
    e += dashes(32);
    // The narrow columns are 14, 5 and 11 characters with one space between them, 32 in all.
    e += line("Item" + sp(10) + " " + sp(2) + "Qty" + " " + sp(5) + "Amount", true);
    // A name wraps at the 14 characters of its column, even inside a word, and quantity and amount
    // stay on its first line. The amount is the 1,050.00 with tax, where the wide table has
    // 1,000.00.
    e += line("Basmati Rice 5" + QString(" ") + sp(2) + "2.0" + " " + sp(3) + "1,050.00");
    e += line("kg" + sp(12) + " " + sp(5) + " " + sp(11));
    e += line(sp(3) + "GST.5.0%" + sp(3) + " " + sp(5) + " " + sp(11));
    e += line("Sunflower Oil " + QString(" ") + sp(2) + "1.5" + " " + sp(5) + "354.00");
    e += line("1L" + sp(12) + " " + sp(5) + " " + sp(11));
    e += line(sp(2) + "GST.18.0%" + sp(3) + " " + sp(5) + " " + sp(11));
    e += dashes(32);
    e += line("Items: 2    Qty: 3.50", true);
    e += dashes(32);
    e += line("Sub Total:" + sp(14) + "1,320.00");
    e += line("Discount:" + sp(17) + "-20.00");
    e += line("Tax:" + sp(22) + "104.00");
    e += dashes(32);
    e += line("Grand Total:" + sp(12) + "1,404.00", true);
    e += line("Previous Balance:" + sp(9) + "250.50");
    e += dashes(32);
    e += line(sp(10) + "GST Breakdown", true);
    e += line("CGST:" + sp(22) + "52.00");
    e += line("SGST:" + sp(22) + "52.00");
    e += line("Total GST:" + sp(16) + "104.00", true);
    e += dashes(32);
    e += line("Terms & Conditions:", true);
    // Terms are cut at 24 characters on this paper, and the space at the cut is kept at the start
    // of the next line.
    e += line("Goods once sold will not");
    e += line(" be taken back.");
    e += line(sp(11) + "Thank You!");
    e += hex("0A0A0A0A");

    // The last entry has no stored paper size at all, so 58 mm is also what a receipt falls back
    // to when nothing was chosen.
    for (const std::optional<QString>& stored : {std::optional<QString>("2inch"), std::optional<QString>(""), std::optional<QString>()}) {
        const auto bytes = ThermalPrintDesign::printThermalReceipt(fixtureBill(), std::nullopt, "Sale Bill", stored, std::nullopt);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->toHex(' ').toStdString(), e.toHex(' ').toStdString()) << stored.value_or("none").toStdString();
    }
}

namespace {

ThermalReceiptSettings qrSettings()
{
    ThermalReceiptSettings s;
    s.thShowBankQRCode = true;
    s.thThankYouMessage = "Visit again";
    return s;
}

// Both print flags are on in the details, so when a test finds no QR code or bank details with
// this account, the receipt settings have decided it.
ReceiptBankAccount upiAccount()
{
    ReceiptBankAccount a;
    a.name = "State Bank of India";
    a.details = OrderedJson{{"print_bank_details", true}, {"account_holder_name", "Shree Ganesh"}, {"account_number", "12345678901"},
                            {"ifsc_code", "SBIN0000123"}, {"print_upi_qr_code", true}, {"upi_id", "shree@upi"}};
    return a;
}

// Built from the fixture's own bill number and grand total. If either changes in fixtureBill(), it
// must change here too, or the expected QR text no longer matches the receipt.
QString upiText()
{
    return Utils::buildUpiUrl("Shree Ganesh", "Bill Payment - SB-101", "shree@upi", 1404);
}

} // namespace

TEST(ThermalReceipt, EightyMillimetreQrUsesThePrintersCommandsAndBankDetailsFollow)
{
    const QByteArray bytes = ThermalPrintDesign::generateReceiptBytes(fixtureBill(), qrSettings(), "Bill", upiAccount());
    const QByteArray data = upiText().toUtf8();
    // The length field counts the three bytes 31 50 30 as well as the data, and is sent low byte
    // first. A link of 300 bytes would give n = 303, sent as 2F 01.
    const int n = int(data.size()) + 3;
    // The printer draws this code itself: the data is stored first, then module size and error
    // correction are set, and the last command prints it. Left alignment has to return afterwards,
    // because the text lines carry their own padding.
    QByteArray qr = line(sp(19) + "Scan to Pay", true) + hex("1B6101") + hex("1D286B") + char(n & 0xFF) + char(n >> 8) + hex("315030") + data
        + hex("1D286B0300314303 1D286B0300314501 1D286B0300315130") + hex("1B6100");
    qr += dashes(48) + line(sp(18) + "Bank Details", true) + line("Bank: State Bank of India") + line("A/C Name: Shree Ganesh")
        + line("A/C No: 12345678901") + line("IFSC: SBIN0000123");
    // Searching for one joined fragment also shows that nothing but the separator stands between
    // the QR code and the bank details.
    EXPECT_TRUE(bytes.contains(qr));
    EXPECT_TRUE(bytes.endsWith(line(sp(19) + "Visit again") + hex("0A0A0A0A")));
}

TEST(ThermalReceipt, QrCodeFollowsTheReceiptSwitchNotTheInvoiceOne)
{
    ThermalReceiptSettings off = qrSettings();
    off.thShowBankQRCode = false;
    const QByteArray bytes = ThermalPrintDesign::generateReceiptBytes(fixtureBill(), off, "Bill", upiAccount());
    EXPECT_FALSE(bytes.contains(hex("1D286B")));
    // The bank details go away with the QR code, even though the account has print_bank_details
    // set.
    EXPECT_FALSE(bytes.contains("Bank Details"));
}

namespace {

// Reads back the GS v 0 raster image that starts at `at` as a PNG and decodes it with zbarimg.
QString decodeRaster(const QByteArray& bytes, int at, int* height = nullptr)
{
    // `at` must be the first byte of the command, with the whole image behind it. Bytes 4 and 5
    // give the bytes per row, 6 and 7 the rows, low byte first, and the dots start at offset 8.
    // The quint8 casts matter where char is signed: 96 00 must read as 150, not as a negative
    // number.
    const int rowBytes = quint8(bytes[at + 4]) | (quint8(bytes[at + 5]) << 8);
    const int h = quint8(bytes[at + 6]) | (quint8(bytes[at + 7]) << 8);
    if (height)
        *height = h;
    // The extra 40 pixels are a white border of 20 on each side, the quiet zone a decoder needs
    // around a QR code.
    QImage img(rowBytes * 8 + 40, h + 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    // A byte holds eight dots with the leftmost in the highest bit: x = 10 is bit 0x20 of the
    // second byte in its row.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < rowBytes * 8; ++x)
            if (quint8(bytes[at + 8 + y * rowBytes + x / 8]) & (0x80 >> (x % 8)))
                img.setPixel(x + 20, y + 20, qRgb(0, 0, 0));
    QTemporaryDir dir;
    const QString png = dir.path() + "/qr.png";
    img.scaled(img.size() * 3).save(png);
    // Without the tool the returned text differs from the expected link, so the comparison fails
    // instead of passing unnoticed.
    if (QStandardPaths::findExecutable("zbarimg").isEmpty())
        return "zbarimg missing";
    QProcess p;
    p.start("zbarimg", {"--quiet", "--raw", png});
    // The temporary directory and its PNG are removed when the function returns, so the decoder
    // has to finish first; it gets up to 20 seconds.
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(ThermalReceipt, FiftyEightMillimetreQrIsACentredRasterThatScans)
{
    const QByteArray bytes = ThermalPrinter2inch::generate2InchReceiptBytes(fixtureBill(), qrSettings(), "Bill", upiAccount());
    // The image follows the heading directly. That heading line is 54 bytes long, so a failed
    // search gives -1 + 54 = 53, which the check against 100 catches.
    const int at = int(bytes.indexOf(line(sp(11) + "Scan to Pay", true))) + int(line(sp(11) + "Scan to Pay", true).size());
    ASSERT_GT(at, 100);
    // 30 00 is 48 bytes or 384 dots per row and 96 00 is 150 rows, so the dots take 48 x 150 =
    // 7200 bytes, the offset used at the end of this test.
    EXPECT_EQ(bytes.mid(at, 8), hex("1D763000 3000 9600"));
    EXPECT_FALSE(bytes.contains(hex("1B6101"))) << "no alignment command on 58 mm";
    // Nothing of the first 117 dots of any row is black.
    for (int y = 0; y < 150; ++y) {
        const QByteArray row = bytes.mid(at + 8 + y * 48, 48);
        // Fourteen bytes cover 112 dots and the mask F8 on the next byte five more, together 117 =
        // (384 - 150) / 2, the left margin of a code 150 dots wide.
        for (int b = 0; b < 14; ++b)
            ASSERT_EQ(row[b], 0) << y;
        ASSERT_EQ(quint8(row[14]) & 0xF8, 0) << y;
    }
    EXPECT_EQ(decodeRaster(bytes, at), upiText());
    EXPECT_TRUE(bytes.mid(at + 8 + 7200).startsWith(dashes(32))) << "bank details follow the image";
}

TEST(ThermalReceipt, LogoIsScaledToTheLayoutWidthAndSentAsBitImageBands)
{
    QTemporaryDir dir;
    // Exactly twice the expected size on 80 mm paper. Solid black makes the bytes predictable:
    // bits are set inside the picture and clear below it.
    QImage logo(368, 100, QImage::Format_ARGB32);
    logo.fill(Qt::black);
    const QString path = dir.path() + "/logo.png";
    ASSERT_TRUE(logo.save(path));
    ThermalReceiptInput d = fixtureBill();
    d.logoPath = path;
    ThermalReceiptSettings s;
    const QByteArray wide = ThermalPrintDesign::generateReceiptBytes(d, s, "Bill", std::nullopt);
    // 184 x 50 dots: three bands of 24 rows, the last one half empty.
    ASSERT_TRUE(wide.startsWith(hex("1B40 1B6101 1B3318 1B2A21B800")));
    // A band is a five-byte command, 184 columns of three bytes (24 dots each) and one closing
    // byte, 558 in all. The 2 + 3 + 3 in the offsets below skips the initialise, centring and
    // line-spacing commands ahead of the first band.
    const int band = 5 + 184 * 3 + 1;
    EXPECT_EQ(wide.mid(2 + 3 + 3 + band * 2, 5), hex("1B2A21B800"));
    EXPECT_EQ(wide.mid(2 + 3 + 3 + band * 2 + 5, 3), hex("C00000")) << "rows 48-49 black, 50-71 white";
    // Line spacing and left alignment are restored after the last band; otherwise the text below
    // would keep the settings of the image.
    EXPECT_EQ(wide.mid(2 + 3 + 3 + band * 3, 5), hex("1B32 1B6100"));

    // At a width of 150 the height is 100 x 150 / 368 = 40.76, rounded to 41, which is the 29 00
    // in the header.
    const QByteArray narrow = ThermalPrinter2inch::generate2InchReceiptBytes(d, s, "Bill", std::nullopt);
    // 150 x 41 dots centred by (384 - 150) / 2 = 117 dots.
    EXPECT_TRUE(narrow.startsWith(hex("1B40 1D763000 3000 2900")));
    EXPECT_EQ(quint8(narrow[10 + 14]), 0x07) << "dots 117 to 119 of the first row";

    // A logo that cannot be read is left out together with its commands, so the business name
    // follows the initialise command directly.
    d.logoPath = dir.path() + "/missing.png";
    EXPECT_TRUE(ThermalPrintDesign::generateReceiptBytes(d, s, "Bill", std::nullopt).startsWith(hex("1B40") + line(sp(14) + "Shree Ganesh Traders", true)));
}

TEST(ThermalReceipt, ControlBytesInDataTextsNeverReachThePrinter)
{
    ThermalReceiptInput d = fixtureBill();
    // The pieces are joined with + because a hex escape takes in all hex digits after it: written
    // as one literal, \x14 followed by 98 would be a single character.
    d.customer = QString("Ram\x1D") + "V" + QChar(0) + "esh\x1B" + "p" + "\n" + "\x10\x14" + "98";
    d.lines[0].itemName = QString("Rice\x1B@\r\nBag");
    d.businessName = QString("Shree\x07 Traders");
    const QByteArray bytes = ThermalPrintDesign::generateReceiptBytes(d, std::nullopt, "Bill", std::nullopt);
    EXPECT_TRUE(bytes.contains(line("Customer: RamVeshp\n98", true)));
    // The escape byte is dropped, while CR LF becomes one space. The name is then nine characters
    // long and needs 19 spaces to fill its column.
    EXPECT_TRUE(bytes.contains(line("Rice@ Bag" + sp(19) + " " + sp(3) + "2.0" + " " + sp(4) + "1,000.00")));
    EXPECT_TRUE(bytes.contains(line(sp(18) + "Shree Traders", true)));
    // Left in the data, ESC and the @ of the item name would form a second 1B 40, and 1D with the
    // V of the customer text would form the paper-cut command 1D 56.
    EXPECT_EQ(bytes.count(hex("1B40")), 1) << "only the initialise command of the receipt itself";
    EXPECT_FALSE(bytes.contains(hex("1D56")));
}

TEST(ThermalReceipt, TextOutsideTheCodePagePrintsAsARasterLine)
{
    ThermalReceiptInput d = fixtureBill();
    d.lines[0].itemName = QString::fromUtf8("बासमती चावल");
    for (bool wide : {true, false}) {
        const QByteArray bytes = wide ? ThermalPrintDesign::generateReceiptBytes(d, std::nullopt, "Bill", std::nullopt)
                                      : ThermalPrinter2inch::generate2InchReceiptBytes(d, std::nullopt, "Bill", std::nullopt);
        EXPECT_FALSE(bytes.contains(QString::fromUtf8("बा").toUtf8())) << "no UTF-8 bytes the printer would garble";
        // The raster spans the full paper width, 72 bytes (576 dots) or 48 bytes (384 dots), and
        // 18 00 makes it 24 rows high.
        const QByteArray header = hex("1D763000") + char(wide ? 72 : 48) + hex("00 1800");
        const int at = int(bytes.indexOf(header));
        ASSERT_GT(at, 0);
        const QByteArray image = bytes.mid(at + 8, (wide ? 72 : 48) * 24);
        // Some bytes must be blank and some not, which rules out both an empty line and a solid
        // block without depending on the font.
        EXPECT_GT(image.count(char(0)), 0);
        EXPECT_LT(image.count(char(0)), image.size()) << "the line is drawn";
    }
}

TEST(ThermalReceipt, AmountsAreNeverCut)
{
    ThermalReceiptInput d = fixtureBill();
    // 1,23,45,678.90 has 14 characters, too wide for the amount column of either paper (12 and
    // 11). The name line then leaves both figures blank, and "2.0 1,23,45,678.90", 18 characters,
    // goes on a line of its own at the right edge.
    d.lines[0].taxableAmount = 12345678.9;
    d.lines[0].totalAmount = 12345678.9;
    d.grandTotal = 123456789012.5;
    const QByteArray wide = ThermalPrintDesign::generateReceiptBytes(d, std::nullopt, "Bill", std::nullopt);
    EXPECT_TRUE(wide.contains(line("Basmati Rice 5kg" + sp(12) + " " + sp(6) + " " + sp(12))));
    EXPECT_TRUE(wide.contains(line(sp(48 - 18) + "2.0 1,23,45,678.90")));
    EXPECT_TRUE(wide.contains(line("Grand Total:" + sp(16) + "1,23,45,67,89,012.50", true)));
    const QByteArray narrow = ThermalPrinter2inch::generate2InchReceiptBytes(d, std::nullopt, "Bill", std::nullopt);
    EXPECT_TRUE(narrow.contains(line(sp(32 - 18) + "2.0 1,23,45,678.90")));
}

#include "printing/receipt_lines.h"

// The totals block prints every figure that makes the grand total, and the printed figures add up
// to it to the paisa: the lines before discount, the discount taken off once, the tax, each
// charge (a negative one as a reduction) with the charges' tax, and the round-off. Figures with
// parts of a paisa (prices that include tax) leave their rounding in the round-off.
TEST(ThermalReceipt, TotalsBlockAddsUpToTheGrandTotal)
{
    using Figures = std::vector<std::pair<QString, qint64>>;
    // `printed` lists the expected figures in paise and in print order, without the grand total.
    // They must add up to grandTotal x 100.
    struct Case {
        const char* name;
        std::vector<ThermalReceiptLine> lines;
        std::vector<ThermalReceiptCharge> charges;
        double totalTax;
        double grandTotal;
        Figures printed;
    };
    const QString longName = QStringLiteral("Packing and forwarding for glassware");
    // In the first case 673.89 before tax plus 60 discount prints as 733.89, and the tax of
    // 42.1017 as 42.10. The printed figures give 733.89 - 60 + 42.10 = 715.99, so the round-off is
    // 0.01, although the unrounded bill of 715.995 is only half a paisa short of 716. The second
    // case adds up exactly and has no round-off line, while a discount of zero is still printed.
    const std::vector<Case> cases = {
        {"discount, a price with tax inside, round-off up",
         {{"Atta 10kg", 2, 5, 540, 567, 13.5, 13.5, 0, 60},
          {"Ghee 500ml", 1, 18, 83.898305084746, 99, 7.550847457627, 7.550847457627, 0, 0},
          {"Loose dal", 1.5, 0, 49.995, 49.995, 0, 0, 0, 0}},
         {},
         27 + 15.101694915254,
         716,
         {{"Sub Total:", 73389}, {"Discount:", -6000}, {"Tax:", 4210}, {"Round Off:", 1}}},
        {"charges, a negative charge and a long charge name",
         {{"Steel almirah", 1, 5, 1000, 1050, 25, 25, 0, 0}},
         {{"Freight", 100, 18}, {"Special Cash Discount", -25, 0}, {longName, 40, 0}},
         50,
         1183,
         {{"Sub Total:", 100000}, {"Discount:", 0}, {"Tax:", 5000}, {"Freight:", 10000}, {"Special Cash Discount:", -2500},
          {longName + ":", 4000}, {"Tax on Charges:", 1800}}},
        {"round-off down",
         {{"Cement bag", 4, 0, 1234.4, 1234.4, 0, 0, 0, 0}},
         {},
         0,
         1234,
         {{"Sub Total:", 123440}, {"Discount:", 0}, {"Tax:", 0}, {"Round Off:", -40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThermalReceiptInput d = fixtureBill();
        d.lines = c.lines;
        d.charges = c.charges;
        d.totalTax = c.totalTax;
        d.grandTotal = c.grandTotal;
        d.gstin.clear();
        for (const bool wide : {true, false}) {
            SCOPED_TRACE(wide ? "80 mm" : "58 mm");
            const QByteArray bytes = wide ? ThermalPrintDesign::generateReceiptBytes(d, std::nullopt, "Bill", std::nullopt)
                                          : ThermalPrinter2inch::generate2InchReceiptBytes(d, std::nullopt, "Bill", std::nullopt);
            const ReceiptTotalsBlock block = receiptTotals(bytes);
            // The block counts as found only if each line between the two separators ends in a
            // figure and "Grand Total:" follows, so a wrapped or damaged line stops the test here.
            ASSERT_TRUE(block.found);
            // Rounded rather than truncated, because a decimal amount times 100 may land just
            // below the whole number of paise.
            EXPECT_EQ(block.grandTotal, qint64(std::llround(c.grandTotal * 100)));
            EXPECT_EQ(block.sum(), block.grandTotal) << "the printed figures add up to the grand total";
            Figures expected = c.printed;
            // The width of 32 less 5 for "40.00", 2 for the dots and 2 for the colon and one space
            // leaves 23 characters of the name. On 80 mm the full label and its amount take 42 of
            // 48, so nothing is cut.
            for (auto& [label, paise] : expected) {
                // On 58 mm paper the long charge name is cut so that its amount keeps its place.
                if (!wide && label == longName + ":")
                    label = longName.left(32 - 5 - 2 - 2) + "..:";
            }
            EXPECT_EQ(block.figures, expected);
            const int width = wide ? 48 : 32;
            for (const QString& l : receiptTextLines(bytes)) {
                // Only the totals lines are measured. The customer text holds a line break and
                // counts 33 characters as one entry, which would fail on 58 mm although it prints
                // as two short lines.
                if (l.contains(QStringLiteral("Sub Total")) || l.contains(QStringLiteral("Charges")) || l.contains(QStringLiteral("Round Off"))
                    || l.contains(QStringLiteral("Freight")) || l.contains(QStringLiteral("Packing")))
                    EXPECT_LE(l.size(), width) << l.toStdString();
            }
        }
    }
}

TEST(ThermalReceiptText, Helpers)
{
    EXPECT_EQ(ThermalPrintDesign::number(2), "2.0");
    EXPECT_EQ(ThermalPrintDesign::number(0.25), "0.25");
    EXPECT_EQ(ThermalPrintDesign::amount(-1234.5), "-1,234.50");
    // The two dots count towards the limit: 49 characters are cut to 46 plus "..", exactly 48.
    EXPECT_EQ(ThermalPrintDesign::truncateText(QString(49, 'x'), 48), QString(46, 'x') + "..");
    // Three lines of 28 hold 84 characters, and the remaining 6 of the 90 are dropped.
    EXPECT_EQ(ThermalPrintDesign::splitTextIntoLines(QString(90, 'n'), 28, 3), (QStringList{QString(28, 'n'), QString(28, 'n'), QString(28, 'n')}));
    EXPECT_EQ(ThermalPrintDesign::titleOfTypeKey("purchase_order"), "Purchase Order");
    EXPECT_EQ(ThermalPrintDesign::centerText("ab", 5), "  ab") << "halves round up";
}

TEST(ThermalReceipt, TitleBillLineAndEmptyParts)
{
    ThermalReceiptInput d = fixtureBill();
    d.customer.clear();
    d.billNumber = QString(23, '9'); // "Bill No: " + 23 = 32, with the date 48
    const QByteArray one = ThermalPrintDesign::generateReceiptBytes(d, std::nullopt, "", std::nullopt);
    EXPECT_TRUE(one.contains(line("Bill No: " + QString(23, '9') + "Date: 15/12/2026", true)));
    // With no customer the text line is left out but its separators stay, so two of them meet
    // above the table.
    EXPECT_TRUE(one.contains(dashes(48) + dashes(48) + line("Item" + sp(24) + " " + sp(3) + "Qty" + " " + sp(6) + "Amount", true)));
    // One more digit makes 49 characters, so the date moves to its own line and is no longer bold.
    d.billNumber += "9";
    const QByteArray two = ThermalPrintDesign::generateReceiptBytes(d, std::nullopt, "Sale Return", std::nullopt);
    EXPECT_TRUE(two.contains(line("Bill No: " + QString(24, '9'), true) + line("Date: 15/12/2026")));
    EXPECT_TRUE(two.contains(line(sp(19) + "Sale Return", true)));
    ThermalReceiptSettings blank;
    // A message of spaces only counts as unset and gives way to the default closing text.
    blank.thThankYouMessage = "   ";
    EXPECT_TRUE(ThermalPrintDesign::generateReceiptBytes(d, blank, "", std::nullopt).endsWith(line(sp(19) + "Thank You!") + hex("0A0A0A0A")));
}

#include "services/printing/thermal_receipt_document.h"

TEST(ThermalReceipt, DocumentDataFeedsTheReceipt)
{
    PdfDocumentData d{.companyName = "Shree Ganesh Traders", .partyName = "Ramesh Patil", .partyMobile = QString("9822012345"),
                      .billingAddress = QString(""), .orderNo = " #SB-101 ", .orderDate = "15/12/2026", .createdAt = "15-12-2026 14:05:09",
                      .billingState = "Maharashtra"};
    PdfOrderItem line;
    line.itemName = "Rice";
    line.quantity = 2;
    line.taxPercentage = 5;
    line.taxableAmount = 1000;
    line.totalAmount = 1050;
    line.cgstAmount = 25;
    line.sgstAmount = 25;
    line.discountAmount = 10;
    d.items = {line};
    d.taxSummary.totalTax = 50;
    d.taxSummary.totalAmount = 1050;
    d.previousBalance = -20;
    // The conversion trims the order number and drops its "#", and puts name, mobile number and
    // state on separate lines of the customer text.
    const ThermalReceiptInput r = receiptInputOf(d);
    EXPECT_EQ(r.customer, "Ramesh Patil\n9822012345\nMaharashtra");
    EXPECT_EQ(r.billNumber, "SB-101");
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].gstRate, 5);
    EXPECT_EQ(r.lines[0].totalDiscount, 10);
    EXPECT_EQ(r.grandTotal, 1050);
    const QByteArray bytes = ThermalPrintDesign::generateReceiptBytes(r, std::nullopt, "Bill", std::nullopt);
    // The local variable `line` hides the helper of that name, so the helper needs the leading
    // `::`.
    EXPECT_TRUE(bytes.contains(::line("Previous Balance:" + sp(25) + "-20.00")));
}
