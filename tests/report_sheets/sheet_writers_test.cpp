#include "report_sheets/sheet_read_back.h"

#include "sheet_designs/kit/csv_text.h"
#include "sheet_designs/kit/sheet_blocks.h"
#include "sheet_designs/kit/sheet_model.h"
#include "support/temp_app_folders.h"
#include "utils/utills.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace sheet_read_back;

namespace {

class SheetWriters : public AppFoldersTest {};

QStringList leftovers()
{
    return QDir(Utils::fileTempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

// Every escaping case, written through the one CSV writer and read back by Python's csv module:
// each cell comes back whole (a data text that starts like a formula with its leading "'", a
// formatted figure unchanged), every line has the same number of cells, LF only, the BOM first.
TEST_F(SheetWriters, EveryCsvCellIsEscapedAndFormulaTextIsMadeInert)
{
    struct Case {
        sheets::CsvCell cell;
        QString written; // as the file holds it
        QString read;    // as a spreadsheet reads it
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("Ramesh")}, QStringLiteral("Ramesh"), QStringLiteral("Ramesh")},
        {{QString()}, QString(), QString()},
        {{QStringLiteral("Shop 4, MG Road")}, QStringLiteral("\"Shop 4, MG Road\""), QStringLiteral("Shop 4, MG Road")},
        {{QStringLiteral("12\" pipe, \"PVC\"")}, QStringLiteral("\"12\"\" pipe, \"\"PVC\"\"\""), QStringLiteral("12\" pipe, \"PVC\"")},
        {{QStringLiteral("Kumar Stores\n(Ramesh)")}, QStringLiteral("\"Kumar Stores\n(Ramesh)\""), QStringLiteral("Kumar Stores\n(Ramesh)")},
        {{QStringLiteral("a\rb")}, QStringLiteral("\"a\rb\""), QStringLiteral("a\rb")},
        {{QStringLiteral("=HYPERLINK(\"x\")")}, QStringLiteral("\"'=HYPERLINK(\"\"x\"\")\""), QStringLiteral("'=HYPERLINK(\"x\")")},
        {{QStringLiteral("+91 98250")}, QStringLiteral("'+91 98250"), QStringLiteral("'+91 98250")},
        {{QStringLiteral("-2+3")}, QStringLiteral("'-2+3"), QStringLiteral("'-2+3")},
        {{QStringLiteral("-")}, QStringLiteral("-"), QStringLiteral("-")},
        {{QStringLiteral("@SUM(A1)")}, QStringLiteral("'@SUM(A1)"), QStringLiteral("'@SUM(A1)")},
        {{QStringLiteral("\tcmd")}, QStringLiteral("'\tcmd"), QStringLiteral("'\tcmd")},
        {{QStringLiteral("\r=1")}, QStringLiteral("\"'\r=1\""), QStringLiteral("'\r=1")},
        {sheets::figure(QStringLiteral("-₹250.00")), QStringLiteral("-₹250.00"), QStringLiteral("-₹250.00")},
        {sheets::figure(QStringLiteral("-₹1,250.00")), QStringLiteral("\"-₹1,250.00\""), QStringLiteral("-₹1,250.00")},
        {sheets::figure(QStringLiteral("-2.00")), QStringLiteral("-2.00"), QStringLiteral("-2.00")},
    };
    sheets::CsvText out;
    out.line(QStringLiteral("Shree \"Om\" Traders, Surat"));
    std::vector<sheets::CsvCell> row;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.text.toStdString());
        EXPECT_EQ(sheets::CsvText::escape(c.cell), c.written);
        row.push_back(c.cell);
    }
    out.row(row);
    out.row(row);
    const QJsonObject csv = readBytes(out.bytes(true), false);
    EXPECT_TRUE(csv.value(QStringLiteral("bom")).toBool());
    EXPECT_TRUE(csv.value(QStringLiteral("endsWithLineFeed")).toBool());
    EXPECT_EQ(csv.value(QStringLiteral("carriageReturns")).toInt(), 4) << "only the two cells' own, never a line end";
    ASSERT_EQ(csv.value(QStringLiteral("rows")).toArray().size(), 3);
    EXPECT_EQ(csvRow(csv, 0), QStringList{QStringLiteral("Shree \"Om\" Traders, Surat")}) << "a header line is one cell";
    for (int line : {1, 2}) {
        const QStringList read = csvRow(csv, line);
        ASSERT_EQ(read.size(), int(cases.size()));
        for (std::size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(read[int(i)], cases[i].read) << i;
    }
    EXPECT_FALSE(out.bytes(false).startsWith("\xEF\xBB\xBF"));
}

