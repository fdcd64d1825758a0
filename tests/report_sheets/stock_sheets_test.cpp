/*
 * Turns small hand-made row sets into the CSV and worksheet files of five stock reports and checks
 * what lands in them. The rows go through one helper that puts them in the April 2026 context and
 * hands them to the sheet writer. CSV output is mostly compared as raw bytes, so quoting and line
 * ends count, while worksheets go through a temporary file and the Python reader and come back as
 * JSON. The helpers are static and keep no state, so the tests share nothing through them.
 * Expected row numbers and totals follow from the sample values, so changing a sample moves them.
 */
#include "report_sheets/sheet_contexts.h"
#include "report_sheets/sheet_read_back.h"

#include "repositories/stock_transaction_repository.h"
#include "models/report_models/stock_summary_report.h"
#include "models/reports_model/low_stock_report_row.h"
#include "models/reports_model/todays_stock_report_row.h"
#include "models/reports_model/product_pl_report_row.h"
#include "services/reports/report_sheet_frame.h"
#include "support/temp_app_folders.h"

#include <gtest/gtest.h>

using namespace sheet_read_back;

namespace {

class StockSheets : public AppFoldersTest {
protected:
    // `Row` is deduced from the vector, and sheetOf takes a copy of that vector as the document's
    // source, so the element type has to be the one the report of `type` lays out. A report
    // without rows still needs its vector type spelled out at the call, because a bare {} gives
    // the template nothing to deduce from.
    template <typename Row>
    static QByteArray build(ReportType type, const std::vector<Row>& rows, reports::ReportFileFormat format)
    {
        sheets::SheetContext c;
        c.company.businessName = QStringLiteral("Shree Traders");
        c.company.phoneNo = QStringLiteral("9825012345");
        c.company.email = QString(); // present but empty
        // An evening time tells the two clocks apart: 21:05 is stamped "09:05 PM" in the stock
        // summary worksheet and "21:05" in the CSV of today's stock. The last time is left at its
        // default, so the period runs from 1 April 00:00 to 30 April 23:59.
        sheet_contexts::madeForApril(c, QTime(21, 5));
        return sheet_contexts::sheetOf(type, rows, c, format);
    }
    static std::vector<StockSummaryReport> summary()
    {
        // The sale price of 1250 gets a grouping comma and so must be quoted in the CSV, while the
        // purchase price of 300 shows the unquoted case. With the second item the totals are 5 +
        // 0.5 = 5.5 pieces and 1500 + 10 = 1510 in value.
        StockSummaryReport a{.itemName = QStringLiteral("Cement"), .currentStock = 5, .stockValue = 1500, .salePrice = 1250,
                             .purchasePrice = 300};
        StockSummaryReport b;
        b.itemName = QStringLiteral("Sand");
        b.currentStock = 0.5;
        b.stockValue = 10;
        return {a, b};
    }
    // Every item carries the same figures, with 5 + 2 - 1 = 6 as the closing quantity, so each
    // total is n times one item's value: for n = 3 the closing total is 18 and the stock value
    // 1,800.
    static std::vector<ItemStockSummary> detail(int n)
    {
        std::vector<ItemStockSummary> rows;
        for (int i = 0; i < n; ++i) {
            ItemStockSummary s{.itemName = QStringLiteral("Item %1").arg(i), .serialNo = QStringLiteral("C-%1").arg(i),
                               .beginningQuantity = 5, .quantityIn = 2, .quantityOut = 1, .closingQuantity = 6, .stockValue = 600};
            // Just the first item gets a category; the others leave it unset, which is the case
            // that must show as "-".
            if (i == 0)
                s.categoryName = QStringLiteral("Tiles");
            rows.push_back(s);
        }
        return rows;
    }
};

} // namespace

