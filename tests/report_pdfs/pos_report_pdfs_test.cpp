// The four point-of-sale report pages of one day.

#include "pdf_designs/report/pos_report_design/pos_report_pdf_designs.h"
#include "report_pdfs/tax_pos_pdf_support.h"

#include <numeric>

using namespace tax_pos_pdf;
using report_pdf::PosDayRows;
using report_pdf::PosDaySummary;

namespace {

const QDate kDay(2026, 4, 9);

QVariantMap counter(const QString& id, std::optional<QString> name, double sales, std::optional<double> discounts, std::optional<double> refunds)
{
    QVariantMap m{{QStringLiteral("date"), QDateTime(kDay, QTime(0, 0))},
                  {QStringLiteral("counterId"), id},
                  {QStringLiteral("cashierName"), QStringLiteral("Kiran")},
                  {QStringLiteral("totalBills"), qint64(3)},
                  {QStringLiteral("totalSalesAmount"), sales},
                  {QStringLiteral("taxAmount"), 18.0}};
    if (name)
        m.insert(QStringLiteral("counterName"), *name);
    if (discounts)
        m.insert(QStringLiteral("discounts"), *discounts);
    if (refunds)
        m.insert(QStringLiteral("refunds"), *refunds);
    return m;
}

QVariantMap dailySummary()
{
    return {{QStringLiteral("date"), QDateTime(kDay, QTime(0, 0))},
            {QStringLiteral("totalBills"), qint64(12)},
            {QStringLiteral("totalItemsSold"), 40.0},
            {QStringLiteral("grossSales"), 125000.5},
            {QStringLiteral("discounts"), 500.0},
            {QStringLiteral("netSales"), 124500.5},
            {QStringLiteral("taxAmount"), 2250.0},
            {QStringLiteral("returns"), 100.0},
            {QStringLiteral("finalSalesTotal"), 124500.5},
            {QStringLiteral("openingCash"), 0.0},
            {QStringLiteral("closingCash"), 124500.5}};
}

QVariantMap taxRow(const QString& bill, std::optional<QString> type, double rate, double tax)
{
    QVariantMap m{{QStringLiteral("date"), QDateTime(kDay, QTime(11, 0))},
                  {QStringLiteral("billNumber"), bill},
                  {QStringLiteral("billAmount"), 1180.0},
                  {QStringLiteral("taxRate"), rate},
                  {QStringLiteral("taxAmountCollected"), tax},
                  {QStringLiteral("exemptSalesAmount"), 0.0},
                  {QStringLiteral("totalSalesIncludingTax"), 1180.0}};
    if (type)
        m.insert(QStringLiteral("taxType"), *type);
    return m;
}

QVariantMap payment(const QString& mode, double collected, double refund)
{
    return {{QStringLiteral("date"), QDateTime(kDay, QTime(12, 0))},
            {QStringLiteral("paymentMode"), mode},
            {QStringLiteral("accountName"), QStringLiteral("રોકડ ખાતું")},
            {QStringLiteral("referenceId"), QString()},
            {QStringLiteral("totalCollected"), collected},
            {QStringLiteral("refundAmount"), refund}};
}

reports::ReportDocument dayDocument(ReportType type, std::vector<QVariantMap> rows)
{
    reports::ReportDocument d;
    d.type = type;
    d.source = PosDayRows{std::move(rows), kDay};
    return d;
}

// The figures of the summary box, row by row.
std::vector<QStringList> summaryRows(const pdfkit::PagedDocument& doc)
{
    std::vector<QStringList> out;
    const auto box = named(doc, QStringLiteral("summary"));
    const auto content = box->children().front();
    std::vector<pdfkit::BlockPtr> rows = content->kind() == QLatin1String("row") ? std::vector<pdfkit::BlockPtr>{content} : content->children();
    for (const auto& r : rows)
        if (r->kind() == QLatin1String("row"))
            out.push_back(figures(r));
    return out;
}

using PosPdfs = TaxPosPdfTest;

} // namespace

