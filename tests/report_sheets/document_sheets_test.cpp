/*
 * Checks the CSV and xlsx files of five documents: item detail, account statement, party list,
 * stock transfer and item stock. Each test fills an input struct, wraps it with documentOf, and
 * lets build look up the sheet entry and write the bytes, which readBytes then parses into JSON
 * for the comparisons. CSV rows are counted from 0 and include blank lines, while worksheet cells
 * use their usual names starting at row 1. Most positions are absolute and depend on which company
 * lines the context holds, so the full flag and the expected rows belong together.
 */
#include "report_sheets/sheet_contexts.h"
#include "report_sheets/sheet_read_back.h"

#include "services/reports/report_sheet_frame.h"
#include "sheet_designs/report/document_sheet_designs.h"
#include "support/seed_transfer.h"
#include "support/temp_app_folders.h"

#include <gtest/gtest.h>

using namespace sheet_read_back;
using reports::ReportFileFormat;

namespace {

// The company name contains quotes so that CSV escaping is exercised by the first line of each
// file. The flag full decides whether the company details such as phone and e-mail are filled in.
// The two theme colours are fixed because the party list test looks for them again in the sheet,
// the primary one as text colour and the light one as header fill.
sheets::SheetContext contextOf(bool full)
{
    sheets::SheetContext c = sheet_contexts::forCompany(QStringLiteral("Shree \"Om\" Traders"), full);
    sheet_contexts::madeForApril(c, QTime(21, 5));
    c.themePrimary = QStringLiteral("#2F80ED");
    c.themeLight = QStringLiteral("#E8F1FD");
    return c;
}

// Just the item detail tests pass a type of their own; the other inputs keep the default gstr2b
// and still get different designs, so for those the lookup has to go by what source holds. The
// input is taken by value and moved into the document, so a caller can pass a temporary or keep
// its own copy.
template <typename Input>
reports::ReportDocument documentOf(Input input, ReportType type = ReportType::gstr2b)
{
    reports::ReportDocument d;
    d.type = type;
    d.source = std::move(input);
    return d;
}

// A document without a sheet entry gives a null pointer; throwing here makes the test fail with a
// message instead of dereferencing it. The entry is looked up anew on each call, so one document
// can be built in both formats.
QByteArray build(const reports::ReportDocument& d, ReportFileFormat format, bool full = true)
{
    const reports::ReportSheetEntry* e = reports::reportSheetEntry(d);
    if (!e)
        throw std::runtime_error("no entry");
    return reports::ReportSheetWriter::build(*e, contextOf(full), d, format);
}

// Reads one property of a cell as text, by default its value. Going through a variant lets numbers
// be compared as text too, so a font size of 12 reads "12". A property or cell that is absent
// gives an empty string, which is how the tests below expect "no fill" and "no date".
QString at(const QJsonObject& sheet, const QString& cell, const char* field = "v")
{
    return cellOf(sheet, cell.toLatin1().constData()).value(QString::fromLatin1(field)).toVariant().toString();
}

// Gives 0 when the cell is absent or holds text, so a nonzero expectation also proves that the
// figure was stored as a number. Where zero is expected, or the kind of cell matters, read the
// "fmt" or "t" property with at as well.
double number(const QJsonObject& sheet, const QString& cell)
{
    return cellOf(sheet, cell.toLatin1().constData()).value(QStringLiteral("v")).toDouble();
}

int rowCount(const QJsonObject& csv)
{
    return int(csv.value(QStringLiteral("rows")).toArray().size());
}

class DocumentSheets : public AppFoldersTest {};

// Makes one row per day from 1 April, so days must stay within 30 for the dates to be valid. The
// first closing quantity fits the movements, 12.5 bought less 5 sold being 7.5; later ones just
// rise by 1 and are not a running balance. With 0 the rows stay empty.
report_pdf::ItemDetailPdfInput itemDetail(int days)
{
    report_pdf::ItemDetailPdfInput in;
    in.itemName = QStringLiteral("Blue Pen/10 ml");
    for (int i = 0; i < days; ++i) {
        ItemDailyTransactionReport r{.date = QDate(2026, 4, 1 + i), .saleQuantity = 5, .purchaseQuantity = 12.5, .adjustmentQuantity = 0,
                                     .closingQuantity = 7.5 + i};
        in.rows.push_back(r);
    }
    return in;
}

} // namespace