// The stock summary: quantities in their shortest exact form in the CSV (5 as 5.0), a price of
// 1,250 quoted, no period; its worksheet with the header row 4, the grey Total row under the
// last item (row 5 without items), the 12-hour stamp in F1 and " Email: " for an empty e-mail.
TEST_F(StockSheets, StockSummary)
{
    // Kept as raw bytes because a CSV reader would strip the quotes and hide whether a cell was
    // quoted.
    const QByteArray raw = build(ReportType::stockSummary, summary(), reports::ReportFileFormat::csv);
    EXPECT_FALSE(raw.contains("Duration")) << "the summary has no period";
    EXPECT_FALSE(raw.contains("Generated"));
    // The line feeds at both ends pin the whole line, so an extra cell before or after would fail
    // the match.
    EXPECT_TRUE(raw.contains("\n1,Cement,\"₹1,250.00\",₹300.00,5.0,\"₹1,500.00\"\n"));
    EXPECT_TRUE(raw.endsWith("\n,Total,,,5.5,\"₹1,510.00\"\n"));
    // Without rows the CSV puts a sentence where the items would be and has no Total line, unlike
    // the worksheet, which keeps its Total row.
    EXPECT_TRUE(build(ReportType::stockSummary, std::vector<StockSummaryReport>{}, reports::ReportFileFormat::csv)
                    .endsWith("Stock value\n\nNo stock summary data available.\n"));

    // The flag given to readBytes picks the reader and must agree with the format built: true for
    // xlsx, false for csv. A cell absent from what was read comes back from cellOf as an empty
    // object, which reads as an empty text or as 0.
    const QJsonObject s = readBytes(build(ReportType::stockSummary, summary(), reports::ReportFileFormat::xlsx), true);
    EXPECT_EQ(cellOf(s, "F1").value(QStringLiteral("v")).toString(), QStringLiteral("Generated on May 02,2026 at 09:05 PM"));
    EXPECT_EQ(cellOf(s, "A2").value(QStringLiteral("v")).toString(), QStringLiteral("Phone no.: 9825012345 Email: "));
    EXPECT_EQ(cellOf(s, "D4").value(QStringLiteral("v")).toString(), QStringLiteral("Item Stock quantity"));
    EXPECT_EQ(cellOf(s, "D4").value(QStringLiteral("fill")).toString(), QStringLiteral("#F0F0F0"));
    // Two items fill rows 5 and 6, which puts the Total in row 7. Quantity and value sit in D and
    // E here, but fifth and sixth in the CSV.
    EXPECT_EQ(cellOf(s, "D5").value(QStringLiteral("v")).toDouble(), 5.0);
    EXPECT_EQ(cellOf(s, "E7").value(QStringLiteral("v")).toDouble(), 1510.0);
    EXPECT_EQ(cellOf(s, "A7").value(QStringLiteral("fill")).toString(), QStringLiteral("#E0E0E0"));
    EXPECT_TRUE(s.value(QStringLiteral("merges")).toArray().contains(QStringLiteral("A7:C7")));
    // A width of 200 pixels is (200 - 5) / 7 = 27.86 characters, plus the 0.71 of padding the
    // writer adds, about 28.57.
    EXPECT_NEAR(s.value(QStringLiteral("widths")).toObject().value(QStringLiteral("A")).toDouble(), (200 - 5) / 7.0 + 0.71, 0.1);
    const QJsonObject empty = readBytes(build(ReportType::stockSummary, std::vector<StockSummaryReport>{}, reports::ReportFileFormat::xlsx), true);
    EXPECT_EQ(cellOf(empty, "A5").value(QStringLiteral("v")).toString(), QStringLiteral("Total"));
    EXPECT_EQ(cellOf(empty, "E5").value(QStringLiteral("v")).toDouble(), 0.0);
}