// Every page of the day: the header with the date line, the summary box above the table (full
// light fill, no heading), the table with its header on each page, or the grey line.
TEST_F(PosPdfs, TheDayReportsShowTheirFiguresAndRows)
{
    struct Case {
        const char* what;
        reports::ReportDocument document;
        double width;
        QString title;
        std::vector<QStringList> summary;
        std::vector<QStringList> rows; // header row first; empty: the grey line instead
        QString emptyLine;
    };
    const std::vector<Case> cases = {
        {"counters: a missing name, no discounts or refunds, a Gujarati cashier of an empty terminal",
         dayDocument(ReportType::counterWiseSales, {counter(QStringLiteral("T1"), std::nullopt, 1000, std::nullopt, std::nullopt),
                                                    counter(QString(), QStringLiteral("Terminal"), 150000, 50, 200)}),
         841.89,
         QStringLiteral("Counter Wise Sales Report"),
         {{"Total Counters", "2", "Total Bills", "6", "Total Sales", "₹1,51,000.00", "Total Collection", "₹1,50,786.00"},
          {"Total Discounts", "₹50.00", "Total Tax", "₹36.00", "Total Refunds", "₹200.00"}},
         {{"Date", "Counter ID", "Counter Name", "Cashier Name", "Total Bills", "Total Sales", "Discounts", "Net Sales", "Tax Amount", "Refunds",
           "Final Collection"},
          {"09/04/2026", "T1", "-", "Kiran", "3", "₹1,000.00", "₹0.00", "₹1,000.00", "₹18.00", "₹0.00", "₹1,018.00"},
          {"09/04/2026", "", "Terminal", "Kiran", "3", "₹1,50,000.00", "₹50.00", "₹1,49,950.00", "₹18.00", "₹200.00", "₹1,49,768.00"}},
         {}},
        {"counters: none",
         dayDocument(ReportType::counterWiseSales, {}),
         841.89,
         QStringLiteral("Counter Wise Sales Report"),
         {{"Total Counters", "0", "Total Bills", "0", "Total Sales", "₹0.00", "Total Collection", "₹0.00"},
          {"Total Discounts", "₹0.00", "Total Tax", "₹0.00", "Total Refunds", "₹0.00"}},
         {},
         QStringLiteral("No counter data available")},
        {"tax summary: a bill without a tax type, rates 18 and 12.5 and 0",
         dayDocument(ReportType::taxSummaryReport, {taxRow(QStringLiteral("POS/1"), std::nullopt, 18, 180), taxRow(QStringLiteral("-"), QStringLiteral("IGST"), 12.5, 125),
                                                    taxRow(QStringLiteral("POS/3"), QStringLiteral("Exempt"), 0, 0)}),
         595.28,
         QStringLiteral("Tax Summary Report"),
         {{"Total Tax Collected", "₹305.00", "Total Exempt Sales", "₹0.00", "Total Sales (Inc. Tax)", "₹3,540.00", "Tax Records", "3"}},
         {{"Date", "Bill Number", "Bill Amount", "Tax Type", "Tax Rate (%)", "Tax Amount", "Exempt Sales", "Total Sales"},
          {"09/04/2026", "POS/1", "₹1,180.00", "GST", "18.0%", "₹180.00", "₹0.00", "₹1,180.00"},
          {"09/04/2026", "-", "₹1,180.00", "IGST", "12.5%", "₹125.00", "₹0.00", "₹1,180.00"},
          {"09/04/2026", "POS/3", "₹1,180.00", "Exempt", "0.0%", "₹0.00", "₹0.00", "₹1,180.00"}},
         {}},
        {"tax summary: none", dayDocument(ReportType::taxSummaryReport, {}), 595.28, QStringLiteral("Tax Summary Report"),
         {{"Total Tax Collected", "₹0.00", "Total Exempt Sales", "₹0.00", "Total Sales (Inc. Tax)", "₹0.00", "Tax Records", "0"}}, {},
         QStringLiteral("No tax data available")},
        {"payment modes: refunds above the collections",
         dayDocument(ReportType::paymentModeReport, {payment(QStringLiteral("Cash"), 500, 0), payment(QStringLiteral("UPI"), 0, 1200)}),
         595.28,
         QStringLiteral("Payment Mode Report"),
         {{"Total Transactions", "2", "Total Collected", "₹500.00", "Total Refunds", "₹1,200.00", "Net Amount", "-₹700.00"}},
         {{"Date", "Payment Mode", "Account", "Reference ID", "Collected", "Refund", "Net Amount"},
          {"09/04/2026", "Cash", "રોકડ ખાતું", "", "₹500.00", "₹0.00", "₹500.00"},
          {"09/04/2026", "UPI", "રોકડ ખાતું", "", "₹0.00", "₹1,200.00", "-₹1,200.00"}},
         {}},
        {"payment modes: none", dayDocument(ReportType::paymentModeReport, {}), 595.28, QStringLiteral("Payment Mode Report"),
         {{"Total Transactions", "0", "Total Collected", "₹0.00", "Total Refunds", "₹0.00", "Net Amount", "₹0.00"}}, {},
         QStringLiteral("No payment data available")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pdfkit::PagedDocument doc = laid(c.document);
        EXPECT_DOUBLE_EQ(doc.setup.size.width(), c.width);
        const QStringList head = pdfkit::allTexts(named(doc, QStringLiteral("dayHeader")));
        EXPECT_TRUE(head.contains(c.title));
        EXPECT_TRUE(head.contains(QStringLiteral("Date: 09/04/2026")));
        EXPECT_EQ(named(doc, QStringLiteral("reportInformation")), nullptr);
        EXPECT_FALSE(pdfkit::allTexts(named(doc, QStringLiteral("summary"))).contains(QStringLiteral("Total Summary")));
        auto box = std::dynamic_pointer_cast<pdfkit::BoxBlock>(named(doc, QStringLiteral("summary")));
        EXPECT_EQ(box->fillColor(), kTheme.light);
        EXPECT_EQ(summaryRows(doc), c.summary);
        auto table = tableNamed(doc);
        if (c.rows.empty()) {
            EXPECT_EQ(table, nullptr);
            const auto line = std::dynamic_pointer_cast<pdfkit::TextBlock>(named(doc, QStringLiteral("emptyData")));
            ASSERT_TRUE(line);
            EXPECT_EQ(line->text(), c.emptyLine);
            EXPECT_EQ(line->style().color, report_pdf::greyText());
            continue;
        }
        ASSERT_TRUE(table);
        EXPECT_TRUE(table->repeatsHeader());
        EXPECT_EQ(rowTexts(table), c.rows);
        const auto widths = table->columnWidths(doc.setup.contentWidth());
        EXPECT_NEAR(std::accumulate(widths.begin(), widths.end(), 0.0), doc.setup.contentWidth(), 0.01);
    }
}

// The figures' colours: green sales, red discounts and refunds, the theme's primary colour for the
// collection, black otherwise; the counter-wise second row keeps an empty fourth place.
TEST_F(PosPdfs, FiguresTakeTheirColoursAndTheTheme)
{
    const report_pdf::ReportTheme theme{QColor(0x6A, 0x1B, 0x9A), QColor(0xF3, 0xE5, 0xF5)};
    const pdfkit::PagedDocument doc =
        laid(dayDocument(ReportType::counterWiseSales, {counter(QStringLiteral("T1"), QStringLiteral("Front"), 100, 10, 5)}), theme);
    const auto box = named(doc, QStringLiteral("summary"));
    const std::vector<std::pair<QString, QColor>> colours = {{QStringLiteral("1"), Qt::black},
                                                             {QStringLiteral("3"), Qt::black},
                                                             {QStringLiteral("₹100.00"), report_pdf::green()},
                                                             {QStringLiteral("₹103.00"), theme.primary},
                                                             {QStringLiteral("₹10.00"), report_pdf::red()},
                                                             {QStringLiteral("₹18.00"), Qt::black},
                                                             {QStringLiteral("₹5.00"), report_pdf::red()}};
    for (const auto& [value, colour] : colours) {
        const auto* t = textBlock(box, value);
        ASSERT_TRUE(t) << value.toStdString();
        EXPECT_EQ(t->style().color, colour) << value.toStdString();
    }
    EXPECT_EQ(textBlock(box, QStringLiteral("Total Counters"))->style().color, report_pdf::darkText());
    const auto rows = box->children().front()->children();
    const auto second = rows.back();
    const auto items = second->children();
    ASSERT_GE(items.size(), 2u);
    EXPECT_DOUBLE_EQ(items[items.size() - 2]->naturalWidth(), 100) << "an empty place 100 wide before the end";
    EXPECT_EQ(std::dynamic_pointer_cast<pdfkit::BoxBlock>(box)->fillColor(), theme.light);
    EXPECT_EQ(tableNamed(doc)->rows().front().fill, theme.light);
}

// The daily summary: one row built from the summary, sizes 8 and 7; a missing or non-numeric key
// fails the build with the report's failure text and nothing is written.
TEST_F(PosPdfs, TheDailySummaryNeedsEveryKey)
{
    reports::ReportDocument d;
    d.type = ReportType::dailySalesSummary;
    d.source = PosDaySummary{dailySummary(), kDay};
    const pdfkit::PagedDocument doc = laid(d);
    EXPECT_DOUBLE_EQ(doc.setup.size.width(), 595.28);
    EXPECT_EQ(summaryRows(doc), (std::vector<QStringList>{{"Total Bills", "12", "Items Sold", "40", "Gross Sales", "₹1,25,000.50", "Final Total",
                                                             "₹1,24,500.50"}}));
    auto table = tableNamed(doc);
    ASSERT_TRUE(table);
    EXPECT_EQ(rowTexts(table),
              (std::vector<QStringList>{{"Date", "Total Bills", "Items Sold", "Gross Sales", "Discounts", "Net Sales", "Tax Amount", "Returns",
                                         "Final Total", "Opening Cash", "Closing Cash"},
                                        {"09/04/2026", "12", "40", "₹1,25,000.50", "₹500.00", "₹1,24,500.50", "₹2,250.00", "₹100.00",
                                         "₹1,24,500.50", "₹0.00", "₹1,24,500.50"}}));
    EXPECT_DOUBLE_EQ(textBlock(table->rows()[0].cells[0].block, QStringLiteral("Date"))->style().size, 8);
    EXPECT_DOUBLE_EQ(textBlock(table->rows()[1].cells[3].block, QStringLiteral("₹1,25,000.50"))->style().size, 7);
    // Eleven columns scaled down to the portrait width: the date and the amounts stay whole.
    for (size_t c = 0; c < 11; ++c)
        EXPECT_TRUE(columnOnOneLine(*table, c, doc.setup.contentWidth())) << "column " << c;

    struct Bad {
        const char* key;
        QVariant value; // invalid: the key is left out
        const char* cause;
    };
    for (const Bad& b : {Bad{"grossSales", QVariant(), "has no grossSales"}, Bad{"closingCash", QStringLiteral("12.5"), "closingCash is not a number"},
                         Bad{"totalBills", QStringLiteral("many"), "totalBills is not a number"}, Bad{"date", QVariant(), "has no date"}}) {
        SCOPED_TRACE(b.key);
        QVariantMap m = dailySummary();
        if (b.value.isValid())
            m.insert(QString::fromLatin1(b.key), b.value);
        else
            m.remove(QString::fromLatin1(b.key));
        reports::ReportDocument bad;
        bad.type = ReportType::dailySalesSummary;
        bad.source = PosDaySummary{m, kDay};
        reports::ReportPdfWriter writer(nullptr);
        try {
            writer.render(company(), bad, reports::ReportFileFormat::pdf);
            ADD_FAILURE() << "built without " << b.key;
        } catch (const std::runtime_error& e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.startsWith(QStringLiteral("Failed to generate Daily Sales POS Report PDF: "))) << e.what();
            EXPECT_TRUE(message.contains(QString::fromLatin1(b.cause))) << e.what();
        }
    }
}

