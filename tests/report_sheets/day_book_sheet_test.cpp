/*
 * Checks the day book report as finished file bytes, once as CSV and once as an xlsx worksheet.
 * The fixture makes a small report and a company context by hand, sheetOf turns the two into
 * bytes, and readBytes parses those into JSON whose rows or cells are compared with literal
 * values. The second argument of readBytes is false for CSV and true for a workbook, so it has to
 * agree with the format given to build. Worksheet positions are absolute, so a line added above
 * the table shifts the rows expected below it.
 */
#include "report_sheets/sheet_contexts.h"
#include "report_sheets/sheet_read_back.h"

#include "models/report_models/day_book_report.h"
#include "services/reports/report_sheet_frame.h"
#include "support/temp_app_folders.h"

#include <gtest/gtest.h>

using namespace sheet_read_back;

namespace {

class DayBookSheets : public AppFoldersTest {
protected:
    // With withEntries false just the date is set, so the entries stay empty and the totals keep
    // their defaults. The totals are typed in, not summed from the entries, so a changed entry
    // needs them changed too: 1000 in less 80 out gives 920.
    static DayBookReport report(bool withEntries)
    {
        DayBookReport r;
        r.date = QDateTime(QDate(2026, 4, 10), QTime(0, 0));
        if (!withEntries)
            return r;
        // A part-paid sale: of 1250 billed, 1000 came in and 250 is left, which ends up in the
        // Balance column. moneyOut and paymentMode are not set, yet the CSV row is expected to
        // show 0.00 and Cash for them.
        DayBookTransactionItem sale{.partyName = QStringLiteral("Ramesh Kumar"), .businessName = QStringLiteral("Kumar Stores"),
                                    .voucherType = QStringLiteral("Sale"), .voucherNo = QStringLiteral("SB/7, \"A\""), .totalAmount = 250,
                                    .billAmount = 1250, .moneyIn = 1000, .date = QDateTime(QDate(2026, 4, 10), QTime(11, 0))};
        // There is no business name here, so the party cell is expected to hold the title alone,
        // without the bracketed second line that the sale has.
        DayBookTransactionItem expense{.partyName = QStringLiteral("=Tea stall"), .voucherType = QStringLiteral("Expense"),
                                       .voucherNo = QStringLiteral("EXP-3"), .billAmount = 80, .moneyOut = 80,
                                       .date = QDateTime(QDate(2026, 4, 10), QTime(16, 0)), .paymentMode = QStringLiteral("Bank")};
        r.entries = {sale, expense};
        r.totalMoneyIn = 1000;
        r.totalMoneyOut = 80;
        r.totalAmount = 920;
        return r;
    }
    // Phone and e-mail can be left out separately because the worksheet's contact row treats the
    // two differently. The time is fixed, so the context does not depend on when the test runs.
    static QByteArray build(const DayBookReport& r, reports::ReportFileFormat format, bool phone = true, bool email = true)
    {
        sheets::SheetContext c;
        c.company.businessName = QStringLiteral("Shree Traders");
        if (phone)
            c.company.phoneNo = QStringLiteral("9825012345");
        if (email)
            c.company.email = QStringLiteral("shree@example.in");
        c.stateName = QStringLiteral("Gujarat");
        c.now = QDateTime(QDate(2026, 4, 10), QTime(21, 5));
        return sheet_contexts::sheetOf(ReportType::dayBook, r, c, format);
    }
};

} // namespace

// The day book CSV quotes every cell: the voucher number with a comma and quotes stays one cell,
// the party's two lines one cell, a zero credit "0.00", an expense title starting with "=" made
// inert; the summary and the Total line from the report's totals; no phone line without a phone.
TEST_F(DayBookSheets, Csv)
{
    const QByteArray raw = build(report(true), reports::ReportFileFormat::csv);
    // Compared as raw bytes because parsing removes the quotes and line ends that are checked
    // here.
    EXPECT_TRUE(raw.startsWith("\"Shree Traders\"\n\"Gujarat\"\n\"Phone no: 9825012345\"\n\"Email: shree@example.in\"\n\n"
                               "\"Day Book Report\"\n\"Date: 10/04/2026\"\n\n\"Summary\"\n\"Total Amount\",\"₹920.00\"\n"))
        << raw.left(300).toStdString();
    const QJsonObject csv = readBytes(raw, false);
    // The company lines above the table can vary in number, so the header is found by its first
    // cell. The match is exact, so the line "Date: 10/04/2026" does not count. The assertion stops
    // the test if nothing was found, since the rows below are counted from this index.
    int header = -1;
    for (int i = 0; i < csv.value(QStringLiteral("rows")).toArray().size(); ++i)
        if (csvRow(csv, i).value(0) == QLatin1String("Date"))
            header = i;
    ASSERT_GT(header, 0);
    // Cells 6 to 9 are the bill, money out, money in and balance. A zero amount is written without
    // the rupee sign.
    EXPECT_EQ(csvRow(csv, header + 1),
              (QStringList{QStringLiteral("10/04/2026"), QStringLiteral("Sale"), QStringLiteral("SB/7, \"A\""),
                           QStringLiteral("Kumar Stores\n(Ramesh Kumar)"), QStringLiteral("Sale Transaction"), QStringLiteral("Cash"),
                           QStringLiteral("₹1,250.00"), QStringLiteral("0.00"), QStringLiteral("₹1,000.00"), QStringLiteral("₹250.00")}));
    EXPECT_EQ(csvRow(csv, header + 2)[3], QStringLiteral("'=Tea stall"));
    EXPECT_EQ(csvRow(csv, header + 2)[5], QStringLiteral("Bank"));
    // The CSV leaves a blank line between the last entry and the Total line, which the worksheet
    // does not: two entries put the blank at header + 3 and the Total at header + 4.
    EXPECT_TRUE(csvRow(csv, header + 3).isEmpty());
    EXPECT_EQ(csvRow(csv, header + 4),
              (QStringList{QString(), QString(), QString(), QString(), QString(), QStringLiteral("Total"), QString(), QStringLiteral("₹80.00"),
                           QStringLiteral("₹1,000.00"), QString()}));

    const QByteArray empty = build(report(false), reports::ReportFileFormat::csv, false);
    EXPECT_FALSE(empty.contains("Phone no"));
    EXPECT_TRUE(empty.endsWith("\"Balance\"\n\n\"\",\"\",\"\",\"\",\"\",\"Total\",\"\",\"₹0.00\",\"₹0.00\",\"\"\n")) << empty.right(120).toStdString();
}

