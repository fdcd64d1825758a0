// The GSTR-1 and GST rate-wise report pages.

#include "pdf_designs/report/gst_rate_report_pdf_design.h"
#include "pdf_designs/report/gstr1_report_pdf_design.h"
#include "report_pdfs/tax_pos_pdf_support.h"
#include "support/gstr1_documents.h"
#include "support/report_gstr1_lines.h"

#include <memory>

using namespace tax_pos_pdf;

namespace {

// The invoice number and date are set to values that differ from the document's own number and
// day. The expected rows show "SB/1" and "05-04-2026", so a table that read the invoice fields
// would show "SB/9" and "01-04-2026" and fail.
std::shared_ptr<Gstr1Document> bill(const QString& customer, std::optional<QString> business, const QString& number, double value)
{
    auto d = test_support::gstr1Document(customer, std::move(business), number, day(5), value);
    d->invoiceNo = QStringLiteral("SB/9");
    d->invoiceDate = day(1);
    return d;
}

using report_gstr1::item;
using report_gstr1::line;

// The period runs from November 2025 to February 2026, so the start month is larger than the end
// month and the two years differ; swapped fields would show up in the period table.
Gstr1Report gstr1(std::vector<Gstr1SaleItem> sales, std::vector<Gstr1SaleReturnItem> returns)
{
    Gstr1Report r;
    r.gstin = QStringLiteral("24ABCDE1234F1Z5");
    r.legalName = r.tradeName = QStringLiteral("Shree Ganesh Traders");
    r.fromMonth = 11;
    r.fromYear = 2025;
    r.toMonth = 2;
    r.toYear = 2026;
    for (const auto& s : sales)
        r.totalTaxableValue += s.taxableValue;
    // These two totals are fixed and not summed from the lines. SB/1 appears on two sale lines
    // with 123456.50 each, yet the Totals row must show 123456.50 once, and the returns show
    // -590.00 although their line has 0.00. The table thus has to print the report's own totals.
    r.totalInvoiceValue = sales.empty() ? 0 : 123456.5;
    r.totalReturnValue = returns.empty() ? 0 : -590;
    for (const auto& s : returns)
        r.totalReturnTaxableValue += s.taxableValue;
    // Moved last, since the loops above still read both lists.
    r.saleLines = std::move(sales);
    r.saleReturnLines = std::move(returns);
    return r;
}

using GstPdfs = TaxPosPdfTest;

} // namespace