// The stock detail: twelve CSV columns with "-" for an item without category and 5 as 5.00, the
// Total under Item Name; six worksheet columns with the Total row in 11 + n, the merged message
// without rows; the two files named apart.
TEST_F(StockSheets, StockDetail)
{
    const QJsonObject csv = readBytes(build(ReportType::stockDetail, detail(3), reports::ReportFileFormat::csv), false);
    // Rows are counted back from the Total at the end, so the number of heading lines above the
    // items does not matter. With three items, last - 2 is the second one, which has no category.
    const int last = int(csv.value(QStringLiteral("rows")).toArray().size()) - 1;
    EXPECT_EQ(csvRow(csv, last - 2).mid(0, 6), (QStringList{QStringLiteral("2"), QStringLiteral("C-1"), QStringLiteral("Item 1"),
                                                            QStringLiteral("-"), QStringLiteral("5.00"), QStringLiteral("2.00")}));
    EXPECT_EQ(csvRow(csv, last),
              (QStringList{QString(), QString(), QStringLiteral("Total"), QString(), QStringLiteral("15.00"), QStringLiteral("6.00"),
                           QStringLiteral("3.00"), QStringLiteral("18.00"), QString(), QString(), QStringLiteral("₹1,800.00"), QString()}));
    const QJsonObject s = readBytes(build(ReportType::stockDetail, detail(3), reports::ReportFileFormat::xlsx), true);
    EXPECT_EQ(cellOf(s, "C10").value(QStringLiteral("v")).toString(), QStringLiteral("Opening Quantity"));
    // Items start in row 11 below the header in row 10, so three of them put the Total in 11 + 3 =
    // 14.
    EXPECT_EQ(cellOf(s, "B14").value(QStringLiteral("v")).toString(), QStringLiteral("Total"));
    EXPECT_EQ(cellOf(s, "F14").value(QStringLiteral("v")).toDouble(), 18.0);
    EXPECT_EQ(s.value(QStringLiteral("maxColumn")).toInt(), 6);
    const QJsonObject empty = readBytes(build(ReportType::stockDetail, std::vector<ItemStockSummary>{}, reports::ReportFileFormat::xlsx), true);
    // The merged message takes row 11, where the first item would stand, and spans all six
    // columns.
    EXPECT_TRUE(empty.value(QStringLiteral("merges")).toArray().contains(QStringLiteral("A11:F11")));
    // The document gets just its type and no rows. The expected names differ in more than the
    // extension: "details" for the CSV, "detail" for the workbook.
    reports::ReportDocument d;
    d.type = ReportType::stockDetail;
    const reports::ReportSheetEntry& e = *reports::reportSheetEntry(ReportType::stockDetail);
    EXPECT_EQ(reports::ReportSheetWriter::fileName(e, d, reports::ReportFileFormat::csv, 1), QStringLiteral("stock_details_report_1.csv"));
    EXPECT_EQ(reports::ReportSheetWriter::fileName(e, d, reports::ReportFileFormat::xlsx, 1), QStringLiteral("stock_detail_report_1.xlsx"));
}

// The low stock files: the row's own serial number, 2.5 as 2.50 (a number in the worksheet),
// "N/A" without a last purchase, a category with a comma quoted; the Total line after an empty
// line also without rows; in the worksheet three rows in 11 to 13, the empty bordered row 14 and
// the Total in 15 (row 12 without rows).
TEST_F(StockSheets, LowStock)
{
    std::vector<LowStockReportRow> rows;
    for (int i = 0; i < 3; ++i) {
        // Serial numbers start at 7 so that a row's own number cannot be mistaken for its position
        // in the list. The comma in the category forces quoting.
        LowStockReportRow r{.srNo = 7 + i, .itemName = QStringLiteral("Item %1").arg(i), .category = QStringLiteral("Paints, Oils"),
                            .currentStock = 2.5, .minStockLevel = 10, .shortage = 7.5, .unit = QStringLiteral("Ltr"),
                            .lastPurchaseRate = 1250};
        // The first row keeps no purchase date and must show "N/A"; the others must show 2 March
        // as 02/03/2026, day first and without the time.
        if (i > 0)
            r.lastPurchaseDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
        rows.push_back(r);
    }
    const QByteArray raw = build(ReportType::lowStock, rows, reports::ReportFileFormat::csv);
    EXPECT_TRUE(raw.contains("\n7,Item 0,\"Paints, Oils\",2.50,10.00,7.50,Ltr,\"₹1,250.00\",N/A\n"));
    EXPECT_TRUE(raw.contains("\n8,Item 1,\"Paints, Oils\",2.50,10.00,7.50,Ltr,\"₹1,250.00\",02/03/2026\n"));
    // Three equal rows add up to 3 × 2.5 = 7.50, 3 × 10 = 30.00 and 3 × 7.5 = 22.50; the rate is
    // not totalled.
    EXPECT_TRUE(raw.endsWith("\n\nTotal,,,7.50,30.00,22.50,,,\n"));
    EXPECT_TRUE(build(ReportType::lowStock, std::vector<LowStockReportRow>{}, reports::ReportFileFormat::csv)
                    .endsWith("Last Purchase Date\n\nTotal,,,0.00,0.00,0.00,,,\n"));

    const QJsonObject s = readBytes(build(ReportType::lowStock, rows, reports::ReportFileFormat::xlsx), true);
    EXPECT_EQ(cellOf(s, "A11").value(QStringLiteral("v")).toDouble(), 7.0);
    EXPECT_EQ(cellOf(s, "D11").value(QStringLiteral("v")).toDouble(), 2.5);
    EXPECT_EQ(cellOf(s, "D11").value(QStringLiteral("fmt")).toString(), QStringLiteral("0.00"));
    EXPECT_EQ(cellOf(s, "D11").value(QStringLiteral("align")).toString(), QStringLiteral("center"));
    EXPECT_EQ(cellOf(s, "I11").value(QStringLiteral("v")).toString(), QStringLiteral("N/A"));
    EXPECT_EQ(cellOf(s, "A10").value(QStringLiteral("fill")).toString(), QStringLiteral("#E8F4FF"));
    EXPECT_EQ(cellOf(s, "C14").value(QStringLiteral("borderColour")).toString(), QStringLiteral("#CCCCCC"));
    EXPECT_EQ(cellOf(s, "A15").value(QStringLiteral("v")).toString(), QStringLiteral("Total"));
    EXPECT_EQ(cellOf(s, "F15").value(QStringLiteral("v")).toDouble(), 22.5);
    EXPECT_EQ(cellOf(s, "A1").value(QStringLiteral("size")).toDouble(), 16.0) << "the header keeps its sizes";
    EXPECT_EQ(cellOf(s, "A1").value(QStringLiteral("font")).toString(), QStringLiteral("Calibri"));
    const QJsonObject empty = readBytes(build(ReportType::lowStock, std::vector<LowStockReportRow>{}, reports::ReportFileFormat::xlsx), true);
    // The empty row before the Total stays even without items, so it takes row 11 and the Total
    // follows in 12.
    EXPECT_EQ(cellOf(empty, "A12").value(QStringLiteral("v")).toString(), QStringLiteral("Total"));
    EXPECT_EQ(cellOf(empty, "D12").value(QStringLiteral("v")).toDouble(), 0.0);
}