// The item detail files: quantities in their exact form (5.0, 12.5), the item line, no totals;
// an empty period says so in both files; the workbook's name carries the item's name made safe
// ("/" cannot move the file), the CSV's does not.
TEST_F(DocumentSheets, ItemDetailDaysAndNames)
{
    const auto d = documentOf(itemDetail(2), ReportType::itemDetail);
    const QJsonObject csv = readBytes(build(d, ReportFileFormat::csv), false);
    EXPECT_TRUE(csv.value(QStringLiteral("bom")).toBool());
    EXPECT_EQ(csvRow(csv, 7), QStringList{QStringLiteral("Item Detail Report")});
    EXPECT_EQ(csvRow(csv, 9), QStringList{QStringLiteral("Item name: Blue Pen/10 ml")});
    // The input carries no period of its own, so these dates come from the context that contextOf
    // prepares.
    EXPECT_EQ(csvRow(csv, 11), QStringList{QStringLiteral("Duration: 01/04/2026 to 30/04/2026")});
    EXPECT_EQ(csvRow(csv, 14), (QStringList{QStringLiteral("01/04/2026"), QStringLiteral("5.0"), QStringLiteral("12.5"), QStringLiteral("0.0"),
                                            QStringLiteral("7.5")}));
    // The header is row 13 and the two days are rows 14 and 15, which makes 16 rows with the blank
    // ones counted. A total line would make it longer.
    EXPECT_EQ(rowCount(csv), 16) << "no total line";
    const QJsonObject x = readBytes(build(d, ReportFileFormat::xlsx), true);
    EXPECT_EQ(x.value(QStringLiteral("name")).toString(), QStringLiteral("Item Detail Report"));
    EXPECT_EQ(at(x, QStringLiteral("A2")), QStringLiteral("Phone no.: 9825012345 Email: shree@example.in"));
    EXPECT_EQ(at(x, QStringLiteral("A6")), QStringLiteral("Item name: Blue Pen/10 ml"));
    EXPECT_EQ(at(x, QStringLiteral("B9")), QStringLiteral("Sale Quantity"));
    EXPECT_EQ(at(x, QStringLiteral("A10")), QStringLiteral("2026-04-01T00:00:00"));
    EXPECT_EQ(number(x, QStringLiteral("C10")), 12.5);
    EXPECT_EQ(at(x, QStringLiteral("E11"), "align"), QStringLiteral("right"));
    EXPECT_EQ(at(x, QStringLiteral("A1"), "font"), QStringLiteral("Arial"));
    EXPECT_NEAR(x.value(QStringLiteral("widths")).toObject().value(QStringLiteral("C")).toDouble(), 20.71, 0.05);
    const reports::ReportSheetEntry& e = *reports::reportSheetEntry(d);
    // The number passed in ends the file name unchanged, so the whole name can be compared. In the
    // item's name the space and the slash each become an underscore: "Blue Pen/10 ml" gives
    // Blue_Pen_10_ml.
    EXPECT_EQ(reports::ReportSheetWriter::fileName(e, d, ReportFileFormat::xlsx, 1767225600123),
              QStringLiteral("item_detail_report_Blue_Pen_10_ml_1767225600123.xlsx"));
    EXPECT_EQ(reports::ReportSheetWriter::fileName(e, d, ReportFileFormat::csv, 1767225600123), QStringLiteral("item_detail_report_1767225600123.csv"));

    const auto empty = documentOf(itemDetail(0), ReportType::itemDetail);
    const QJsonObject ec = readBytes(build(empty, ReportFileFormat::csv), false);
    // The message is looked up as the last row, which also shows that nothing is written after it.
    EXPECT_EQ(csvRow(ec, rowCount(ec) - 1), QStringList{QStringLiteral("No transaction data available for the selected period.")});
    const QJsonObject ex = readBytes(build(empty, ReportFileFormat::xlsx), true);
    EXPECT_EQ(at(ex, QStringLiteral("A10")), QStringLiteral("No transaction data available for the selected period."));
    // The message takes the place of the first day in row 10 and is merged over all five columns
    // of the table.
    EXPECT_TRUE(ex.value(QStringLiteral("merges")).toVariant().toStringList().contains(QStringLiteral("A10:E10")));
}

