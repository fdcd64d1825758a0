#include "generated/app_localizations.h"
#include "models/report_models/report_type.h"
#include "pdf_designs/report/register_report_pdf_designs.h"
#include "services/reports/report_pdf_frame.h"
#include "support/temp_app_folders.h"
#include "utils/app_colors.h"
#include "report_pdf_reading.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using namespace report_pdf_reading;

CompanyModel registerCompany()
{
    return shreeGanesh({.gstin = QStringLiteral("24ABCDE1234F1Z5"), .location = QStringLiteral("12 Station Road, Surat")});
}

QDateTime registerDay(int d)
{
    return QDateTime(QDate(2026, 4, d), QTime(10, 30));
}

InvoiceReportRow bill(int n, const QString& party, std::optional<QString> business, double subtotal)
{
    InvoiceReportRow r;
    r.srNo = n;
    r.invoiceNo = QStringLiteral("SB/%1").arg(n);
    r.date = registerDay(1 + n % 28);
    r.partyName = party;
    r.businessName = std::move(business);
    r.quantity = 1234.5;
    r.subtotal = subtotal;
    r.cgst = subtotal * 0.09;
    r.sgst = subtotal * 0.09;
    r.additionalCharges = 10;
    r.chargesCgst = 0.9;
    r.chargesSgst = 0.9;
    r.discount = 5;
    r.taxableValue = subtotal + 10 - 5;
    r.totalTax = r.cgst + r.sgst + 1.8;
    r.totalValue = r.taxableValue + r.totalTax;
    // Stored at whole rupees, as the editor rounds a bill off.
    r.grandTotal = std::round(r.totalValue);
    r.roundOff = r.grandTotal - r.totalValue;
    return r;
}

std::vector<InvoiceReportRow> bills(int n)
{
    std::vector<InvoiceReportRow> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back(bill(i, QStringLiteral("Customer %1").arg(i), std::nullopt, 1000.0 * i));
    return rows;
}

pdfkit::PagedDocument registerLaid(const ReportDocument& d, const QString& state = QStringLiteral("Gujarat"))
{
    return laidFor(registerCompany(), d, kTheme, state);
}

class RegisterReportPdfs : public ReportPagesTest {
protected:
    void TearDown() override
    {
        AppColors::primaryBlue = QColor::fromRgba(0xFF2257BF);
        AppColors::lightBlue = QColor::fromRgba(0xFFF5F8FF);
        ReportPagesTest::TearDown();
    }
};

} // namespace