// The period and company tables, the two line tables with their Totals rows (also empty), the
// receiver's lines, descriptions only on returns, plain two-decimal figures.
TEST_F(GstPdfs, Gstr1TablesCarryEveryLineAndTheirTotals)
{
    // The first customer has a business with another name and gets two texts in the receiver cell;
    // the second has the same name for both and gets one.
    const auto a = bill(QStringLiteral("Ramesh Patel"), QStringLiteral("Patel Stores"), QStringLiteral("SB/1"), 123456.5);
    const auto b = bill(QStringLiteral("મહેતા"), QStringLiteral("મહેતા"), QStringLiteral("SB/2"), 0);
    // The same item is used in a sale and in a return, so its description must appear in the
    // return row and be absent from the sale row.
    const auto rice = item(QStringLiteral("Rice"), QStringLiteral("Kolam 25kg"));
    // A charge has neither code nor unit, and both cells must stay blank while its quantity prints
    // as "0.00".
    const auto charge = item(QStringLiteral("Freight"), std::nullopt, QString(), QString());
    struct Case {
        const char* what;
        Gstr1Report report;
        std::vector<QStringList> sales;   // body rows and the Totals row
        std::vector<QStringList> returns; // the same
    };
    // The Totals row adds up the lines for tax: the taxable column is 100000 + 50 - 10 = 100040.00
    // and CGST is 9000 + 4.5 + 0 = 9004.50. Quantity and rate have no total and stay blank.
    const std::vector<Case> cases = {
        {"no lines",
         gstr1({}, {}),
         {{"", "", "Totals", "", "", "0.00", "", "", "", "", "0.00", "", "0.00", "0.00", "0.00", "0.00"}},
         {{"", "", "Totals", "", "", "0.00", "", "", "", "", "0.00", "", "0.00", "0.00", "0.00", "0.00"}}},
        {"sale lines with a charge line, a return with a description, a negative amount",
         gstr1({line<Gstr1SaleItem>(a, rice, 1234.5, 100000, 18, 0, 9000, 9000), line<Gstr1SaleItem>(a, charge, 0, 50, 18, 0, 4.5, 4.5),
                line<Gstr1SaleItem>(b, rice, 1, -10, 5, 0.5, 0, 0)},
               {line<Gstr1SaleReturnItem>(b, rice, 2, -500, 18, 0, -45, -45)}),
         {{"Patel Stores|Ramesh Patel", "24AAACB1234C1Z9", "Gujarat", "05-04-2026", "SB/1", "123456.50", "1006", "Rice", "KGS", "1234.50",
           "100000.00", "18.00", "0.00", "9000.00", "9000.00", "0.00"},
          {"Patel Stores|Ramesh Patel", "24AAACB1234C1Z9", "Gujarat", "05-04-2026", "SB/1", "123456.50", "", "Freight", "", "0.00", "50.00",
           "18.00", "0.00", "4.50", "4.50", "0.00"},
          {"મહેતા", "24AAACB1234C1Z9", "Gujarat", "05-04-2026", "SB/2", "0.00", "1006", "Rice", "KGS", "1.00", "-10.00", "5.00", "0.50", "0.00",
           "0.00", "0.00"},
          {"", "", "Totals", "", "", "123456.50", "", "", "", "", "100040.00", "", "0.50", "9004.50", "9004.50", "0.00"}},
         {{"મહેતા", "24AAACB1234C1Z9", "Gujarat", "05-04-2026", "SB/2", "0.00", "1006", "Rice\nKolam 25kg", "KGS", "2.00", "-500.00", "18.00",
           "0.00", "-45.00", "-45.00", "0.00"},
          {"", "", "Totals", "", "", "-590.00", "", "", "", "", "-500.00", "", "0.00", "-45.00", "-45.00", "0.00"}}},
    };
    // Both tables share this header row, so a column added to one must be added to the other and
    // to the expected rows.
    const QStringList headers = {"Receiver\nName", "Receiver\nGSTIN/UIN", "Place of\nSupply", "Invoice\nDate", "Invoice\nNo",
                                 "Total\nInvoice\nValue", "HSN/SAC", "Item\nDescription", "UQC", "Quantity", "Taxable\nValue", "Tax\nRate",
                                 "IGST", "CGST", "SGST", "CESS"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pdfkit::PagedDocument doc = laid(document(ReportType::gstr1, c.report));
        EXPECT_DOUBLE_EQ(doc.setup.size.width(), 841.89) << "landscape";
        // The block count guards the fixed positions 6 and 10 used below for the two headings; a
        // block added to the design moves them.
        EXPECT_EQ(doc.blocks.size(), 13u);
        EXPECT_TRUE(pdfkit::allTexts(named(doc, QStringLiteral("header"))).contains(QStringLiteral("GSTR 1 Report")));
        EXPECT_EQ(rowTexts(tableNamed(doc, QStringLiteral("gstr1Period"))),
                  (std::vector<QStringList>{{"From Year", "2025", "To Year", "2026"}, {"From Month", "November", "To Month", "February"}}));
        const auto company = rowTexts(tableNamed(doc, QStringLiteral("gstr1Company")));
        // Stops the test before rows 0 and 3 are indexed in a shorter table.
        ASSERT_EQ(company.size(), 5u);
        EXPECT_EQ(company[0], (QStringList{"1.GSTIN:", "24ABCDE1234F1Z5"}));
        EXPECT_EQ(company[3], (QStringList{"3.(a)Aggregate Turnover in the preceeding Financial Year:", ""}));
        EXPECT_EQ(pdfkit::allTexts(doc.blocks[6]), QStringList{"Sale"});
        EXPECT_EQ(pdfkit::allTexts(doc.blocks[10]), QStringList{"Sale Return"});
        // The same checks run for sales and returns, each with its own expected rows.
        for (const auto& [name, expected] : {std::pair{QStringLiteral("gstr1Sales"), c.sales}, std::pair{QStringLiteral("gstr1Returns"), c.returns}}) {
            auto table = tableNamed(doc, name);
            ASSERT_TRUE(table) << name.toStdString();
            EXPECT_FALSE(table->repeatsHeader());
            const auto rows = rowTexts(table);
            // One more than expected because rowTexts also returns the header row, so expected row
            // i is found at i + 1.
            ASSERT_EQ(rows.size(), expected.size() + 1) << name.toStdString();
            EXPECT_EQ(rows[0], headers);
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(rows[i + 1], expected[i]) << name.toStdString() << " row " << i + 1;
            EXPECT_EQ(table->rows().back().fill, kTheme.light) << "the Totals row is filled like the header";
            // The label sits in the third cell, and finding it as a text block also gives access
            // to its style.
            EXPECT_EQ(textBlock(table->rows().back().cells[2].block, QStringLiteral("Totals"))->style().bold, true);
            const auto widths = table->columnWidths(doc.setup.contentWidth());
            // The receiver column must be twice as wide as the unit column. Comparing the ratio
            // keeps the check independent of the page margins.
            EXPECT_NEAR(widths[0] / widths[8], 2.0, 0.01) << "fixed widths in proportion";
        }
    }
    // The receiver's second line: customer in grey 6 under the business.
    const pdfkit::PagedDocument doc = laid(document(ReportType::gstr1, cases[1].report));
    // Row 0 is the header, so row 1 is the first sale line, the one whose customer and business
    // differ.
    const auto receiver = tableNamed(doc, QStringLiteral("gstr1Sales"))->rows()[1].cells[0].block;
    EXPECT_EQ(textBlock(receiver, QStringLiteral("Ramesh Patel"))->style().color, QColor(0x75, 0x75, 0x75));
    EXPECT_DOUBLE_EQ(textBlock(receiver, QStringLiteral("Ramesh Patel"))->style().size, 6);
}