namespace {

// Type 1 is expected to be titled as a bank account and type 2 as a cash account. Without dated
// both dates stay unset. The running balances are typed in by hand, 10000, then 17500 after the
// sale, then 16500 after the rent, and the last has to agree with currentBalance.
AccountStatementExport statement(qint64 type, bool dated)
{
    AccountStatementExport s;
    s.account.name = QStringLiteral("HDFC Current");
    s.account.type = type;
    s.account.currentBalance = 16500;
    if (dated) {
        s.fromDate = QDateTime(QDate(2026, 4, 1), QTime(0, 0));
        s.toDate = QDateTime(QDate(2026, 4, 30), QTime(0, 0));
    }
    // In the rows, type 1 is a credit and type 2 a debit. This row has no narration or party, and
    // is expected to appear as "Opening Balance" with "-" in the cells that have nothing to show.
    AccountStatementRow opening{.date = QDateTime(QDate(2026, 4, 1), QTime(9, 0)), .type = 1, .amount = 10000, .isOpeningBalance = 2,
                                .balance = 10000};
    AccountStatementRow sale{.date = QDateTime(QDate(2026, 4, 5), QTime(9, 0)), .type = 1, .amount = 7500,
                             .narration = QStringLiteral("=SUM(A1)"), .referenceType = QStringLiteral("Sale"),
                             .referenceNo = QStringLiteral("SB/9"), .partyName = QStringLiteral("Patel, \"Ramesh\""), .billAmount = 7500,
                             .balance = 17500};
    AccountStatementRow rent{.date = QDateTime(QDate(2026, 4, 9), QTime(9, 0)), .type = 2, .amount = 1000, .balance = 16500};
    s.rows = {opening, sale, rent};
    return s;
}

} // namespace