// Today's stock: the "Date: " line for the period, nine CSV columns with the Total under Item
// Name and the closing balance computed; seven worksheet columns with the unit behind the item's
// name, the day in A6, the bold Total row; the sentence for a day without movement.
TEST_F(StockSheets, TodaysStock)
{
    // No closing balance is given, so the files must work it out: 10 + 5 - 12.5 = 2.5. The
    // category is literally "-" in the data.
    TodaysStockReportRow r{.srNo = 1, .itemName = QStringLiteral("Milk"), .itemCode = QStringLiteral("M-1"), .category = QStringLiteral("-"),
                           .unit = QStringLiteral("Ltr"), .openingBalance = 10, .purchaseQuantity = 5, .saleQuantity = 12.5};
    const std::vector<TodaysStockReportRow> rows = {r};
    const QByteArray raw = build(ReportType::todaysStockReport, rows, reports::ReportFileFormat::csv);
    // The stamp holds a comma, so it is one quoted cell.
    EXPECT_TRUE(raw.contains("\nTodays Stock Report\n\nDate: 01/04/2026\n\"Generated on May 02,2026 at 21:05\"\n\n")) << raw.toStdString();
    EXPECT_TRUE(raw.contains("\n1,M-1,Milk,-,Ltr,10.00,5.00,12.50,2.50\n,,Total,,,10.00,5.00,12.50,2.50\n"));
    EXPECT_TRUE(build(ReportType::todaysStockReport, std::vector<TodaysStockReportRow>{}, reports::ReportFileFormat::csv)
                    .endsWith("Closing Balance\n\nNo item was purchased or sold on this date.\n"));
    const QJsonObject s = readBytes(build(ReportType::todaysStockReport, rows, reports::ReportFileFormat::xlsx), true);
    // The day shown is the start of the context's period, 1 April; its end on the 30th does not
    // appear in this line.
    EXPECT_EQ(cellOf(s, "A6").value(QStringLiteral("v")).toString(), QStringLiteral("Date: 01/04/2026"));
    EXPECT_TRUE(cellOf(s, "A8").value(QStringLiteral("v")).toString().startsWith(QStringLiteral("Generated on")));
    EXPECT_EQ(cellOf(s, "A10").value(QStringLiteral("v")).toString(), QStringLiteral("SL No."));
    EXPECT_EQ(cellOf(s, "B11").value(QStringLiteral("v")).toString(), QStringLiteral("Milk (Ltr)"));
    EXPECT_EQ(cellOf(s, "G11").value(QStringLiteral("v")).toDouble(), 2.5);
    // The worksheet has no separate item code column, so the name and the Total label move to
    // column 2, against column 3 in the CSV.
    EXPECT_EQ(cellOf(s, "B12").value(QStringLiteral("v")).toString(), QStringLiteral("Total"));
    EXPECT_TRUE(cellOf(s, "A12").value(QStringLiteral("bold")).toBool());
    EXPECT_EQ(cellOf(s, "G12").value(QStringLiteral("v")).toDouble(), 2.5);
    EXPECT_EQ(s.value(QStringLiteral("maxColumn")).toInt(), 7);
}

