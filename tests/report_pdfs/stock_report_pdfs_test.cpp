/*
 * Checks how the stock reports are laid out and what their PDF files hold: stock summary, stock
 * detail, low stock, today's stock and item detail. Small builders make rows with known numbers,
 * `document` puts them into a report of April 2026, and `laid` turns that into a paged document
 * whose blocks are looked up by name and compared as texts, colours and sizes. The two tests at
 * the end go further and render real files, which are read back as text and checked with qpdf.
 * Block names such as `reportTable`, `lowStockGroup` and `summaryItems` tie the tests to the
 * designs: a lookup that finds nothing gives null or an empty list.
 */
#include "generated/app_localizations.h"
#include "pdf_designs/report/stock_report_pdf_designs.h"
#include "services/reports/report_pdf_frame.h"
#include "support/temp_app_folders.h"
#include "report_pdf_reading.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace report_pdf_reading;

// The company of these tests has a location and a phone number; its GSTIN and email stay unset.
CompanyModel company()
{
    return shreeGanesh({.location = QStringLiteral("12 Station Road, Surat"), .phoneNo = QStringLiteral("9876543210")});
}

// Goes through `laidFor`, which throws when no design takes the document, so a report type without
// a design fails the test at once instead of handing back an empty page.
pdfkit::PagedDocument laid(const ReportDocument& d, const report_pdf::ReportTheme& theme = kTheme)
{
    return laidFor(company(), d, theme);
}

// Sale price 120 and purchase price 100 are the same in each row, hence the "₹120.00" and
// "₹100.00" in the expected cells. The stock value is given on its own and not worked out from
// quantity and price: 2.125 in stock may carry 1234567.5, so a page that multiplied for itself
// would show another figure.
StockSummaryReport summaryRow(const QString& name, double stock, double value, const QString& description = QString())
{
    // Designated initialisers have to follow the order in which the struct declares its members; a
    // member not named keeps its default.
    StockSummaryReport r{.itemName = name, .description = description, .currentStock = stock, .stockValue = value, .salePrice = 120,
                         .purchasePrice = 100};
    return r;
}

// The closing quantity is derived here, so a row is consistent by construction: opening 12.34, in
// 7 and out 0 close at 19.34, while 0, 0 and 30 close at -30.
ItemStockSummary detailRow(const QString& name, double opening, double in, double out)
{
    ItemStockSummary r{.itemName = name, .beginningQuantity = opening, .quantityIn = in, .quantityOut = out,
                       .closingQuantity = opening + in - out};
    return r;
}

// The minimum level is 10 and the shortage is what is missing up to it, so a current stock of 2
// gives 8 and one of 0.01 gives 9.99. A test that changes the minimum afterwards must set the
// shortage again too. Without a date the last purchase cell reads "N/A", and the rate of 0 prints
// as "₹0.00".
LowStockReportRow lowRow(int srNo, double current, std::optional<QDateTime> lastPurchase = std::nullopt)
{
    LowStockReportRow r{.srNo = srNo, .itemName = QStringLiteral("Item %1").arg(srNo), .category = QStringLiteral("Grocery"),
                        .currentStock = current, .minStockLevel = 10, .shortage = 10 - current, .unit = QStringLiteral("kg"),
                        .lastPurchaseRate = 0, .lastPurchaseDate = lastPurchase};
    return r;
}

// Rows numbered 1 to n, each with 2 in stock, 10 as minimum and a shortage of 8, so the totals are
// simple multiples of n. With n = 0 the list is empty.
std::vector<LowStockReportRow> lowRows(int n)
{
    std::vector<LowStockReportRow> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back(lowRow(i, 2));
    return rows;
}

// Takes no closing balance: the page has to work it out from opening, bought and sold, which is
// what the expected cells check.
TodaysStockReportRow todayRow(int srNo, const QString& name, const QString& category, const QString& unit, double opening, double bought,
                              double sold)
{
    TodaysStockReportRow r{.srNo = srNo, .itemName = name, .category = category, .unit = unit, .openingBalance = opening,
                           .purchaseQuantity = bought, .saleQuantity = sold};
    return r;
}