// A month outside 1 to 12 has no name: the build fails with the report's failure text.
TEST_F(GstPdfs, AMonthOutsideTheYearFailsTheBuild)
{
    // The pairs put the bad month at the start, at the end and at both, just outside the range on
    // each side (0 and 13), so checking one of the two months is not enough.
    for (const auto& [from, to] : std::vector<std::pair<int, int>>{{0, 3}, {4, 13}, {-1, -1}}) {
        Gstr1Report r = gstr1({}, {});
        r.fromMonth = from;
        r.toMonth = to;
        // No file writer is needed, because render is called directly and the failure comes while
        // the pages are built.
        reports::ReportPdfWriter writer(nullptr);
        try {
            writer.render(company(), document(ReportType::gstr1, r), reports::ReportFileFormat::pdf);
            // Reached when render returns normally; without this line a build that accepted the
            // month would pass unnoticed.
            ADD_FAILURE() << "months " << from << " to " << to << " built";
        } catch (const std::runtime_error& e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.startsWith(QStringLiteral("Failed to generate GSTR1 Report PDF: "))) << e.what();
            EXPECT_TRUE(message.contains(QStringLiteral("month"))) << e.what();
        }
    }
    // The counterpart to the failing months: both ends of the valid range, 1 and 12, must have a
    // name.
    for (int m = 1; m <= 12; ++m)
        EXPECT_FALSE(report_pdf::gstr1MonthName(m).isEmpty());
}

