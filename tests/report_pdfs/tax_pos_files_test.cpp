// Every design of the sale return, profit and loss, GST, expense and point-of-sale reports as a
// real file: A4 in its orientation, the design's texts read back, every font embedded.

#include "models/report_models/gst_rate_report.h"
#include "models/reports_model/expanse_category_report_row.h"
#include "models/reports_model/product_pl_report_row.h"
#include "models/reports_model/sale_return_report_row.h"
#include "pdf_designs/report/pos_report_design/pos_report_pdf_designs.h"
#include "report_pdfs/tax_pos_pdf_support.h"

#include <QRegularExpression>

using namespace tax_pos_pdf;

namespace {

using TaxPosFiles = TaxPosPdfTest;

reports::ReportDocument saleReturns()
{
    return document(ReportType::salesReturn,
                    std::vector<SaleReturnReportRow>{{.srNo = 1, .returnDate = day(10), .partyName = QStringLiteral("રમેશભાઈ પટેલ"),
                                                      .businessName = QStringLiteral("Patel Stores"), .returnNo = QStringLiteral("SR/1"),
                                                      .itemName = QStringLiteral("Basmati Rice"), .quantity = 2, .amount = 125000,
                                                      .gstPercent = 5, .totalRefund = 131250}});
}

reports::ReportDocument profitAndLoss()
{
    return document(ReportType::productPLReport,
                    std::vector<ProductPLReportRow>{{.itemName = QStringLiteral("Sugar 50kg"), .currentStock = 12, .purchaseCost = 250000,
                                                     .saleAmount = 240000, .saleQuantity = 2.5, .netProfit = -10000}});
}

reports::ReportDocument gstRates()
{
    GstRateItem item;
    item.taxName = QStringLiteral("GST@18.0%");
    item.rate = 18;
    item.sale.taxableAmount = 100000;
    item.sale.igst = 18000;
    item.invoiceNumbers = {QStringLiteral("SB/1")};
    GstRateReport r{.fromDate = day(1), .toDate = day(30), .rateItems = {item}, .totalSale = item.sale};
    return document(ReportType::gstrRateReport, r);
}

reports::ReportDocument daily()
{
    reports::ReportDocument d;
    d.type = ReportType::dailySalesSummary;
    d.source = report_pdf::PosDaySummary{{{QStringLiteral("date"), day(9)},
                                          {QStringLiteral("totalBills"), qint64(3)},
                                          {QStringLiteral("totalItemsSold"), 7.0},
                                          {QStringLiteral("grossSales"), 150000.0},
                                          {QStringLiteral("discounts"), 0.0},
                                          {QStringLiteral("netSales"), 150000.0},
                                          {QStringLiteral("taxAmount"), 0.0},
                                          {QStringLiteral("returns"), 0.0},
                                          {QStringLiteral("finalSalesTotal"), 150000.0},
                                          {QStringLiteral("openingCash"), 0.0},
                                          {QStringLiteral("closingCash"), 150000.0}},
                                         QDate(2026, 4, 9)};
    return d;
}

reports::ReportDocument payments()
{
    reports::ReportDocument d;
    d.type = ReportType::paymentModeReport;
    d.source = report_pdf::PosDayRows{{{{QStringLiteral("date"), day(9)},
                                        {QStringLiteral("paymentMode"), QStringLiteral("UPI")},
                                        {QStringLiteral("accountName"), QStringLiteral("HDFC")},
                                        {QStringLiteral("totalCollected"), 250000.0},
                                        {QStringLiteral("refundAmount"), 0.0}}},
                                      QDate(2026, 4, 9)};
    return d;
}

} // namespace

TEST_F(TaxPosFiles, EveryDesignReadsBackFromItsFile)
{
    struct Case {
        const char* name;
        reports::ReportDocument document;
        bool landscape;
        QStringList texts;
    };
    const std::vector<Case> cases = {
        {"sale-return", saleReturns(), false, {"Sale Return Report", "Patel Stores", "SR/1", "₹1,31,250.00", "Total Returns"}},
        {"product-pl", profitAndLoss(), true, {"Product-wise P&L Report", "Sugar 50kg", "-₹10,000.00", "Net Loss", "₹2,50,000.00"}},
        {"gst-rate", gstRates(), true, {"GST Rate Report", "Duration: From 01/04/2026 to 30/04/2026", "₹ 100000.00", "₹ 18000.00", "Total Tax"}},
        {"expense-category", document(ReportType::expenseCategoryReport, std::vector<ExpanseCategoryReportRow>{{QStringLiteral("Rent"), 150000}}),
         false, {"Expense Category Report", "Rent", "₹1,50,000.00", "Total Categories"}},
        {"daily-sales", daily(), false, {"POS Daily Sales Report", "Date: 09/04/2026", "₹1,50,000.00", "Final Total"}},
        {"payment-mode", payments(), false, {"Payment Mode Report", "HDFC", "₹2,50,000.00", "Net Amount"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = renderedFile(c.document, folders.temp(), QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        const QString info = pdfInfo(file);
        EXPECT_TRUE(info.contains(QRegularExpression(c.landscape ? QStringLiteral("Page size:\\s+842 x 595 pts") : QStringLiteral("Page size:\\s+595 x 842 pts"))))
            << info.toStdString();
        const QString text = pdfText(file);
        for (const QString& t : c.texts)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << " not in\n" << text.toStdString();
        expectFontsEmbedded(file);
    }
}