// The account statement: every CSV field quoted, a party name with a comma and quotes one
// field, a narration like a formula made inert, "0.00" where no credit or debit, the summary
// worked by hand (credit 17,500, debit 1,000, net 16,500); the sheet's rows move with the
// company lines and hold numbers and dates; a cash account without dates.
TEST_F(DocumentSheets, AccountStatementRowsAndSummary)
{
    const auto d = documentOf(statement(1, true));
    const QJsonObject csv = readBytes(build(d, ReportFileFormat::csv), false);
    EXPECT_EQ(csvRow(csv, 3), QStringList{QStringLiteral("Phone no: 9825012345")});
    EXPECT_EQ(csvRow(csv, 7), QStringList{QStringLiteral("Bank Account Statement")});
    EXPECT_EQ(csvRow(csv, 10), QStringList{QStringLiteral("Account: HDFC Current")});
    EXPECT_EQ(csvRow(csv, 11), QStringList{QStringLiteral("Duration: 01/04/2026 to 30/04/2026")});
    EXPECT_EQ(csvRow(csv, 13).size(), 11);
    EXPECT_EQ(csvRow(csv, 14), (QStringList{QStringLiteral("1"), QStringLiteral("01/04/2026"), QStringLiteral("-"), QStringLiteral("-"),
                                            QStringLiteral("-"), QStringLiteral("Opening Balance"), QStringLiteral("Credit"), QStringLiteral("-"),
                                            QStringLiteral("₹10,000.00"), QStringLiteral("0.00"), QStringLiteral("₹10,000.00")}));
    // The parsed field has its single quotes back and its comma intact. The narration next to it
    // gains a leading apostrophe in the CSV, which keeps a spreadsheet from running it; the
    // worksheet below keeps the text unchanged, because there the cell itself is typed as a
    // string.
    EXPECT_EQ(csvRow(csv, 15)[2], QStringLiteral("Patel, \"Ramesh\""));
    EXPECT_EQ(csvRow(csv, 15)[3], QStringLiteral("'=SUM(A1)"));
    EXPECT_EQ(csvRow(csv, 16)[6], QStringLiteral("Debit"));
    EXPECT_EQ(csvRow(csv, 16)[8], QStringLiteral("0.00"));
    EXPECT_EQ(csvRow(csv, 19), (QStringList{QStringLiteral("Total Transactions"), QStringLiteral("3")}));
    // The opening balance counts as a credit: 10,000 + 7,500 = 17,500. Less the 1,000 debit this
    // leaves 16,500, the same as the current balance.
    EXPECT_EQ(csvRow(csv, 20), (QStringList{QStringLiteral("Total Credit"), QStringLiteral("₹17,500.00")}));
    EXPECT_EQ(csvRow(csv, 21), (QStringList{QStringLiteral("Total Debit"), QStringLiteral("₹1,000.00")}));
    EXPECT_EQ(csvRow(csv, 22), (QStringList{QStringLiteral("Net Amount"), QStringLiteral("₹16,500.00")}));
    EXPECT_EQ(csvRow(csv, 23), (QStringList{QStringLiteral("Current Balance"), QStringLiteral("₹16,500.00")}));

    const QJsonObject x = readBytes(build(d, ReportFileFormat::xlsx), true);
    EXPECT_EQ(x.value(QStringLiteral("name")).toString(), QStringLiteral("Bank Statement"));
    EXPECT_EQ(at(x, QStringLiteral("A4")), QStringLiteral("Phone no : 9825012345  Email : shree@example.in"));
    EXPECT_EQ(at(x, QStringLiteral("A7")), QStringLiteral("Bank Account Statement"));
    EXPECT_EQ(at(x, QStringLiteral("A9")), QStringLiteral("Report Information"));
    EXPECT_EQ(at(x, QStringLiteral("A11")), QStringLiteral("Duration: 01/04/2026 to 30/04/2026"));
    // With the header in row 12 the three entries fill rows 13 to 15, row 16 separates them from
    // the summary, and its heading is in row 17. An extra entry in the statement would move all
    // the summary cells read below.
    EXPECT_EQ(at(x, QStringLiteral("K12")), QStringLiteral("Balance"));
    EXPECT_EQ(number(x, QStringLiteral("A13")), 1);
    EXPECT_EQ(at(x, QStringLiteral("B13")), QStringLiteral("2026-04-01T00:00:00"));
    EXPECT_EQ(number(x, QStringLiteral("I14")), 7500);
    EXPECT_EQ(number(x, QStringLiteral("J14")), 0);
    // A missing cell would also read as 0 above, so the format is checked to show that a styled
    // amount is there. Its third part prints a zero as 0.00 without the rupee sign.
    EXPECT_EQ(at(x, QStringLiteral("J14"), "fmt"), QStringLiteral("\"₹\"#,##0.00;-\"₹\"#,##0.00;\"0.00\""));
    EXPECT_EQ(at(x, QStringLiteral("D14")), QStringLiteral("=SUM(A1)"));
    EXPECT_EQ(at(x, QStringLiteral("D14"), "t"), QStringLiteral("s"));
    EXPECT_EQ(at(x, QStringLiteral("A17")), QStringLiteral("Total Summary"));
    EXPECT_EQ(number(x, QStringLiteral("B19")), 17500);
    EXPECT_EQ(number(x, QStringLiteral("B21")), 16500);
    EXPECT_EQ(at(x, QStringLiteral("K15"), "font"), QStringLiteral("Arial"));

    // Fewer company lines move the title from row 7 up to row 4 and the duration from row 11 to
    // row 8. The context is still the April one, yet the line says "All Transactions", so the
    // duration follows the statement's own dates and not the context's period.
    const auto cash = documentOf(statement(2, false));
    const QJsonObject cx = readBytes(build(cash, ReportFileFormat::xlsx, false), true);
    EXPECT_EQ(cx.value(QStringLiteral("name")).toString(), QStringLiteral("Cash Statement"));
    EXPECT_EQ(at(cx, QStringLiteral("A2")), QStringLiteral("Phone no : -"));
    EXPECT_EQ(at(cx, QStringLiteral("A4")), QStringLiteral("Cash Account Statement"));
    EXPECT_EQ(at(cx, QStringLiteral("A8")), QStringLiteral("Duration: All Transactions"));
}