// GST rates: documents joined or "-", one-decimal rates, "₹ " money without grouping, the
// report's totals under their columns; no rows give the header and the totals row.
TEST_F(GstPdfs, GstRateRowsAndTotals)
{
    // A rate of zero with no amounts and no invoices still gets its own row, with "-" for the
    // documents and "0.0%" for the rate.
    GstRateItem zero;
    zero.taxName = QStringLiteral("Exempt");
    zero.rate = 0;
    GstRateItem low;
    low.taxName = QStringLiteral("GST@2.5%");
    low.rate = 2.5;
    low.sale.taxableAmount = 123456.5;
    // Tax is split over two fields, and the page shows their sum: 1543.21 + 1543.21 = 3086.42. On
    // the purchase side the tax is IGST alone, and its minus sign comes after the rupee sign, as
    // "₹ -5.00".
    low.sale.cgst = 1543.21;
    low.sale.sgst = 1543.21;
    low.purchase.taxableAmount = -200;
    low.purchase.igst = -5;
    low.invoiceNumbers = {QStringLiteral("SB/1"), QStringLiteral("SB/7"), QStringLiteral("SB/12")};
    // The totals are set by hand to the amounts of the one rate that has figures, which equals the
    // sum of both rows because the other is all zero.
    GstRateReport full{.fromDate = day(1), .toDate = day(30), .rateItems = {zero, low}, .totalSale = low.sale,
                       .totalPurchase = low.purchase};
    // Totals are left at their defaults, so the closing row must print "₹ 0.00" in all four money
    // columns.
    GstRateReport empty;
    empty.fromDate = day(1);
    empty.toDate = day(30);
    struct Case {
        const char* what;
        GstRateReport report;
        std::vector<QStringList> rows;
    };
    const std::vector<Case> cases = {
        {"no rows", empty, {{"", "", "Total Tax", "₹ 0.00", "₹ 0.00", "₹ 0.00", "₹ 0.00"}}},
        {"two rates",
         full,
         {{"-", "Exempt", "0.0%", "₹ 0.00", "₹ 0.00", "₹ 0.00", "₹ 0.00"},
          {"SB/1, SB/7, SB/12", "GST@2.5%", "2.5%", "₹ 123456.50", "₹ 3086.42", "₹ -200.00", "₹ -5.00"},
          {"", "", "Total Tax", "₹ 123456.50", "₹ 3086.42", "₹ -200.00", "₹ -5.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pdfkit::PagedDocument doc = laid(document(ReportType::gstrRateReport, c.report));
        EXPECT_DOUBLE_EQ(doc.setup.size.width(), 841.89);
        EXPECT_EQ(doc.blocks.size(), 5u);
        EXPECT_EQ(pdfkit::allTexts(named(doc, QStringLiteral("duration"))), QStringList{"Duration: From 01/04/2026 to 30/04/2026"});
        EXPECT_TRUE(pdfkit::allTexts(named(doc, QStringLiteral("header"))).contains(QStringLiteral("GST Rate Report")));
        auto table = tableNamed(doc);
        const auto rows = rowTexts(table);
        EXPECT_EQ(rows[0], (QStringList{"Invoice No.", "Tax name", "Rate", "Sale Taxable\nAmount", "Total Tax in", "Purchase/Expense\nTaxable Amount",
                                        "Total Tax Out"}));
        ASSERT_EQ(rows.size(), c.rows.size() + 1);
        for (size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(rows[i + 1], c.rows[i]) << "row " << i + 1;
        EXPECT_EQ(table->rows().back().fill, kTheme.light);
        EXPECT_FALSE(table->repeatsHeader());
        // Neither a summary box nor a notice for missing data belongs to this design, and the case
        // without rows confirms it for the notice too.
        EXPECT_EQ(named(doc, QStringLiteral("summary")), nullptr);
        EXPECT_EQ(named(doc, QStringLiteral("emptyData")), nullptr);
    }
}

// Both reports as real files: the figures read back as printed.
TEST_F(GstPdfs, GstReportsReadBackFromTheirFiles)
{
    const auto a = bill(QStringLiteral("Ramesh Patel"), QStringLiteral("Patel Stores"), QStringLiteral("SB/1"), 123456.5);
    std::vector<Gstr1SaleItem> lines;
    // Sixty lines are enough to push the sales table past one page. They also give round totals to
    // look for: 60 × 1000 = 60000.00 taxable and 60 × 90 = 5400.00 for each tax.
    for (int i = 0; i < 60; ++i)
        lines.push_back(line<Gstr1SaleItem>(a, item(QStringLiteral("Item %1").arg(i), std::nullopt), 1, 1000, 18, 0, 90, 90));
    const auto d = document(ReportType::gstr1, gstr1(lines, {}));
    const QString file = renderedFile(d, folders.temp(), QStringLiteral("gstr1.pdf"));
    const int pages = pdfPages(file);
    // The page count in the file must match the layout, which ties the in-memory checks of the
    // other tests to what is really written.
    EXPECT_EQ(pages, laid(d).pageCount);
    ASSERT_GE(pages, 2);
    // Reading just the last page shows that the Totals row of the sales and the heading of the
    // returns come after all sixty lines.
    const QString last = pdfText(file, pages, pages);
    for (const char* t : {"Totals", "123456.50", "60000.00", "5400.00", "Sale Return"})
        EXPECT_TRUE(last.contains(QString::fromUtf8(t))) << t << "\n" << last.toStdString();
    // One hit comes from the sales table and one from the returns table, although the sales run
    // over several pages. The company table's "1.GSTIN:" does not match, as it lacks the "/UIN"
    // part.
    EXPECT_EQ(pdfText(file).count(QStringLiteral("GSTIN/UIN")), 2) << "each table's header row is printed once";
    EXPECT_TRUE(pdfText(file, 1, 1).contains(QStringLiteral("November")));
}