// The bill-wise registers over small row sets: the header, the period, the party cell's lines,
// the empty form, and the summary of plain sums.
TEST_F(RegisterReportPdfs, TheBillRegistersShowTheirRowsAndSums)
{
    struct Case {
        const char* what;
        std::vector<InvoiceReportRow> rows;
        QStringList present;
        QStringList absent;
        qsizetype partyLines = 0;
    };
    const std::vector<Case> cases = {
        {"no rows", {}, {QStringLiteral("No invoice data available for the selected period")}, {QStringLiteral("Total Summary"), QStringLiteral("Sr No")}, 0},
        {"business name unlike the party",
         {bill(1, QStringLiteral("Ramesh Patel"), QStringLiteral("Patel Stores"), 1000)},
         {QStringLiteral("Patel Stores"), QStringLiteral("Ramesh Patel"), QStringLiteral("1234.50"), QStringLiteral("₹1,000.00"),
          QStringLiteral("Total Invoices"), QStringLiteral("₹0.20"), QStringLiteral("₹1,187.00")},
         {},
         2},
        {"business name equal to the party",
         {bill(1, QStringLiteral("Patel Stores"), QStringLiteral("Patel Stores"), 1000)},
         {QStringLiteral("Patel Stores")},
         {},
         1},
        {"a Gujarati name and a negative amount",
         {bill(1, QStringLiteral("રમેશભાઈ પટેલ"), std::nullopt, -250)},
         {QStringLiteral("રમેશભાઈ પટેલ"), QStringLiteral("-₹250.00"), QStringLiteral("-₹288.00")},
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pdfkit::PagedDocument doc = registerLaid(document(ReportType::invoiceReport, c.rows));
        const QStringList texts = allTextsOf(doc);
        for (const QString& t : QStringList{QStringLiteral("Shree Ganesh Traders"), QStringLiteral("12 Station Road, Surat"),
                                            QStringLiteral("Gujarat"), QStringLiteral("Phone no : -"), QStringLiteral("GSTIN : 24ABCDE1234F1Z5"),
                                            QStringLiteral("Invoice Report"), QStringLiteral("Report Information"),
                                            QStringLiteral("Duration: 01/04/2026 to 30/04/2026")} + c.present)
            EXPECT_TRUE(texts.contains(t)) << t.toStdString();
        for (const QString& t : c.absent)
            EXPECT_FALSE(texts.contains(t)) << t.toStdString();
        EXPECT_FALSE(texts.join(QLatin1Char('|')).contains(QStringLiteral("Email"))) << "no e-mail line without an address";
        EXPECT_DOUBLE_EQ(doc.setup.size.width(), 841.89) << "landscape";
        EXPECT_EQ(named(doc, QStringLiteral("summary")) != nullptr, !c.rows.empty());
        if (!c.rows.empty()) {
            const QStringList party = pdfkit::allTexts(named(doc, QStringLiteral("partyCell")));
            EXPECT_EQ(party.size(), c.partyLines) << party.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(party.front(), c.rows[0].displayName());
        }
    }
}

// The summary has 14 figures in order, the last (the bills' stored totals) in green; sums go over
// every row.
TEST_F(RegisterReportPdfs, TheInvoiceSummaryHasFourteenFigures)
{
    const auto rows = bills(3);
    const pdfkit::PagedDocument doc = registerLaid(document(ReportType::invoiceReport, rows));
    const auto summary = named(doc, QStringLiteral("summaryItems"));
    ASSERT_TRUE(summary);
    const auto items = summary->children();
    ASSERT_EQ(items.size(), 14u);
    const QStringList expected = {QStringLiteral("Total Invoices"), QStringLiteral("3"), QStringLiteral("Subtotal"), QStringLiteral("₹6,000.00"),
                                  QStringLiteral("CGST"), QStringLiteral("₹540.00"), QStringLiteral("SGST"), QStringLiteral("₹540.00"),
                                  QStringLiteral("IGST"), QStringLiteral("₹0.00"), QStringLiteral("Addl. Charges"), QStringLiteral("₹30.00"),
                                  QStringLiteral("CGST (Addl.)"), QStringLiteral("₹2.70"), QStringLiteral("SGST (Addl.)"), QStringLiteral("₹2.70"),
                                  QStringLiteral("IGST (Addl.)"), QStringLiteral("₹0.00"), QStringLiteral("Discount"), QStringLiteral("₹15.00"),
                                  QStringLiteral("Taxable Value"), QStringLiteral("₹6,015.00"), QStringLiteral("Total Tax"),
                                  QStringLiteral("₹1,085.40"), QStringLiteral("Round Off"), QStringLiteral("₹0.60"),
                                  QStringLiteral("Total Invoice Value"), QStringLiteral("₹7,101.00")};
    EXPECT_EQ(pdfkit::allTexts(summary), expected);
    // Side by side, wrapping only when the width is used up: two lines across a landscape page.
    const auto lines = std::static_pointer_cast<pdfkit::WrapBlock>(summary)->lineOf(doc.setup.contentWidth() - 12);
    EXPECT_EQ(lines.front(), 0);
    EXPECT_LE(lines.back(), 1) << "fourteen figures take at most two lines";
    EXPECT_EQ(lines[1], 0);
    EXPECT_EQ(textBlock(items.back(), QStringLiteral("₹7,101.00"))->style().color, report_pdf::green());
    EXPECT_EQ(textBlock(items.front(), QStringLiteral("3"))->style().color, report_pdf::darkText());
    // The table's header row is printed once: a long register does not repeat it.
    auto table = std::dynamic_pointer_cast<pdfkit::TableBlock>(named(doc, QStringLiteral("reportTable")));
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->repeatsHeader());
    EXPECT_EQ(table->rows().front().cells.size(), 18u);
}