// The in-memory sheet written by the serialiser and read back by openpyxl: typed cells, number
// and date formats, merges, fonts, fills, borders, alignment, widths; a formula-like text stays
// text, a value that is not finite is the text NaN, an over-long text is cut with its count; the
// private folder is gone afterwards.
TEST_F(SheetWriters, TheSheetComesBackAsItWasBuilt)
{
    sheets::Sheet s;
    s.name = QStringLiteral("Invoice Report: April/May");
    s.setText(1, 1, QStringLiteral("Shree Traders"));
    s.merge(1, 1, 1, 4);
    s.style(1, 1, [](sheets::Style& st) {
        st.size = 16;
        st.bold = true;
        st.align = sheets::HAlign::centre;
    });
    s.setNumber(2, 1, 125000);
    s.style(2, 1, [](sheets::Style& st) { st.numberFormat = sheets::kAmountFormat; });
    s.setDate(2, 2, QDate(2026, 4, 10));
    s.setText(2, 3, QStringLiteral("=SUM(A1:A100)"));
    s.setNumber(2, 4, std::numeric_limits<double>::quiet_NaN());
    s.setText(3, 1, QString(40000, QLatin1Char('x')));
    s.styleRange(4, 1, 4, 4, [](sheets::Style& st) {
        st.fill = QStringLiteral("#D3D3D3");
        st.italic = true;
        st.wrap = true;
        sheets::thinBlackBorder(st);
    });
    sheets::fontPass(s, 4, QStringLiteral("Arial"), 10, 1);
    s.setColumnWidth(1, 20);
    s.setColumnWidthPixels(2, 120);
    s.fitColumn(3, 1, s.lastRow());

    const QJsonObject read = readBytes(sheets::toXlsx(s), true);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(read.value(QStringLiteral("sheets")).toInt(), 1);
    EXPECT_EQ(read.value(QStringLiteral("name")).toString(), QStringLiteral("Invoice Report AprilMay"));
    EXPECT_EQ(read.value(QStringLiteral("merges")).toArray(), QJsonArray{QStringLiteral("A1:D1")});
    const QJsonObject a1 = cellOf(read, "A1");
    EXPECT_EQ(a1.value(QStringLiteral("v")).toString(), QStringLiteral("Shree Traders"));
    EXPECT_EQ(a1.value(QStringLiteral("font")).toString(), QStringLiteral("Arial"));
    EXPECT_EQ(a1.value(QStringLiteral("size")).toDouble(), 10.0) << "the font pass sets the size over the range";
    EXPECT_TRUE(a1.value(QStringLiteral("bold")).toBool()) << "and keeps what it does not set";
    EXPECT_EQ(a1.value(QStringLiteral("align")).toString(), QStringLiteral("center")) << "a centred cell stays centred";
    EXPECT_EQ(a1.value(QStringLiteral("indent")).toDouble(), 1.0) << "and takes the indent too";
    EXPECT_EQ(cellOf(read, "A2").value(QStringLiteral("indent")).toDouble(), 1.0);
    const QJsonObject a2 = cellOf(read, "A2");
    EXPECT_EQ(a2.value(QStringLiteral("t")).toString(), QStringLiteral("n"));
    EXPECT_EQ(a2.value(QStringLiteral("v")).toDouble(), 125000.0);
    EXPECT_EQ(a2.value(QStringLiteral("fmt")).toString(), QStringLiteral("\"₹\"#,##0.00;-\"₹\"#,##0.00"));
    const QJsonObject b2 = cellOf(read, "B2");
    EXPECT_EQ(b2.value(QStringLiteral("v")).toString(), QStringLiteral("2026-04-10T00:00:00"));
    EXPECT_EQ(b2.value(QStringLiteral("fmt")).toString(), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(cellOf(read, "C2").value(QStringLiteral("t")).toString(), QStringLiteral("s")) << "never a formula";
    EXPECT_EQ(cellOf(read, "C2").value(QStringLiteral("v")).toString(), QStringLiteral("=SUM(A1:A100)"));
    EXPECT_EQ(cellOf(read, "D2").value(QStringLiteral("v")).toString(), QStringLiteral("NaN"));
    const QString longText = cellOf(read, "A3").value(QStringLiteral("v")).toString();
    EXPECT_EQ(longText.size(), sheets::kMaxCellText);
    EXPECT_TRUE(longText.endsWith(QStringLiteral("… and %1 more").arg(40000 - (sheets::kMaxCellText - 15)))) << longText.right(30).toStdString();
    const QJsonObject c4 = cellOf(read, "C4");
    EXPECT_EQ(c4.value(QStringLiteral("fill")).toString(), QStringLiteral("#D3D3D3"));
    EXPECT_TRUE(c4.value(QStringLiteral("border")).toBool());
    EXPECT_EQ(c4.value(QStringLiteral("borderColour")).toString(), QStringLiteral("#000000"));
    EXPECT_TRUE(c4.value(QStringLiteral("italic")).toBool());
    EXPECT_TRUE(c4.value(QStringLiteral("wrap")).toBool());
    EXPECT_EQ(c4.value(QStringLiteral("indent")).toDouble(), 1.0);
    const QJsonObject widths = read.value(QStringLiteral("widths")).toObject();
    EXPECT_NEAR(widths.value(QStringLiteral("A")).toDouble(), 20.71, 0.05);
    EXPECT_NEAR(widths.value(QStringLiteral("B")).toDouble(), (120 - 5) / 7.0 + 0.71, 0.1);
    // The writer adds its padding (0.71) to the widths it is given.
    EXPECT_NEAR(widths.value(QStringLiteral("C")).toDouble(), 13 * 10.0 / 11 + 1.5 + 2 + 0.71, 0.1) << "fitted to the 10 pt formula-like text with its indent";
}

// A sheet longer than a worksheet holds is refused with the count before anything is written,
// and a failed write leaves no folder behind.
TEST_F(SheetWriters, ASheetOverTheRowLimitIsRefused)
{
    sheets::Sheet s;
    s.setText(sheets::kMaxRows + 1, 1, QStringLiteral("one too many"));
    try {
        sheets::toXlsx(s);
        FAIL() << "written";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("The report has 1,048,577 rows; a worksheet holds at most 1,048,576. Choose a shorter period."));
    }
    EXPECT_TRUE(leftovers().isEmpty());
}