// Product profit and loss: 12 as 12 and 12.5 as 12.50 in the CSV, plain money, "Total" in column
// 2; the worksheet with numbers, the net coloured by its sign (a loss red, nothing lost green),
// the grey Total row in column 1; without rows the sentence, and the sheet ends at the header.
TEST_F(StockSheets, ProductProfitAndLoss)
{
    ProductPLReportRow loss{.itemName = QStringLiteral("Ghee"), .currentStock = 12, .purchaseCost = 800, .saleAmount = 650,
                            .saleQuantity = 12.5, .netProfit = -150};
    // Sets only the name and the stock. The zeros expected for this item come from the struct's
    // own member defaults, as a plain declaration does not zero a number by itself.
    ProductPLReportRow even;
    even.itemName = QStringLiteral("Oil");
    even.currentStock = 12.5;
    const std::vector<ProductPLReportRow> rows = {loss, even};
    const QByteArray raw = build(ReportType::productPLReport, rows, reports::ReportFileFormat::csv);
    // Whole quantities lose their decimals (12, 0) while 12.5 becomes 12.50; money keeps two
    // decimals with neither rupee sign nor grouping. The Total leaves stock and sale quantity
    // blank.
    EXPECT_TRUE(raw.contains("\n1,Ghee,12,800.00,0.00,0.00,800.00,650.00,12.50,-150.00\n2,Oil,12.50,0.00,0.00,0.00,0.00,0.00,0,0.00\n"
                             ",Total,,800.00,0.00,0.00,800.00,650.00,,-150.00\n"))
        << raw.toStdString();
    const QJsonObject s = readBytes(build(ReportType::productPLReport, rows, reports::ReportFileFormat::xlsx), true);
    EXPECT_EQ(s.value(QStringLiteral("name")).toString(), QStringLiteral("Product P&L Report"));
    EXPECT_EQ(cellOf(s, "A2").value(QStringLiteral("v")).toString(), QStringLiteral("Phone no : 9825012345"));
    EXPECT_EQ(cellOf(s, "J11").value(QStringLiteral("v")).toDouble(), -150.0);
    EXPECT_EQ(cellOf(s, "J11").value(QStringLiteral("fmt")).toString(), QStringLiteral("#,##0.00"));
    // Items fill rows 11 and 12 and the Total row 13. A net of -150 is red, a net of exactly 0
    // counts as no loss and is green, and the total of -150 + 0 is red again.
    EXPECT_EQ(cellOf(s, "J11").value(QStringLiteral("colour")).toString(), QStringLiteral("#B71C1C"));
    EXPECT_EQ(cellOf(s, "J12").value(QStringLiteral("colour")).toString(), QStringLiteral("#1B5E20"));
    EXPECT_EQ(cellOf(s, "J13").value(QStringLiteral("colour")).toString(), QStringLiteral("#B71C1C")) << "the total by its sign";
    EXPECT_EQ(cellOf(s, "A13").value(QStringLiteral("v")).toString(), QStringLiteral("Total"));
    EXPECT_EQ(cellOf(s, "G13").value(QStringLiteral("v")).toDouble(), 800.0);
    EXPECT_EQ(cellOf(s, "A13").value(QStringLiteral("fill")).toString(), QStringLiteral("#D3D3D3"));
    EXPECT_TRUE(build(ReportType::productPLReport, std::vector<ProductPLReportRow>{}, reports::ReportFileFormat::csv)
                    .endsWith("Net Profit/Loss\n\nNo data available for the selected period.\n"));
    const QJsonObject empty = readBytes(build(ReportType::productPLReport, std::vector<ProductPLReportRow>{}, reports::ReportFileFormat::xlsx), true);
    // Row 10 is the header, so the worksheet has neither a message nor a Total row here, while the
    // CSV carries the sentence.
    EXPECT_EQ(empty.value(QStringLiteral("maxRow")).toInt(), 10);
}