namespace {

// The first parties each bring one case: index 0 has a comma and quotes in its name, index 1 has a
// business name, and index 2 has neither mobile number nor address. The filter has three states:
// no value leaves the line out, an empty text keeps the line, and other text is printed behind the
// label.
report_pdf::PartyListPdfInput partyList(int count, std::optional<QString> filter)
{
    report_pdf::PartyListPdfInput in;
    in.filterLabel = std::move(filter);
    for (int i = 0; i < count; ++i) {
        PartyModel p;
        p.id = QStringLiteral("p%1").arg(i);
        p.name = i == 0 ? QStringLiteral("Shah, \"Ramesh\"") : QStringLiteral("Party %1").arg(i);
        if (i == 1)
            p.businessName = QStringLiteral("Patel Agro");
        p.mobileNo = i == 2 ? std::optional<QString>() : std::optional<QString>(QStringLiteral("98980%1").arg(i));
        in.parties.push_back(p);
        // Addresses are kept apart from the parties and found by party id, so the id must be set
        // before this line dereferences it. Leaving index 2 out of the map tests a lookup that
        // finds nothing.
        if (i != 2)
            in.addresses.insert(*p.id, QStringLiteral("Ring Road, Surat"));
    }
    return in;
}

} // namespace

// The party list: every CSV field quoted, the phone line "-" without a phone, an empty filter
// still written; the sheet's rows move with the company lines, the running number is a number,
// the second and fourth party are banded, the header row takes the theme's light fill.
TEST_F(DocumentSheets, PartyListFilterBandsAndNumbers)
{
    const auto d = documentOf(partyList(4, QStringLiteral("Receivable")));
    // The text is checked before parsing, because the parser would undo the doubled quotes. In the
    // file a quote inside a field is written twice, so "Om" appears as ""Om"".
    const QString raw = QString::fromUtf8(build(d, ReportFileFormat::csv));
    EXPECT_TRUE(raw.contains(QStringLiteral("\"Shree \"\"Om\"\" Traders\"\n")));
    EXPECT_TRUE(raw.contains(QStringLiteral("\"1\",\"Shah, \"\"Ramesh\"\"\",\"-\",\"-\",\"989800\",\"-\",\"Ring Road, Surat\"\n")));
    EXPECT_TRUE(raw.contains(QStringLiteral("\"Generated on: 02/05/2026 21:05\"\n")));
    const QJsonObject csv = readBytes(raw.toUtf8(), false);
    EXPECT_EQ(csvRow(csv, 3), QStringList{QStringLiteral("Phone: 9825012345")});
    EXPECT_EQ(csvRow(csv, 9), QStringList{QStringLiteral("Filter: Receivable")});
    EXPECT_EQ(csvRow(csv, 12)[6], QStringLiteral("Address"));
    // Row 12 is the header and row 13 the first party, so row 15 is index 2, the one without a
    // mobile number and address; both cells show "-".
    EXPECT_EQ(csvRow(csv, 15)[4], QStringLiteral("-"));
    EXPECT_EQ(csvRow(csv, 15)[6], QStringLiteral("-"));

    const QJsonObject x = readBytes(build(d, ReportFileFormat::xlsx), true);
    EXPECT_EQ(at(x, QStringLiteral("A1"), "colour"), QStringLiteral("#2F80ED"));
    EXPECT_EQ(at(x, QStringLiteral("A8")), QStringLiteral("Party List"));
    EXPECT_EQ(at(x, QStringLiteral("A10")), QStringLiteral("Filter: Receivable"));
    EXPECT_EQ(at(x, QStringLiteral("A11")), QStringLiteral("Generated on: 02/05/2026 21:05"));
    EXPECT_EQ(at(x, QStringLiteral("A11"), "colour"), QStringLiteral("#8F9BB3"));
    EXPECT_EQ(at(x, QStringLiteral("G13")), QStringLiteral("Address"));
    EXPECT_EQ(at(x, QStringLiteral("G13"), "fill"), QStringLiteral("#E8F1FD"));
    EXPECT_EQ(at(x, QStringLiteral("A14"), "t"), QStringLiteral("n"));
    EXPECT_EQ(number(x, QStringLiteral("A15")), 2);
    EXPECT_EQ(at(x, QStringLiteral("C15")), QStringLiteral("Patel Agro"));
    // The header is in row 13, so the parties fill rows 14 to 17 and the band falls on rows 15 and
    // 17. An empty string here means that the cell has no fill.
    EXPECT_EQ(at(x, QStringLiteral("A14"), "fill"), QString());
    EXPECT_EQ(at(x, QStringLiteral("G15"), "fill"), QStringLiteral("#F6F8FA"));
    EXPECT_EQ(at(x, QStringLiteral("G16"), "fill"), QString());
    EXPECT_EQ(at(x, QStringLiteral("A17"), "fill"), QStringLiteral("#F6F8FA"));

    // Without company lines or filter: name, phone, title in row 4, stamp in 6, headers in 8.
    const QJsonObject bare = readBytes(build(documentOf(partyList(0, std::nullopt)), ReportFileFormat::xlsx, false), true);
    EXPECT_EQ(at(bare, QStringLiteral("A2")), QStringLiteral("Phone: -"));
    EXPECT_EQ(at(bare, QStringLiteral("A4")), QStringLiteral("Party List"));
    // Only the label, which is 14 characters long, is compared; the full stamp is checked in the
    // sheet above.
    EXPECT_EQ(at(bare, QStringLiteral("A6")).left(14), QStringLiteral("Generated on: "));
    EXPECT_EQ(at(bare, QStringLiteral("A8")), QStringLiteral("Sr No"));
    // With no parties the header row is also the last row: no message line is written, unlike in
    // the item detail files.
    EXPECT_EQ(bare.value(QStringLiteral("maxRow")).toInt(), 8);
    const QJsonObject emptyFilter = readBytes(build(documentOf(partyList(0, QString())), ReportFileFormat::csv, false), false);
    EXPECT_EQ(csvRow(emptyFilter, 5), QStringList{QStringLiteral("Filter: ")});
}