// The texts the designs share: Indian grouping with the rupee sign, two decimals, "NaN", the
// generated-on stamp with a 24-hour clock and nothing after the minutes, and the customer label.
TEST_F(SheetWriters, SharedTexts)
{
    EXPECT_EQ(sheets::amountText(1234567.5), QStringLiteral("₹12,34,567.50"));
    EXPECT_EQ(sheets::amountText(-250), QStringLiteral("-₹250.00"));
    EXPECT_EQ(sheets::amountText(std::nan("")), QStringLiteral("NaN"));
    EXPECT_EQ(sheets::percentText(18), QStringLiteral("18.00%"));
    EXPECT_EQ(sheets::generatedOnLine(QDateTime(QDate(2025, 1, 5), QTime(9, 7))), QStringLiteral("Generated on Jan 05,2025 at 09:07"));
    EXPECT_EQ(sheets::generatedOnLine(QDateTime(QDate(2025, 1, 5), QTime(21, 30))), QStringLiteral("Generated on Jan 05,2025 at 21:30"));
    struct Label {
        QString party;
        std::optional<QString> business;
        QString shown;
    };
    for (const Label& l : {Label{QStringLiteral("Ramesh Kumar"), QStringLiteral("Kumar Stores"), QStringLiteral("Kumar Stores\n(Ramesh Kumar)")},
                           Label{QStringLiteral("Ramesh Kumar"), std::nullopt, QStringLiteral("Ramesh Kumar")},
                           Label{QStringLiteral("Ramesh Kumar"), QString(), QStringLiteral("Ramesh Kumar")},
                           Label{QStringLiteral("Kumar Stores"), QStringLiteral("Kumar Stores"), QStringLiteral("Kumar Stores")}})
        EXPECT_EQ(sheets::customerLabel(l.party, l.business), l.shown);
}