// The day book worksheet: named "Day Book", the date in A6, the summary in rows 8 to 11 as
// amounts, the header row 14, typed entry rows (a zero debit shown as 0.00), the Total row merged
// over A to G; an empty day book has its Total row in 15; the contact row without phone or
// e-mail.
TEST_F(DayBookSheets, Sheet)
{
    const QJsonObject s = readBytes(build(report(true), reports::ReportFileFormat::xlsx), true);
    EXPECT_EQ(s.value(QStringLiteral("name")).toString(), QStringLiteral("Day Book"));
    EXPECT_EQ(cellOf(s, "A6").value(QStringLiteral("v")).toString(), QStringLiteral("Date: 10/04/2026"));
    EXPECT_TRUE(cellOf(s, "A6").value(QStringLiteral("bold")).toBool());
    const QJsonObject summary = cellOf(s, "A8");
    EXPECT_EQ(summary.value(QStringLiteral("v")).toString(), QStringLiteral("Summary"));
    EXPECT_EQ(summary.value(QStringLiteral("size")).toDouble(), 12.0);
    EXPECT_FALSE(summary.value(QStringLiteral("italic")).toBool()) << "no generated-on style left in A8";
    EXPECT_EQ(cellOf(s, "B9").value(QStringLiteral("v")).toDouble(), 920.0);
    EXPECT_EQ(cellOf(s, "A11").value(QStringLiteral("v")).toString(), QStringLiteral("Total Money Out:"));
    EXPECT_EQ(cellOf(s, "J14").value(QStringLiteral("v")).toString(), QStringLiteral("Balance"));
    EXPECT_EQ(cellOf(s, "J14").value(QStringLiteral("fill")).toString(), QStringLiteral("#D3D3D3"));
    // The sale was made at 11:00 but the cell holds midnight: only the day reaches the sheet.
    EXPECT_EQ(cellOf(s, "A15").value(QStringLiteral("v")).toString(), QStringLiteral("2026-04-10T00:00:00"));
    EXPECT_EQ(cellOf(s, "B15").value(QStringLiteral("v")).toString(), QStringLiteral("Sale"));
    EXPECT_TRUE(cellOf(s, "D15").value(QStringLiteral("wrap")).toBool());
    EXPECT_EQ(cellOf(s, "H15").value(QStringLiteral("v")).toDouble(), 0.0);
    // The three parts of the format are for positive, negative and zero amounts; the last one
    // leaves out the rupee sign, as the CSV does.
    EXPECT_EQ(cellOf(s, "H15").value(QStringLiteral("fmt")).toString(), QStringLiteral("\"₹\"#,##0.00;-\"₹\"#,##0.00;0.00"));
    EXPECT_EQ(cellOf(s, "D16").value(QStringLiteral("v")).toString(), QStringLiteral("=Tea stall")) << "a string cell, never a formula";
    EXPECT_EQ(cellOf(s, "D16").value(QStringLiteral("t")).toString(), QStringLiteral("s"));
    EXPECT_TRUE(s.value(QStringLiteral("merges")).toArray().contains(QStringLiteral("A17:G17")));
    EXPECT_EQ(cellOf(s, "A17").value(QStringLiteral("align")).toString(), QStringLiteral("right"));
    EXPECT_EQ(cellOf(s, "H17").value(QStringLiteral("v")).toDouble(), 80.0);
    EXPECT_TRUE(cellOf(s, "I17").value(QStringLiteral("bold")).toBool());
    EXPECT_TRUE(cellOf(s, "J17").value(QStringLiteral("border")).toBool());
    EXPECT_EQ(cellOf(s, "C15").value(QStringLiteral("font")).toString(), QStringLiteral("Arial"));

    struct Contact {
        bool phone, email;
        QString row2;
    };
    // Row 2 is a single text. Without a phone its label stays with nothing behind it, while
    // without an e-mail that label goes too. Both cases use the empty report, so the Total row
    // follows header row 14 directly.
    for (const Contact& c : {Contact{false, true, QStringLiteral("Phone no :  Email : shree@example.in")},
                             Contact{true, false, QStringLiteral("Phone no : 9825012345")}}) {
        const QJsonObject e = readBytes(build(report(false), reports::ReportFileFormat::xlsx, c.phone, c.email), true);
        EXPECT_EQ(cellOf(e, "A2").value(QStringLiteral("v")).toString(), c.row2);
        EXPECT_EQ(cellOf(e, "A15").value(QStringLiteral("v")).toString(), QStringLiteral("Total"));
        EXPECT_EQ(cellOf(e, "H15").value(QStringLiteral("v")).toDouble(), 0.0);
    }
}
