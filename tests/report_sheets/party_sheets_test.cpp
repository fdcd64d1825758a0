#include "report_sheets/sheet_contexts.h"
#include "report_sheets/sheet_read_back.h"

#include "models/reports_model/party_report_row.h"
#include "pdf_designs/report/party_pdf_designs.h"
#include "pdf_designs/report/party_statement_report_pdf_design.h"
#include "services/reports/report_sheet_frame.h"
#include "support/temp_app_folders.h"

#include <gtest/gtest.h>

using namespace sheet_read_back;

namespace {

class PartySheets : public AppFoldersTest {
protected:
    static sheets::SheetContext context()
    {
        sheets::SheetContext c;
        c.company.businessName = QStringLiteral("Shree Traders");
        c.company.phoneNo = QStringLiteral("9825012345");
        c.stateName = QStringLiteral("Gujarat");
        sheet_contexts::madeForApril(c, QTime(21, 5));
        return c;
    }
    static QByteArray build(const reports::ReportDocument& d, reports::ReportFileFormat format)
    {
        return reports::ReportSheetWriter::build(*reports::reportSheetEntry(d.type), context(), d, format);
    }
    static reports::ReportDocument partyReport(std::vector<PartyReport> parties, std::optional<QString> filter)
    {
        reports::ReportDocument d;
        d.type = ReportType::allPartyReport;
        if (filter)
            d.subtitleLines << *filter;
        // As the party report's holder hands it over.
        d.source = report_pdf::PartyReportPdfInput{filter, std::move(parties), QDateTime::currentDateTime()};
        return d;
    }
    static std::vector<PartyReport> parties()
    {
        PartyReport shah{.name = QStringLiteral("Ramesh Shah"), .businessName = QStringLiteral("Shah Traders"),
                         .mobileNo = QStringLiteral("9898989898"), .totalBalance = 500, .typeOfBalance = 1, .totalSales = 125000};
        PartyReport supplier{.name = QStringLiteral("Patel Agro"), .businessName = QStringLiteral("Patel Agro"), .type = 2,
                             .totalBalance = 500, .typeOfBalance = 2, .gstin = QStringLiteral("24AAAAA0000A1Z5"), .totalPurchases = 800};
        return {shah, supplier};
    }
    static reports::ReportDocument statement(const QString& party, std::vector<PartyStatementReportRow> rows)
    {
        reports::ReportDocument d;
        d.type = ReportType::partyStatementReport;
        d.stem = QStringLiteral("party_statement_") + QString(party).replace(QLatin1Char(' '), QLatin1Char('_')) + QLatin1Char('_');
        d.source = report_pdf::PartyStatementPdfInput{party, std::move(rows)};
        d.from = context().from;
        d.to = context().to;
        return d;
    }
};

} // namespace

// The party report: the party's two names in one quoted cell, receivable and payable by the
// balance's direction, "-" for what the program does not hold; the Total line and the summary
// from the same sums; an empty list still has both, at zero.
TEST_F(PartySheets, PartyReportCsv)
{
    const QJsonObject csv = readBytes(build(partyReport(parties(), QStringLiteral("Customers")), reports::ReportFileFormat::csv), false);
    EXPECT_EQ(csvRow(csv, 4), QStringList{QStringLiteral("Party Report")});
    EXPECT_EQ(csvRow(csv, 5), QStringList{QStringLiteral("Filter: Customers")});
    EXPECT_EQ(csvRow(csv, 6), QStringList{QStringLiteral("Generated on: 02/05/2026 21:05")});
    EXPECT_EQ(csvRow(csv, 9),
              (QStringList{QStringLiteral("1"), QStringLiteral("Shah Traders\n(Ramesh Shah)"), QStringLiteral("Customer"), QStringLiteral("-"),
                           QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("9898989898"), QStringLiteral("-"),
                           QStringLiteral("₹1,25,000.00"), QStringLiteral("₹0.00"), QStringLiteral("₹500.00"), QStringLiteral("₹0.00")}));
    EXPECT_EQ(csvRow(csv, 10).mid(1, 4), (QStringList{QStringLiteral("Patel Agro"), QStringLiteral("Supplier"), QStringLiteral("24AAAAA0000A1Z5"),
                                                      QStringLiteral("-")}));
    EXPECT_EQ(csvRow(csv, 10).mid(10, 2), (QStringList{QStringLiteral("₹0.00"), QStringLiteral("₹500.00")}));
    EXPECT_EQ(csvRow(csv, 12).mid(7), (QStringList{QStringLiteral("Total"), QStringLiteral("₹1,25,000.00"), QStringLiteral("₹800.00"),
                                                   QStringLiteral("₹500.00"), QStringLiteral("₹500.00")}));
    EXPECT_EQ(csvRow(csv, 15), (QStringList{QStringLiteral("Total Parties"), QStringLiteral("2")}));

    const QJsonObject empty = readBytes(build(partyReport({}, std::nullopt), reports::ReportFileFormat::csv), false);
    const int last = int(empty.value(QStringLiteral("rows")).toArray().size()) - 1;
    EXPECT_EQ(csvRow(empty, last), (QStringList{QStringLiteral("Total Payable"), QStringLiteral("₹0.00")}));
    EXPECT_EQ(csvRow(empty, last - 4), (QStringList{QStringLiteral("Total Parties"), QStringLiteral("0")}));
    EXPECT_EQ(csvRow(empty, last - 7).mid(7), (QStringList{QStringLiteral("Total"), QStringLiteral("₹0.00"), QStringLiteral("₹0.00"),
                                                           QStringLiteral("₹0.00"), QStringLiteral("₹0.00")}));
    EXPECT_EQ(csvRow(empty, last - 9).front(), QStringLiteral("Sr No"));
}