// Awkward cells written by both writers (the whole sheet and the sheet streamed in parts) and read
// back by openpyxl: each text comes back whole (Indian scripts, a character outside the basic
// plane, a surrogate without its pair as the text conversion writes it), each column is fitted to
// the text its cell shows (numbers as their format shows them: grouping, the rupee sign, a
// negative zero without its sign, a carry into a new digit), a long text to the widest column.
TEST_F(SheetWriters, AwkwardCellsAreWrittenWholeAndFittedToTheirShownText)
{
    struct Case {
        enum class Kind { text, number, date, empty } kind;
        QString text;   // a text cell's text
        double value;   // a number cell's value
        QString format; // a number cell's format
        QString shown;  // the longest line the cell shows
    };
    const QString loneSurrogate = QStringLiteral("ab") + QChar(0xD800) + QStringLiteral("cd");
    const QString longText(40000, QChar(0x0A97));
    const std::vector<Case> cases = {
        {Case::Kind::text, QStringLiteral("શ્રી ગણેશ ટ્રેડર્સ, સુરત"), 0, {}, QStringLiteral("શ્રી ગણેશ ટ્રેડર્સ, સુરત")},
        {Case::Kind::text, QStringLiteral("राम किराना\nभंडार"), 0, {}, QStringLiteral("राम किराना")},
        {Case::Kind::text, QStringLiteral("Tea \U0001F375 and snacks"), 0, {}, QStringLiteral("Tea \U0001F375 and snacks")},
        {Case::Kind::text, loneSurrogate, 0, {}, loneSurrogate},
        {Case::Kind::text, longText, 0, {}, QString(100, QLatin1Char('x'))},
        {Case::Kind::number, {}, 0.05, QStringLiteral("0.00"), QStringLiteral("0.05")},
        {Case::Kind::number, {}, -0.05, QStringLiteral("0.00"), QStringLiteral("-0.05")},
        {Case::Kind::number, {}, -0.0, QStringLiteral("0.00"), QStringLiteral("0.00")},
        {Case::Kind::number, {}, -0.001, QStringLiteral("0.00"), QStringLiteral("-0.00")},
        {Case::Kind::number, {}, 1234567.5, sheets::kPlainAmountFormat, QStringLiteral("1,234,567.50")},
        {Case::Kind::number, {}, -999999.999, sheets::kAmountFormat, QStringLiteral("₹-1,000,000.00")},
        {Case::Kind::number, {}, 18, sheets::kRateFormat, QStringLiteral("18.00%")},
        {Case::Kind::number, {}, 1e19, sheets::kCountFormat, QStringLiteral("10000000000000000000")},
        {Case::Kind::number, {}, 1234.5, QString(), QStringLiteral("1234.5")},
        {Case::Kind::date, {}, 0, {}, QStringLiteral("dd/mm/yyyy")},
        {Case::Kind::empty, {}, 0, {}, QString()},
    };
    // Cells at three times the usual size, so that one character more or less moves the width.
    const auto fill = [&](sheets::Sheet& s, int row) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            const int column = int(i) + 1;
            switch (c.kind) {
            case Case::Kind::text: s.setText(row, column, c.text); break;
            case Case::Kind::number: s.setNumber(row, column, c.value); break;
            case Case::Kind::date: s.setDate(row, column, QDate(2026, 4, 10)); break;
            case Case::Kind::empty: break;
            }
            s.style(row, column, [&c](sheets::Style& st) {
                st.size = 33;
                if (c.kind == Case::Kind::number)
                    st.numberFormat = c.format;
            });
        }
    };
    const auto check = [&](const QJsonObject& read, int rows) {
        const QJsonObject widths = read.value(QStringLiteral("widths")).toObject();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.shown.toStdString());
            const QString letter = QString(QChar(u'A' + int(i)));
            const double fitted = std::clamp(c.shown.size() * 3.0 + 2, 8.43, 255.0);
            if (c.kind == Case::Kind::text && c.text.size() > 100)
                EXPECT_NEAR(widths.value(letter).toDouble(), 255.0, 0.75) << "at most the widest column";
            else
                EXPECT_NEAR(widths.value(letter).toDouble(), fitted + 0.71, 0.1);
            for (int row = 1; row <= rows; ++row) {
                const QJsonObject cell = cellOf(read, (letter + QString::number(row)).toLatin1().constData());
                if (c.kind == Case::Kind::text && c.text.size() <= sheets::kMaxCellText)
                    EXPECT_EQ(cell.value(QStringLiteral("v")).toString(), QString::fromUtf8(c.text.toUtf8()));
                if (c.kind == Case::Kind::number)
                    EXPECT_EQ(cell.value(QStringLiteral("v")).toDouble(), c.value);
            }
        }
        const QString cut = cellOf(read, "E1").value(QStringLiteral("v")).toString();
        EXPECT_EQ(cut.size(), sheets::kMaxCellText);
        EXPECT_TRUE(cut.startsWith(longText.left(100)));
    };

    sheets::Sheet whole;
    fill(whole, 1);
    fill(whole, 2);
    for (int column = 1; column <= int(cases.size()); ++column)
        whole.fitColumn(column, 1, whole.lastRow());
    check(readBytes(sheets::toXlsx(whole), true), 2);

    sheets::SheetStream stream(QStringLiteral("Awkward"));
    for (int row : {1, 2}) {
        sheets::Sheet part;
        fill(part, 1);
        stream.write(part, row);
    }
    stream.fitColumns(int(cases.size()));
    check(readSheet(stream.close()), 2);
}