// Adds nothing to its base but the suite's name; the base sets English before and after each test
// and owns the temporary folders.
class StockReportPdfs : public ReportPagesTest {};

} // namespace

// The stock summary has no period box and no empty box: its table and a total line that keeps
// every digit of the quantities.
TEST_F(StockReportPdfs, TheStockSummaryShowsExactQuantitiesAndATotalLine)
{
    // `body` holds the expected cells row by row without the header, a cell's lines joined by "|".
    // `total` holds the six cells of the separate total line, where the cells without a figure are
    // empty texts.
    struct Case {
        const char* what;
        std::vector<StockSummaryReport> rows;
        std::vector<QStringList> body;
        QStringList total;
    };
    // The totals show why the quantities are not rounded: 5 + 2.125 gives 7.125, and 0.1 + 0.2 in
    // doubles gives 0.30000000000000004, which must appear with all its digits. Money keeps two
    // decimals and Indian digit grouping, so 500 + 1234567.5 reads ₹12,35,067.50, and a negative
    // sum puts the minus before the rupee sign: 1 - 250 is -₹249.00.
    const std::vector<Case> cases = {
        {"no rows", {}, {}, {"", "Total", "", "", "0.0", "₹0.00"}},
        {"whole, fractional and a Gujarati name with a description",
         {summaryRow(QStringLiteral("Basmati Rice"), 5, 500), summaryRow(QStringLiteral("ઘી"), 2.125, 1234567.5, QStringLiteral("1 kg tin"))},
         {{"1", "Basmati Rice", "₹120.00", "₹100.00", "5.0", "₹500.00"}, {"2", "ઘી|1 kg tin", "₹120.00", "₹100.00", "2.125", "₹12,34,567.50"}},
         {"", "Total", "", "", "7.125", "₹12,35,067.50"}},
        {"a sum that keeps its digits and a negative stock",
         {summaryRow(QStringLiteral("A"), 0.1, 1), summaryRow(QStringLiteral("B"), 0.2, -250)},
         {{"1", "A", "₹120.00", "₹100.00", "0.1", "₹1.00"}, {"2", "B", "₹120.00", "₹100.00", "0.2", "-₹250.00"}},
         {"", "Total", "", "", "0.30000000000000004", "-₹249.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pdfkit::PagedDocument doc = laid(document(ReportType::stockSummary, c.rows));
        // 595.28 points is the width of an upright A4 page.
        EXPECT_DOUBLE_EQ(doc.setup.size.width(), 595.28);
        const QStringList texts = allTextsOf(doc);
        EXPECT_TRUE(texts.contains(QStringLiteral("Stock Summary Report")));
        EXPECT_FALSE(texts.contains(QStringLiteral("Report Information")));
        EXPECT_FALSE(texts.contains(QStringLiteral("Total Summary")));
        // The cast gives null both when the block is missing and when it is not a table, so the
        // assertion after it covers both before the table is used.
        auto stock = std::dynamic_pointer_cast<pdfkit::TableBlock>(named(doc, QStringLiteral("reportTable")));
        ASSERT_TRUE(stock);
        EXPECT_EQ(bodyTexts(*stock), c.body);
        EXPECT_DOUBLE_EQ(stock->columnWidths(doc.setup.contentWidth()).front(), 40) << "Sl No. is 40 points wide";
        // The total line is a table block of its own and not the last row of `reportTable`, which
        // is why the body compared above does not contain it.
        auto total = std::dynamic_pointer_cast<pdfkit::TableBlock>(named(doc, QStringLiteral("totalLine")));
        ASSERT_TRUE(total);
        ASSERT_EQ(total->rows().size(), 1u);
        EXPECT_EQ(total->rows().front().fill, kTheme.light);
        // The cells are read directly and not through `bodyTexts`, so the comparison does not
        // depend on whether this single row is marked as a header.
        QStringList cells;
        for (const auto& cell : total->rows().front().cells)
            cells << pdfkit::allTexts(cell.block).join(QString());
        EXPECT_EQ(cells, c.total);
        EXPECT_TRUE(textBlock(total, QStringLiteral("Total"))->style().bold);
        EXPECT_DOUBLE_EQ(textBlock(total, QStringLiteral("Total"))->style().size, 11);
    }
}

// The stock detail: the period, one decimal, the closing quantity red below zero and green
// otherwise, and five totals; with no rows the empty box and no summary.
TEST_F(StockReportPdfs, TheStockDetailShowsOneDecimalAndSignColours)
{
    // `sums` lists label and value in turn for the five totals, and `closingSum` is the colour of
    // the last value. The case without rows leaves both empty, as the loop moves on before reading
    // them.
    struct Case {
        const char* what;
        std::vector<ItemStockSummary> rows;
        std::vector<QStringList> body;
        QStringList sums;
        QColor closingSum;
    };
    // Sums are taken over the exact quantities and rounded only for display: 19.34 - 30 is -10.66
    // and prints as -10.7. Zero counts as not negative, so a closing of 5 + 0 - 5 = 0 is green.
    const std::vector<Case> cases = {
        {"no rows", {}, {}, {}, {}},
        {"rounding to one decimal, a negative closing, a Gujarati name",
         {detailRow(QStringLiteral("Sugar"), 12.34, 7, 0), detailRow(QStringLiteral("ખાંડ"), 0, 0, 30)},
         {{"Sugar", "12.3", "7.0", "0.0", "19.3"}, {"ખાંડ", "0.0", "0.0", "30.0", "-30.0"}},
         {"Total Items", "2", "Opening Quantity", "12.3", "Quantity In", "7.0", "Quantity Out", "30.0", "Closing Quantity", "-10.7"},
         report_pdf::red()},
        {"a zero closing sum is green",
         {detailRow(QStringLiteral("Oil"), 5, 0, 5)},
         {{"Oil", "5.0", "0.0", "5.0", "0.0"}},
         {"Total Items", "1", "Opening Quantity", "5.0", "Quantity In", "0.0", "Quantity Out", "5.0", "Closing Quantity", "0.0"},
         report_pdf::green()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pdfkit::PagedDocument doc = laid(document(ReportType::stockDetail, c.rows));
        EXPECT_DOUBLE_EQ(doc.setup.size.width(), 595.28) << "portrait";
        const QStringList texts = allTextsOf(doc);
        for (const char* t : {"Stock Detail Report", "Report Information", "Duration: 01/04/2026 to 30/04/2026"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
        EXPECT_EQ(texts.contains(QStringLiteral("No stock data available for the selected period")), c.rows.empty());
        const auto summary = named(doc, QStringLiteral("summary"));
        // Compares two truth values, so it fails both when the summary is missing with rows and
        // when it appears without them. As an ASSERT it ends the whole test, the remaining cases
        // included.
        ASSERT_EQ(summary != nullptr, !c.rows.empty());
        // Without rows there is no summary to look into, so the checks below apply only to cases
        // that have rows.
        if (c.rows.empty())
            continue;
        auto table = std::dynamic_pointer_cast<pdfkit::TableBlock>(named(doc, QStringLiteral("reportTable")));
        EXPECT_EQ(bodyTexts(*table), c.body);
        EXPECT_FALSE(table->repeatsHeader());
        // Row 0 of the table is the header, so the data row i sits at i + 1; cell 4 is the closing
        // quantity. `colourOf` finds the text block by its exact text and gives an invalid colour
        // when there is none, so a wrong text fails here as well.
        for (size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(colourOf(table->rows()[i + 1].cells[4].block, c.body[i][4]),
                      c.rows[i].closingQuantity < 0 ? report_pdf::red() : report_pdf::green());
        const auto items = named(doc, QStringLiteral("summaryItems"));
        EXPECT_EQ(pdfkit::allTexts(items), c.sums);
        // Five totals of a label and a value each make ten text blocks, with the values at the odd
        // positions: 1 for the items, 3 opening, 5 in, 7 out and 9 closing. The size is asserted
        // first because the colour checks index up to 9. Inside this loop the name hides the
        // `figures` helper of the reading header.
        const auto figures = pdfkit::findKind(items, QStringLiteral("text"));
        ASSERT_EQ(figures.size(), 10u);
        // The static cast relies on `findKind` having returned only blocks of the kind "text".
        const auto colour = [&](size_t i) { return static_cast<const pdfkit::TextBlock*>(figures[i].get())->style().color; };
        EXPECT_EQ(colour(9), c.closingSum);
        EXPECT_EQ(colour(5), report_pdf::green()) << "quantity in";
        EXPECT_EQ(colour(7), report_pdf::red()) << "quantity out";
        EXPECT_EQ(colour(3), report_pdf::darkText()) << "opening";
        EXPECT_DOUBLE_EQ(std::static_pointer_cast<pdfkit::BoxBlock>(summary)->paddings().left(), 12);
    }
}

// Low stock cuts its rows into tables of 25, each under its own header row, 20 points apart.
TEST_F(StockReportPdfs, LowStockComesInTablesOfTwentyFive)
{
    // `groups` holds the number of data rows expected in each table, header rows not counted.
    struct Case {
        int rows;
        std::vector<size_t> groups;
    };
    // The counts sit around the cut: 25 rows still fill one table, 26 open a second one with a
    // single row, and 60 give 25, 25 and 10. Zero rows must give no table at all, not an empty one
    // with a header.
    for (const Case& c : {Case{0, {}}, Case{1, {1}}, Case{25, {25}}, Case{26, {25, 1}}, Case{60, {25, 25, 10}}}) {
        SCOPED_TRACE(c.rows);
        const pdfkit::PagedDocument doc = laid(document(ReportType::lowStock, lowRows(c.rows)));
        EXPECT_DOUBLE_EQ(doc.setup.size.width(), 841.89) << "landscape";
        const auto groups = tablesNamed(doc, QStringLiteral("lowStockGroup"));
        std::vector<size_t> sizes;
        for (const auto& g : groups) {
            EXPECT_TRUE(g->rows().front().header) << "each group starts with its header row";
            EXPECT_EQ(g->headerRowCount(), 1);
            // The header row is taken off, so a full table of 26 rows counts as 25.
            sizes.push_back(g->rows().size() - 1);
        }
        EXPECT_EQ(sizes, c.groups);
        // A 20-point gap between neighbouring groups, none after the last.
        for (size_t i = 0; i + 1 < doc.blocks.size(); ++i)
            if (doc.blocks[i]->name == QStringLiteral("lowStockGroup") && i + 2 < doc.blocks.size()
                && doc.blocks[i + 2]->name == QStringLiteral("lowStockGroup"))
                EXPECT_DOUBLE_EQ(doc.blocks[i + 1]->heightFor(100), 20);
        // Taking the last of an empty list is undefined, so the case of 0 rows must skip these
        // checks.
        if (!groups.empty()) {
            EXPECT_EQ(pdfkit::allTexts(groups.back()).last(), QStringLiteral("N/A"));
            // The last row's first cell is its serial number over the whole report: with 60 rows
            // the third table ends in 60, not in 10.
            EXPECT_EQ(bodyTexts(*groups.back()).back().front(), QString::number(c.rows)) << "numbered across the groups";
        }
        const QStringList texts = allTextsOf(doc);
        EXPECT_EQ(texts.contains(QStringLiteral("No low stock items found")), c.rows == 0);
        const auto summary = named(doc, QStringLiteral("summary"));
        ASSERT_TRUE(summary) << "the summary is there even without rows";
        // Each row brings 2, 10 and 8, so 26 rows must total 52.00, 260.00 and 208.00; the empty
        // report shows 0.00 three times.
        EXPECT_EQ(pdfkit::allTexts(named(doc, QStringLiteral("summaryItems"))),
                  (QStringList{QStringLiteral("Total Current Stock"), report_pdf::fixed2(2.0 * c.rows), QStringLiteral("Total Min Stock"),
                               report_pdf::fixed2(10.0 * c.rows), QStringLiteral("Total Shortage"), report_pdf::fixed2(8.0 * c.rows)}));
        EXPECT_EQ(pdfkit::allTexts(named(doc, QStringLiteral("itemCount"))), QStringList{QString::number(c.rows)});
    }
}

// Low stock cells: the row's own serial number, red at or below zero, the shortage always red,
// two decimals, "N/A" without a purchase; the badge and period box of this report.
TEST_F(StockReportPdfs, LowStockCellsAndColours)
{
    // The serial numbers start at 7 to show that the page prints the number the row carries and
    // not its position. The stocks lie at, just above and below zero, which are the cases that
    // decide the colour.
    std::vector<LowStockReportRow> rows = {lowRow(7, 0, QDateTime(QDate(2026, 3, 2), QTime(9, 0))), lowRow(8, 0.01), lowRow(9, -2.456)};
    rows[0].lastPurchaseRate = 125000;
    rows[1].itemName = QStringLiteral("ચા પત્તી");
    // With the minimum lowered to 3, the shortage `lowRow` derived from 10 no longer fits, so it
    // is set to 3 + 2.456 = 5.456, printed as 5.46.
    rows[2].minStockLevel = 3;
    rows[2].shortage = 5.456;
    const pdfkit::PagedDocument doc = laid(document(ReportType::lowStock, rows));
    const auto groups = tablesNamed(doc, QStringLiteral("lowStockGroup"));
    ASSERT_EQ(groups.size(), 1u);
    const std::vector<QStringList> expected = {
        {"7", "Item 7", "Grocery", "0.00", "10.00", "10.00", "kg", "₹1,25,000.00", "02/03/2026"},
        {"8", "ચા પત્તી", "Grocery", "0.01", "10.00", "9.99", "kg", "₹0.00", "N/A"},
        {"9", "Item 9", "Grocery", "-2.46", "3.00", "5.46", "kg", "₹0.00", "N/A"},
    };
    EXPECT_EQ(bodyTexts(*groups[0]), expected);
    // A stock of exactly 0 is already red, while 0.01 is in the normal dark text.
    const std::vector<QColor> current = {report_pdf::red(), report_pdf::darkText(), report_pdf::red()};
    for (size_t i = 0; i < rows.size(); ++i) {
        // One is added to pass the header row; cell 3 is the current stock and cell 5 the
        // shortage.
        const auto& cells = groups[0]->rows()[i + 1].cells;
        EXPECT_EQ(colourOf(cells[3].block, expected[i][3]), current[i]) << i;
        EXPECT_EQ(colourOf(cells[5].block, expected[i][5]), report_pdf::red()) << i;
    }
    auto badge = std::dynamic_pointer_cast<pdfkit::BoxBlock>(named(doc, QStringLiteral("titleBadge")));
    EXPECT_DOUBLE_EQ(badge->paddings().top(), 10);
    EXPECT_DOUBLE_EQ(badge->paddings().left(), 20);
    auto info = std::dynamic_pointer_cast<pdfkit::BoxBlock>(named(doc, QStringLiteral("reportInformation")));
    EXPECT_EQ(info->fillColor(), kTheme.light) << "full opacity";
    EXPECT_DOUBLE_EQ(info->borders().top, 1);
    EXPECT_EQ(pdfkit::allTexts(info), (QStringList{QStringLiteral("Report Information"), QStringLiteral("Duration: 01/04/2026 to 30/04/2026")}));
}

// Today's stock: the day, the item's detail line, closing = opening + purchased - sold (red below
// zero), five totals; no rows gives the message and no summary.
TEST_F(StockReportPdfs, TodaysStockShowsTheDayAndTheDetailLine)
{
    struct Case {
        const char* what;
        std::vector<TodaysStockReportRow> rows;
        std::vector<QStringList> body;
        QStringList sums;
    };
    // Closing is opening plus bought minus sold: 10 + 5 - 2.5 = 12.50 and 2 + 0 - 5 = -3.00. The
    // detail line under the name joins category and unit, but a category of "-" and an empty unit
    // are left out: Salt shows only "kg", and the third item has no second line at all.
    const std::vector<Case> cases = {
        {"no rows", {}, {}, {}},
        {"detail lines and a negative closing",
         {todayRow(3, QStringLiteral("Rice"), QStringLiteral("Grocery"), QStringLiteral("kg"), 10, 5, 2.5),
          todayRow(4, QStringLiteral("Salt"), QStringLiteral("-"), QStringLiteral("kg"), 2, 0, 5),
          todayRow(5, QStringLiteral("જીરું"), QStringLiteral("-"), QString(), 0, 12.5, 0)},
         {{"3", "Rice|Grocery | kg", "10.00", "5.00", "2.50", "12.50"},
          {"4", "Salt|kg", "2.00", "0.00", "5.00", "-3.00"},
          {"5", "જીરું", "0.00", "12.50", "0.00", "12.50"}},
         {"Total Items", "3", "Opening Balance", "12.00", "Purchase Qty", "17.50", "Sale Qty", "7.50", "Closing Balance", "22.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportDocument d = document(ReportType::todaysStockReport, c.rows);
        // `document` sets the whole of April, so both ends are moved to one day; the page then
        // prints a single date in place of a duration.
        d.from = QDateTime(QDate(2026, 12, 16), QTime(0, 0));
        d.to = QDateTime(QDate(2026, 12, 16), QTime(23, 59, 59));
        const pdfkit::PagedDocument doc = laid(d);
        EXPECT_DOUBLE_EQ(doc.setup.size.width(), 595.28);
        const QStringList texts = allTextsOf(doc);
        for (const char* t : {"Todays Stock Report", "Report Information", "Date: 16/12/2026"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
        EXPECT_EQ(texts.contains(QStringLiteral("No item was purchased or sold on this date")), c.rows.empty());
        EXPECT_EQ(named(doc, QStringLiteral("summary")) != nullptr, !c.rows.empty());
        if (c.rows.empty())
            continue;
        auto table = std::dynamic_pointer_cast<pdfkit::TableBlock>(named(doc, QStringLiteral("reportTable")));
        EXPECT_EQ(bodyTexts(*table), c.body);
        // Row 2 is Salt and row 1 is Rice, after the header at 0. These positions and texts belong
        // to the one case with rows, so another such case would need its own.
        EXPECT_EQ(colourOf(table->rows()[2].cells[5].block, QStringLiteral("-3.00")), report_pdf::red());
        EXPECT_EQ(colourOf(table->rows()[1].cells[5].block, QStringLiteral("12.50")), report_pdf::darkText());
        EXPECT_EQ(colourOf(table->rows()[1].cells[3].block, QStringLiteral("5.00")), report_pdf::green());
        EXPECT_EQ(colourOf(table->rows()[1].cells[4].block, QStringLiteral("2.50")), report_pdf::red());
        EXPECT_EQ(pdfkit::allTexts(named(doc, QStringLiteral("summaryItems"))), c.sums);
    }
}

// The item detail: the item and period lines, shortest quantities, the header row on every page,
// and the file named after the item without leaving its folder.
TEST_F(StockReportPdfs, TheItemDetailRepeatsItsHeaderAndNamesTheFileAfterTheItem)
{
    // The name holds a slash, a colon and a space on purpose: the page must show them unchanged,
    // while the file name must not contain them. The row list starts empty for the first layout
    // and is filled afterwards, which works because `document` takes its source by value.
    report_pdf::ItemDetailPdfInput input{QStringLiteral("Rice/Basmati: 1kg"), {}};
    {
        const pdfkit::PagedDocument doc = laid(document(ReportType::itemDetail, input));
        const QStringList texts = allTextsOf(doc);
        for (const char* t : {"Item Detail Report", "Item name: Rice/Basmati: 1kg", "Duration: 01/04/2026 to 30/04/2026",
                              "No transaction data available for the selected period."})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
        auto empty = std::dynamic_pointer_cast<pdfkit::BoxBlock>(named(doc, QStringLiteral("emptyData")));
        ASSERT_TRUE(empty);
        EXPECT_FALSE(empty->borders().any()) << "no border around the message";
    }
    // Day 1 brings 4 + 10 - 3 = 11, and from then on 3 are bought and 3 sold, so the running stock
    // stays at 11. Ninety days are enough to push the table past one page.
    double running = 4;
    for (int day = 1; day <= 90; ++day) {
        ItemDailyTransactionReport r;
        // The rows run from 1 January to 31 March although the report's period is April: the page
        // shows the rows it is given without filtering them by date, so the first row reads
        // 01/01/2026.
        r.date = QDate(2026, 1, 1).addDays(day - 1);
        r.saleQuantity = 3;
        r.purchaseQuantity = day == 1 ? 10 : 3;
        running += r.purchaseQuantity - r.saleQuantity;
        r.closingQuantity = day == 1 ? 11 : running;
        input.rows.push_back(r);
    }
    const pdfkit::PagedDocument doc = laid(document(ReportType::itemDetail, input));
    auto table = std::dynamic_pointer_cast<pdfkit::TableBlock>(named(doc, QStringLiteral("reportTable")));
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->repeatsHeader());
    EXPECT_EQ(bodyTexts(*table).front(), (QStringList{"01/01/2026", "3.0", "10.0", "0.0", "11.0"}));
    // Without a second page the loop after it would check nothing and still pass. Pages count from
    // 0, so that loop starts at the second page.
    ASSERT_GE(doc.pageCount, 2);
    for (int p = 1; p < doc.pageCount; ++p)
        EXPECT_TRUE(doc.textsOnPage(p).contains(QStringLiteral("Sale quantity"))) << "page " << p + 1;
    // Each slash, colon and space of the item's name becomes an underscore, so ": " turns into two
    // of them, and the time in milliseconds passed as the last argument ends the name.
    const QString file = ReportPdfWriter::fileName(*reports::reportPdfEntry(ReportType::itemDetail), document(ReportType::itemDetail, input),
                                                   1767225600123);
    EXPECT_EQ(file, QStringLiteral("item_detail_report_Rice_Basmati__1kg_1767225600123.pdf"));
}

// Shortest exact quantity texts.
TEST_F(StockReportPdfs, QuantitiesInTheirShortestExactForm)
{
    struct Case {
        double value;
        const char* text;
    };
    // Whole numbers still get ".0", 2.75 gets no padding zeros, and 0.1 + 0.2 needs all 17 digits
    // because the double is not the one nearest to 0.3.
    for (const Case& c : {Case{5, "5.0"}, Case{0, "0.0"}, Case{2.75, "2.75"}, Case{-3, "-3.0"}, Case{0.1 + 0.2, "0.30000000000000004"}})
        EXPECT_EQ(report_pdf::shortestQuantity(c.value), QString::fromUtf8(c.text)) << c.value;
}

// Texts follow the language in effect, and colours the theme in effect when the build starts.
TEST_F(StockReportPdfs, LanguageAndThemeSwitch)
{
    // Both colours differ from those of `kTheme`, so a design that ignored the theme passed in
    // would fail the checks below.
    const report_pdf::ReportTheme green{QColor(0x2E, 0x7D, 0x32), QColor(0xE8, 0xF5, 0xE9)};
    // Must come before the layout, since the texts are fixed while the page is built. The base's
    // TearDown sets English again, even when an assertion ends the test early.
    LocalizationX::instance().setLocale(QStringLiteral("gu"));
    const pdfkit::PagedDocument doc = laid(document(ReportType::lowStock, lowRows(2)), green);
    const QStringList texts = allTextsOf(doc);
    EXPECT_TRUE(texts.contains(QStringLiteral("ઓછા સ્ટોકનો અહેવાલ"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Low Stock Report")));
    EXPECT_EQ(std::dynamic_pointer_cast<pdfkit::BoxBlock>(named(doc, QStringLiteral("titleBadge")))->fillColor(), green.primary);
    EXPECT_EQ(tablesNamed(doc, QStringLiteral("lowStockGroup")).front()->rows().front().fill, green.light);
    // The lookup needs the exact text, so "2" can only be the item count; the totals read 4.00,
    // 20.00 and 16.00.
    EXPECT_EQ(colourOf(named(doc, QStringLiteral("summary")), QStringLiteral("2")), green.primary);
}

// The low stock report of 26 rows as a real file: A4 landscape, both groups' headers, every row,
// the summary, fonts embedded and a clean structure.
TEST_F(StockReportPdfs, LowStockReadsBackFromTheFile)
{
    const ReportDocument d = document(ReportType::lowStock, lowRows(26));
    // The test reads `low.pdf` in its own folder; the second name is used only for the copy that
    // ORVANE_REPORT_PDF_OUT asks for.
    const QString file = renderedPdf(company(), d, folders.temp(), QStringLiteral("low.pdf"), QStringLiteral("low_stock.pdf"));
    const QString info = pdfInfo(file);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts")))) << info.toStdString();
    const QString text = pdfText(file, 0, 0, PdfLayout::reading);
    // The column title wraps onto two lines, hence the line break in the text searched for. 26
    // rows make two tables, so it must occur exactly twice.
    EXPECT_EQ(text.count(QStringLiteral("Last Purchase\nRate")), 2) << "one header row per group";
    // The line break after the number keeps "Item 1" from being found in "Item 10" or "Item 26"
    // from hiding a missing "Item 2".
    for (int i = 1; i <= 26; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("Item %1\n").arg(i))) << i;
    EXPECT_TRUE(text.contains(QStringLiteral("Total Items Below Stock:")));
    EXPECT_TRUE(qpdfCheck(file).contains(QStringLiteral("No syntax or stream encoding errors")));
}

// The other stock pages as real files: each reads back with its title, its figures and a clean
// structure (ORVANE_REPORT_PDF_OUT keeps copies to look at).
TEST_F(StockReportPdfs, TheStockPagesReadBackFromTheirFiles)
{
    // The vector's type is written out because the template parameter of `document` cannot be
    // deduced from a bare braced list.
    ReportDocument today = document(ReportType::todaysStockReport,
                                    std::vector<TodaysStockReportRow>{todayRow(1, QStringLiteral("Rice"), QStringLiteral("Grocery"), QStringLiteral("kg"), 10, 5, 2.5)});
    // The date line is taken from the start of the period, so moving `from` alone gives "Date:
    // 16/12/2026".
    today.from = QDateTime(QDate(2026, 12, 16), QTime(0, 0));
    report_pdf::ItemDetailPdfInput item{QStringLiteral("Rice"), {}};
    ItemDailyTransactionReport day{.date = QDate(2026, 4, 2), .saleQuantity = 3, .purchaseQuantity = 10, .closingQuantity = 7};
    item.rows = {day};
    // Only the presence of each text in its file is checked, not its place. The figures follow
    // from the rows: 1234567.5 + 500 gives ₹12,35,067.50, and 12.34 + 7 - 30 gives -10.7.
    const std::vector<FileReadBack> files = {
        {"stock_summary.pdf",
         document(ReportType::stockSummary, std::vector<StockSummaryReport>{summaryRow(QStringLiteral("Basmati Rice"), 5, 1234567.5, QStringLiteral("5 kg bag")),
                                                                          summaryRow(QStringLiteral("ઘી"), 2.125, 500)}),
         {"Stock Summary Report", "Basmati Rice", "5 kg bag", "₹12,34,567.50", "7.125", "₹12,35,067.50"}},
        {"stock_detail.pdf", document(ReportType::stockDetail, std::vector<ItemStockSummary>{detailRow(QStringLiteral("Sugar"), 12.34, 7, 30)}),
         {"Stock Detail Report", "Duration: 01/04/2026 to 30/04/2026", "Sugar", "12.3", "-10.7", "Total Summary"}},
        {"todays_stock.pdf", today, {"Todays Stock Report", "Date: 16/12/2026", "Grocery | kg", "12.50", "Closing Balance"}},
        {"item_detail.pdf", document(ReportType::itemDetail, item), {"Item Detail Report", "Item name: Rice", "02/04/2026", "10.0", "7.0"}},
    };
    // The lambda is called once for each file after its texts are checked, within the trace that
    // names the file, so a qpdf failure shows which report it belongs to.
    expectFilesReadBack(company(), files, folders.temp(), [](const QString& file) {
        EXPECT_TRUE(qpdfCheck(file).contains(QStringLiteral("No syntax or stream encoding errors")));
    });
}