// The party report worksheet: the stamp in A6 without a filter, in A7 under the filter line;
// header row 9, the Total row two rows under the last party, the summary below it; every row
// 18 points high and the fixed widths.
TEST_F(PartySheets, PartyReportSheet)
{
    const QJsonObject s = readBytes(build(partyReport(parties(), QStringLiteral("Customers")), reports::ReportFileFormat::xlsx), true);
    EXPECT_EQ(cellOf(s, "A6").value(QStringLiteral("v")).toString(), QStringLiteral("Filter: Customers"));
    EXPECT_EQ(cellOf(s, "A7").value(QStringLiteral("v")).toString(), QStringLiteral("Generated on May 02,2026 at 21:05"));
    EXPECT_EQ(cellOf(s, "A9").value(QStringLiteral("fill")).toString(), QStringLiteral("#E8F4F8"));
    EXPECT_TRUE(cellOf(s, "B10").value(QStringLiteral("wrap")).toBool());
    EXPECT_EQ(cellOf(s, "B10").value(QStringLiteral("borderColour")).toString(), QStringLiteral("#CCCCCC"));
    EXPECT_EQ(cellOf(s, "I10").value(QStringLiteral("v")).toDouble(), 125000.0);
    EXPECT_EQ(cellOf(s, "L11").value(QStringLiteral("v")).toDouble(), 500.0);
    EXPECT_EQ(cellOf(s, "H13").value(QStringLiteral("v")).toString(), QStringLiteral("Total"));
    EXPECT_EQ(cellOf(s, "H13").value(QStringLiteral("fill")).toString(), QStringLiteral("#F0F0F0"));
    EXPECT_EQ(cellOf(s, "A15").value(QStringLiteral("v")).toString(), QStringLiteral("Summary"));
    EXPECT_EQ(cellOf(s, "B16").value(QStringLiteral("v")).toDouble(), 2.0);
    EXPECT_EQ(cellOf(s, "A20").value(QStringLiteral("v")).toString(), QStringLiteral("Total Payable"));
    const QJsonObject widths = s.value(QStringLiteral("widths")).toObject();
    EXPECT_NEAR(widths.value(QStringLiteral("B")).toDouble(), 25.71, 0.05);
    EXPECT_NEAR(widths.value(QStringLiteral("K")).toDouble(), 20.71, 0.05);

    const QJsonObject empty = readBytes(build(partyReport({}, std::nullopt), reports::ReportFileFormat::xlsx), true);
    EXPECT_EQ(cellOf(empty, "A6").value(QStringLiteral("v")).toString(), QStringLiteral("Generated on May 02,2026 at 21:05"));
    EXPECT_EQ(cellOf(empty, "H11").value(QStringLiteral("v")).toString(), QStringLiteral("Total"));
    EXPECT_EQ(cellOf(empty, "A13").value(QStringLiteral("v")).toString(), QStringLiteral("Summary"));
    EXPECT_EQ(cellOf(empty, "A18").value(QStringLiteral("v")).toString(), QStringLiteral("Total Payable"));
    EXPECT_EQ(empty.value(QStringLiteral("maxRow")).toInt(), 18);
}