// The transfer: the day as "Mar 7, 2026" (quoted for its comma), the warehouses, one line per
// item with its unit and its description under its name, no Total row; item codes stay text
// ("00123" keeps its zeros, a formula-like code is inert in the CSV and a string cell in the
// sheet); a quantity without a unit is a number in the sheet.
TEST_F(DocumentSheets, StockTransferLines)
{
    const auto d = documentOf(test_support::seedTransferPreview(QStringLiteral("Diwali pack")));
    const QString raw = QString::fromUtf8(build(d, ReportFileFormat::csv, false));
    // This CSV quotes a field only where it needs it: the label stands bare, and the date is
    // quoted for its comma. The leading and trailing line ends in the pattern make it match the
    // complete line.
    EXPECT_TRUE(raw.contains(QStringLiteral("\nTransfer Date,\"Mar 7, 2026\"\n")));
    const QJsonObject csv = readBytes(raw.toUtf8(), false);
    EXPECT_EQ(csv.value(QStringLiteral("carriageReturns")).toInt(), 0);
    EXPECT_EQ(csvRow(csv, 1), QStringList{QStringLiteral("Phone: -")});
    EXPECT_EQ(csvRow(csv, 3), QStringList{QStringLiteral("Stock Transfer Detail Report")});
    EXPECT_EQ(csvRow(csv, 5), (QStringList{QStringLiteral("From Warehouse"), QStringLiteral("Main Godown Surat")}));
    // The description set by the seed goes on a second line inside the item cell. The quantities
    // carry their unit and add up as 20 - 5 = 15.
    EXPECT_EQ(csvRow(csv, 9), (QStringList{QStringLiteral("1"), QStringLiteral("00123"), QStringLiteral("Kaju Katli, 500g\n(Diwali pack)"),
                                           QStringLiteral("20 box"), QStringLiteral("5 box"), QStringLiteral("15 box")}));
    // Without a unit a fraction gets two decimals and a whole number none: 3.50 - 2.50 leaves "1".
    EXPECT_EQ(csvRow(csv, 10), (QStringList{QStringLiteral("2"), QStringLiteral("'=HYPERLINK(1)"), QStringLiteral("Soan Papdi"), QStringLiteral("3.50"),
                                           QStringLiteral("2.50"), QStringLiteral("1")}));
    EXPECT_EQ(csv.value(QStringLiteral("rows")).toArray().size(), 11) << "no Total row";
    const QJsonObject x = readBytes(build(d, ReportFileFormat::xlsx, true), true);
    EXPECT_EQ(x.value(QStringLiteral("name")).toString(), QStringLiteral("Stock Transfer Detail"));
    EXPECT_EQ(at(x, QStringLiteral("A2")), QStringLiteral("Phone: 9825012345   Email: shree@example.in"));
    EXPECT_EQ(at(x, QStringLiteral("A4")), QStringLiteral("Stock Transfer Detail Report"));
    // The day is a real date in the worksheet, and its format gives it the look that the CSV
    // writes out as text.
    EXPECT_EQ(at(x, QStringLiteral("B6")), QStringLiteral("2026-03-07T00:00:00"));
    EXPECT_EQ(at(x, QStringLiteral("B6"), "fmt"), QStringLiteral("mmm d, yyyy"));
    EXPECT_EQ(at(x, QStringLiteral("F10"), "fill"), QStringLiteral("#E6EEF8"));
    EXPECT_EQ(at(x, QStringLiteral("B11")), QStringLiteral("00123"));
    // A quantity with a unit is stored as text, so its right alignment has to be set explicitly;
    // the one without a unit in row 12 stays a number with a two-decimal format.
    EXPECT_EQ(at(x, QStringLiteral("E11")), QStringLiteral("5 box"));
    EXPECT_EQ(at(x, QStringLiteral("F11"), "align"), QStringLiteral("right"));
    EXPECT_EQ(at(x, QStringLiteral("B12"), "t"), QStringLiteral("s"));
    EXPECT_EQ(number(x, QStringLiteral("D12")), 3.5);
    EXPECT_EQ(at(x, QStringLiteral("D12"), "fmt"), QStringLiteral("0.00"));
    EXPECT_TRUE(x.value(QStringLiteral("merges")).toVariant().toStringList().contains(QStringLiteral("A1:H1")));
    const reports::ReportSheetEntry& e = *reports::reportSheetEntry(d);
    EXPECT_EQ(reports::ReportSheetWriter::fileName(e, d, ReportFileFormat::csv, 5), QStringLiteral("stock_transfer_detail_5.csv"));
}