TEST(PosTaxRate, ShortestDecimalWithOneDigitAfterThePoint)
{
    const std::vector<std::pair<double, QString>> cases = {{18, "18.0%"}, {12.5, "12.5%"}, {0, "0.0%"}, {0.25, "0.25%"}, {28.0, "28.0%"}};
    for (const auto& [rate, text] : cases)
        EXPECT_EQ(report_pdf::posTaxRateText(rate), text) << rate;
}

// Sixty counters run over several landscape pages, each starting with the header row, read back
// from the real file.
TEST_F(PosPdfs, SixtyCountersRepeatTheHeaderOnEveryPage)
{
    std::vector<QVariantMap> rows;
    for (int i = 1; i <= 60; ++i)
        rows.push_back(counter(QStringLiteral("T%1").arg(i), QStringLiteral("Counter %1").arg(i), 1000.0 * i, 0, 0));
    const auto d = dayDocument(ReportType::counterWiseSales, rows);
    const pdfkit::PagedDocument doc = laid(d);
    ASSERT_GE(doc.pageCount, 2);
    const QString file = renderedFile(d, folders.temp(), QStringLiteral("counters.pdf"));
    const int pages = pdfPages(file);
    EXPECT_EQ(pages, doc.pageCount);
    for (int p = 1; p <= pages; ++p)
        EXPECT_TRUE(pdfText(file, p, p).contains(QStringLiteral("Cashier Name"))) << "page " << p;
    EXPECT_TRUE(pdfText(file, pages, pages).contains(QStringLiteral("Counter 60")));
    EXPECT_TRUE(pdfText(file, 1, 1).contains(QStringLiteral("₹18,30,000.00"))) << "the day's sales above the table";
}