// The purchase side changes only its texts (bill-wise) or its summary (item-wise).
TEST_F(RegisterReportPdfs, ThePurchaseRegistersDifferOnlyWhereTheySay)
{
    std::vector<PurchaseBillReportRow> billRows(1);
    billRows[0].srNo = 1;
    billRows[0].billNo = QStringLiteral("PB/7");
    billRows[0].date = registerDay(5);
    billRows[0].partyName = QStringLiteral("Mahesh Agencies");
    billRows[0].totalValue = 590;
    billRows[0].grandTotal = 590;
    const QStringList billTexts = allTextsOf(registerLaid(document(ReportType::purchaseBillReport, billRows)));
    for (const char* t : {"Purchase Bill Report", "Bill No", "Supplier Name", "Total Bill\nValue", "Total Bills", "Total Bill Value", "PB/7"})
        EXPECT_TRUE(billTexts.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(allTextsOf(registerLaid(document(ReportType::purchaseBillReport, std::vector<PurchaseBillReportRow>{})))
                    .contains(QStringLiteral("No purchase bill data available for the selected period")));

    std::vector<SaleReportRow> saleRows(2);
    std::vector<PurchaseReportRow> purchaseRows(2);
    for (int i = 0; i < 2; ++i) {
        saleRows[size_t(i)].srNo = purchaseRows[size_t(i)].srNo = i + 1;
        saleRows[size_t(i)].invoiceNo = QStringLiteral("SB/1");
        purchaseRows[size_t(i)].billNo = QStringLiteral("11");
        saleRows[size_t(i)].date = purchaseRows[size_t(i)].date = registerDay(3);
        saleRows[size_t(i)].quantity = purchaseRows[size_t(i)].quantity = 2;
        saleRows[size_t(i)].gstPercent = purchaseRows[size_t(i)].gstPercent = 5;
        saleRows[size_t(i)].totalAmount = purchaseRows[size_t(i)].totalAmount = 525;
        saleRows[size_t(i)].paymentMode = purchaseRows[size_t(i)].paymentMode = QStringLiteral("-");
    }
    const pdfkit::PagedDocument sale = registerLaid(document(ReportType::salesReport, saleRows));
    const QStringList saleTexts = allTextsOf(sale);
    for (const char* t : {"Sale Report", "Invoice No", "Customer Name", "2.00", "5.00%", "Total Sales", "Total Quantity", "4.00", "₹1,050.00", "-"})
        EXPECT_TRUE(saleTexts.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(pdfkit::allTexts(named(sale, QStringLiteral("summaryItems"))).size(), 16) << "eight figures";
    EXPECT_EQ(textBlock(named(sale, QStringLiteral("summaryItems")), QStringLiteral("₹1,050.00"))->style().color, report_pdf::green());

    const pdfkit::PagedDocument purchase = registerLaid(document(ReportType::purchaseReport, purchaseRows));
    const QStringList purchaseTexts = allTextsOf(purchase);
    for (const char* t : {"Item wise Purchase Report", "Bill No", "Supplier Name", "Summary", "Total Quantity:", "Total Taxable:", "Grand Total: "})
        EXPECT_TRUE(purchaseTexts.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(purchaseTexts.contains(QStringLiteral("Total Sales"))) << "no count of rows";
    EXPECT_EQ(textBlock(named(purchase, QStringLiteral("grandTotal")), QStringLiteral("₹1,050.00"))->style().color, QColor(0x22, 0x57, 0xBF));
    auto frame = std::dynamic_pointer_cast<pdfkit::BoxBlock>(named(purchase, QStringLiteral("summary")));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->fillColor().alpha(), 51) << "the light colour at 20 %";
    auto saleFrame = std::dynamic_pointer_cast<pdfkit::BoxBlock>(named(sale, QStringLiteral("summary")));
    EXPECT_EQ(saleFrame->fillColor().alpha(), 26) << "the light colour at 10 %";
    EXPECT_TRUE(allTextsOf(registerLaid(document(ReportType::purchaseReport, std::vector<PurchaseReportRow>{})))
                    .contains(QStringLiteral("No purchase data available for the selected period")));
}

// The theme is read when a build starts: after a switch, the next PDF carries the new colours.
TEST_F(RegisterReportPdfs, ThePagesFollowTheThemeInEffectWhenTheBuildStarts)
{
    struct Theme {
        QColor primary, light;
    };
    for (const Theme& t : {Theme{QColor(0x22, 0x57, 0xBF), QColor(0xF5, 0xF8, 0xFF)}, Theme{QColor(0x2E, 0x7D, 0x32), QColor(0xE8, 0xF5, 0xE9)}}) {
        AppColors::primaryBlue = t.primary;
        AppColors::lightBlue = t.light;
        const auto paged = ReportPdfWriter::layout(registerCompany(), document(ReportType::invoiceReport, bills(2)), QString());
        ASSERT_TRUE(paged);
        AppColors::primaryBlue = Qt::magenta; // a switch during the build changes nothing already built
        EXPECT_EQ(textBlock(named(*paged, QStringLiteral("header")), QStringLiteral("Shree Ganesh Traders"))->style().color, t.primary);
        auto badge = std::dynamic_pointer_cast<pdfkit::BoxBlock>(named(*paged, QStringLiteral("titleBadge")));
        EXPECT_EQ(badge->fillColor(), t.primary);
        EXPECT_DOUBLE_EQ(badge->cornerRadius(), 4);
        auto table = std::dynamic_pointer_cast<pdfkit::TableBlock>(named(*paged, QStringLiteral("reportTable")));
        EXPECT_EQ(table->rows().front().fill, t.light);
        auto info = std::dynamic_pointer_cast<pdfkit::BoxBlock>(named(*paged, QStringLiteral("reportInformation")));
        EXPECT_EQ(info->fillColor().rgb(), t.light.rgb());
        EXPECT_EQ(info->fillColor().alpha(), 26);
        EXPECT_FALSE(pdfkit::allTexts(named(*paged, QStringLiteral("header"))).contains(QStringLiteral("Gujarat"))) << "no state line";
    }
}

// A long register as a real file: A4 landscape pages, the header row only on the first page, the
// summary after the last row, every font embedded.
TEST_F(RegisterReportPdfs, ALongInvoiceRegisterReadsBackFromTheFile)
{
    const auto rows = bills(150);
    const ReportDocument d = document(ReportType::invoiceReport, rows);
    const QString file = renderedPdf(registerCompany(), d, folders.temp(), QStringLiteral("invoices.pdf"));
    const pdfkit::PagedDocument doc = registerLaid(d, QString());
    const QString info = pdfInfo(file);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts")))) << info.toStdString();
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    ASSERT_TRUE(pages.hasMatch());
    EXPECT_EQ(pages.captured(1).toInt(), doc.pageCount);
    ASSERT_GE(doc.pageCount, 3);
    const QString last = pdfText(file, doc.pageCount, doc.pageCount);
    double subtotal = 0, value = 0;
    for (const auto& r : rows) {
        subtotal += r.subtotal;
        value += r.grandTotal;
    }
    for (const QString& t : {QStringLiteral("Total Summary"), QStringLiteral("150"), report_pdf::amountText(subtotal),
                             report_pdf::amountText(value)})
        EXPECT_TRUE(last.contains(t)) << t.toStdString() << "\n" << last.toStdString();
    const QString first = pdfText(file, 0, 1, PdfLayout::reading);
    // A heading of the header row found only there (the customer's heading may wrap between its words).
    EXPECT_TRUE(first.contains(QStringLiteral("Subtotal")));
    const QString whole = pdfText(file, 0, 0, PdfLayout::reading);
    for (int i = 1; i <= 150; ++i)
        EXPECT_TRUE(whole.contains(QStringLiteral("Customer %1\n").arg(i))) << "row " << i;
    const QString second = pdfText(file, 2, 2, PdfLayout::reading);
    EXPECT_FALSE(second.contains(QStringLiteral("Subtotal"))) << "the header row is printed once";
    EXPECT_TRUE(qpdfCheck(file).contains(QStringLiteral("No syntax or stream encoding errors")));
    expectFontsEmbedded(file);
}