// The party statement: the party's line quoted whole when the name has a comma, a zero debit
// ₹0.00 in the CSV and "-" in the worksheet (a zero number shown so), the closing balance
// negative; an empty statement closes at ₹0.00; the file is named after the party.
TEST_F(PartySheets, PartyStatement)
{
    PartyStatementReportRow sale{.date = QDateTime(QDate(2026, 4, 3), QTime(10, 0)), .particulars = QStringLiteral("Sale SB/3"),
                                 .voucherType = QStringLiteral("Sale"), .voucherNo = QStringLiteral("SB/3"), .debit = 800, .balance = 800};
    PartyStatementReportRow receipt{.date = QDateTime(QDate(2026, 4, 9), QTime(10, 0)), .particulars = QStringLiteral("Receipt"),
                                    .voucherType = QStringLiteral("Receipt"), .voucherNo = QStringLiteral("R/1"), .credit = 2000,
                                    .balance = -1200, .paymentMode = QStringLiteral("UPI")};
    const reports::ReportDocument d = statement(QStringLiteral("Ganesh, Surat"), {sale, receipt});
    const QByteArray raw = build(d, reports::ReportFileFormat::csv);
    EXPECT_TRUE(raw.contains("\n\"Party Name: Ganesh, Surat\"\nPeriod: 01/04/2026 to 30/04/2026\n\n"));
    const QJsonObject csv = readBytes(raw, false);
    const int last = int(csv.value(QStringLiteral("rows")).toArray().size()) - 1;
    EXPECT_EQ(csvRow(csv, last - 2),
              (QStringList{QStringLiteral("2"), QStringLiteral("09/04/2026"), QStringLiteral("Receipt"), QStringLiteral("Receipt"),
                           QStringLiteral("R/1"), QStringLiteral("-"), QStringLiteral("₹0.00"), QStringLiteral("₹2,000.00"),
                           QStringLiteral("-₹1,200.00"), QStringLiteral("UPI"), QStringLiteral("-")}));
    EXPECT_EQ(csvRow(csv, last).mid(5, 4), (QStringList{QStringLiteral("Total"), QStringLiteral("₹800.00"), QStringLiteral("₹2,000.00"),
                                                        QStringLiteral("-₹1,200.00")}));

    const QJsonObject s = readBytes(build(d, reports::ReportFileFormat::xlsx), true);
    EXPECT_EQ(s.value(QStringLiteral("name")).toString(), QStringLiteral("Party Statement"));
    EXPECT_EQ(cellOf(s, "A6").value(QStringLiteral("v")).toString(), QStringLiteral("Party Name: Ganesh, Surat"));
    EXPECT_EQ(cellOf(s, "A7").value(QStringLiteral("v")).toString(), QStringLiteral("Period: 01/04/2026 to 30/04/2026"));
    EXPECT_EQ(cellOf(s, "A10").value(QStringLiteral("fill")).toString(), QStringLiteral("#E8F4FF"));
    EXPECT_EQ(cellOf(s, "G12").value(QStringLiteral("v")).toDouble(), 0.0);
    EXPECT_EQ(cellOf(s, "G12").value(QStringLiteral("fmt")).toString(), QStringLiteral("\"₹\"#,##0.00;-\"₹\"#,##0.00;\"-\""));
    EXPECT_EQ(cellOf(s, "A12").value(QStringLiteral("align")).toString(), QStringLiteral("center"));
    EXPECT_EQ(cellOf(s, "F14").value(QStringLiteral("v")).toString(), QStringLiteral("Total"));
    EXPECT_EQ(cellOf(s, "I14").value(QStringLiteral("v")).toDouble(), -1200.0);
    EXPECT_TRUE(cellOf(s, "A13").value(QStringLiteral("border")).toBool()) << "the empty row is bordered too";
    EXPECT_EQ(cellOf(s, "C11").value(QStringLiteral("font")).toString(), QStringLiteral("Calibri"));
    EXPECT_NEAR(s.value(QStringLiteral("widths")).toObject().value(QStringLiteral("C")).toDouble(), 30.71, 0.05);

    EXPECT_TRUE(build(statement(QStringLiteral("X"), {}), reports::ReportFileFormat::csv).endsWith(",,,,,Total,₹0.00,₹0.00,₹0.00,,\n"));
    const reports::ReportDocument named = statement(QStringLiteral("Shree Ganesh Traders"), {});
    EXPECT_EQ(reports::ReportSheetWriter::fileName(*reports::reportSheetEntry(named.type), named, reports::ReportFileFormat::csv, 1735012345678),
              QStringLiteral("party_statement_Shree_Ganesh_Traders_1735012345678.csv"));
}