// The item stock workbook: the prices and stock as figures, the movements with their party,
// date and price; every used row styled, past row 100 too; the name made safe; a CSV is refused.
TEST_F(DocumentSheets, ItemStockWorkbookLayout)
{
    // The figures are given, not worked out here, but they agree: 42.5 in stock at the purchase
    // price of 90 is worth 3825.
    report_sheets::ItemStockWorkbook w;
    w.itemName = QStringLiteral("Red Chilli Powder");
    w.salePrice = 120;
    w.purchasePrice = 90;
    w.stockQuantity = 42.5;
    w.stockValue = 3825;
    // Only the first movement has a party and a date, so the others test the empty cells. The
    // header is in row 7, so 120 movements fill rows 8 to 127, and row 127 is the one checked for
    // styling further down.
    for (int i = 0; i < 120; ++i) {
        report_sheets::ItemStockWorkbook::Movement m;
        m.type = i == 0 ? QStringLiteral("Sale") : QStringLiteral("Stock In");
        if (i == 0) {
            m.partyName = QStringLiteral("Ramesh");
            m.partyContact = QStringLiteral("98980");
            m.date = QDateTime(QDate(2025, 1, 5), QTime(10, 0));
        }
        m.quantity = 2;
        m.pricePerUnit = 1200;
        w.movements.push_back(m);
    }
    const auto d = documentOf(w);
    const QJsonObject x = readBytes(build(d, ReportFileFormat::xlsx), true);
    EXPECT_EQ(x.value(QStringLiteral("name")).toString(), QStringLiteral("Item Details"));
    EXPECT_EQ(at(x, QStringLiteral("D1")), QStringLiteral("Transaction"));
    EXPECT_EQ(at(x, QStringLiteral("D1"), "size"), QStringLiteral("12"));
    EXPECT_EQ(at(x, QStringLiteral("C3")), QStringLiteral("Red Chilli Powder"));
    EXPECT_EQ(number(x, QStringLiteral("C4")), 120);
    EXPECT_EQ(number(x, QStringLiteral("F4")), 42.5);
    EXPECT_EQ(number(x, QStringLiteral("F5")), 3825);
    EXPECT_EQ(at(x, QStringLiteral("G7")), QStringLiteral("Price/Unit"));
    EXPECT_EQ(at(x, QStringLiteral("G7"), "fill"), QStringLiteral("#E8F4FD"));
    EXPECT_EQ(number(x, QStringLiteral("A8")), 1);
    EXPECT_EQ(at(x, QStringLiteral("C8")), QStringLiteral("Ramesh"));
    EXPECT_EQ(at(x, QStringLiteral("E8")), QStringLiteral("2025-01-05T00:00:00"));
    EXPECT_EQ(at(x, QStringLiteral("E8"), "fmt"), QStringLiteral("mmm d, yyyy"));
    // The second movement has no date, and its cell is expected to be empty, not to show "-" or a
    // default day.
    EXPECT_EQ(at(x, QStringLiteral("E9")), QString());
    EXPECT_EQ(number(x, QStringLiteral("G8")), 1200);
    EXPECT_EQ(at(x, QStringLiteral("G127"), "align"), QStringLiteral("right"));
    EXPECT_EQ(at(x, QStringLiteral("G127"), "font"), QStringLiteral("Arial"));
    const reports::ReportSheetEntry& e = *reports::reportSheetEntry(d);
    EXPECT_EQ(reports::ReportSheetWriter::fileName(e, d, ReportFileFormat::xlsx, 7), QStringLiteral("item_details_Red_Chilli_Powder_7.xlsx"));
    reports::ReportSheetWriter writer(nullptr);
    // The refusal arrives as an exception whose text is compared in full, so a reworded message
    // needs this line changed too. FAIL records the failure and leaves the test if render returns
    // normally.
    try {
        writer.render(contextOf(true).company, d, ReportFileFormat::csv);
        FAIL() << "a CSV of the workbook was made";
    } catch (const std::exception& ex) {
        EXPECT_EQ(QString::fromUtf8(ex.what()), QStringLiteral("Failed to generate Item Details CSV: it is made as a workbook only; choose Excel"));
    }
}
