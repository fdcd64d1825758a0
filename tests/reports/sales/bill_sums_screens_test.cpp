// The invoice, item-wise sales, purchase-bill and item-wise purchase screens offscreen: the pinned
// totals row of a period that starts and ends within a month (read from the month sums and the
// documents of its part-months) is the row the same bills give when read one by one.

#include "report_screens/report_screens_fixture.h"

#include "cubit/reports/sales_report_documents.h"
#include "repositories/reports/invoice_report_repository.h"
#include "repositories/reports/purchase_bill_report_repository.h"
#include "repositories/reports/purchase_report_repository.h"
#include "repositories/reports/sale_report_repository.h"
#include "screens/reports/report_table_model.h"

namespace {

using report_screens::ShownReport;

class BillSumsScreens : public ReportScreenTest {
protected:
    static QDateTime may(int day, int hour = 10) { return QDateTime(QDate(2026, 5, day), QTime(hour, 0)); }
    // A charge of its own (each charge row is the document's).
    static AdditionalChargeModel ownCharge(const QString& name, double amount, double rate)
    {
        AdditionalChargeModel c = charge(name, amount, rate);
        c.id = db::newUuidV4();
        c.taxAmount = c.isTaxable ? amount * rate / 100 : 0;
        return c;
    }

    // The cells of the totals row the declaration's columns show for `document`.
    static QStringList totalsOf(ReportType type, const reports::ReportDocument& document)
    {
        ReportTableModel model;
        model.setTable(document.tables.front(), report_screens::declarationFor(type).columns, true);
        QStringList out;
        for (int c = 0; c < model.columnCount(); ++c)
            out << model.index(0, c).data().toString();
        return out;
    }
};

TEST_F(BillSumsScreens, EachBillReportScreenShowsTheTotalsOfItsBillsReadOneByOne)
{
    // Bills within the state and to another state, a line whose split cannot be read, charges, a
    // bill before the period; purchases the same. Nothing is dated after the period's end.
    const auto sale = [&](const QString& number, const QDateTime& when, const QString& customer, bool inter, std::optional<QString> split = {}) {
        std::vector<SaleItemModel> lines{taxed(saleLine(QStringLiteral("item-a"), 2, 100), 200, 36, 18, inter, split),
                                         taxed(saleLine(QStringLiteral("item-a"), 1, 33.33), 33.33, 1.67, 5, inter)};
        saveSale(2, number, when, customer, 271, lines, {ownCharge(QStringLiteral("Freight"), 50, 18)});
    };
    sale(QStringLiteral("1"), april(3), QStringLiteral("cust-1"), false);
    sale(QStringLiteral("2"), april(12), QStringLiteral("cust-1"), false);
    sale(QStringLiteral("3"), april(28), QStringLiteral("cust-2"), true, QStringLiteral("not json"));
    sale(QStringLiteral("4"), may(2), QStringLiteral("cust-2"), true);
    sale(QStringLiteral("5"), may(15), QStringLiteral("cust-1"), false, QStringLiteral("not json"));
    for (const auto& [number, when] : {std::pair{"P1", april(4)}, std::pair{"P2", april(20)}, std::pair{"P3", may(9)}})
        savePurchase(QString::fromLatin1(number), when, 590, {taxed(purchaseLine(QStringLiteral("item-a"), 5, 100), 500, 90, 18, false)},
                     {ownCharge(QStringLiteral("Cartage"), 0.5, 5)});

    const reports::PageRequest all = reports::PageRequest::all();
    struct Case {
        ReportType type;
        // The count and the totals row of the bills from `from` on, read bill by bill.
        std::function<std::pair<qint64, reports::ReportDocument>(const reports::ReportPeriod&)> byBill;
    };
    const std::vector<Case> cases{
        {ReportType::invoiceReport,
         [&](const reports::ReportPeriod& p) {
             const auto page = InvoiceReportRepository(database).getInvoiceReportPage(kCompany, p, all);
             return std::pair{page.totalCount, sales_report_documents::invoiceReport(page.rows, page.totals, p)};
         }},
        {ReportType::salesReport,
         [&](const reports::ReportPeriod& p) {
             const auto page = SaleReportRepository(database).getSalesReportPage(kCompany, p, std::nullopt, all);
             return std::pair{page.totalCount, sales_report_documents::saleReport(page.rows, page.totals, p, std::nullopt)};
         }},
        {ReportType::purchaseBillReport,
         [&](const reports::ReportPeriod& p) {
             const auto page = PurchaseBillReportRepository(database).getPurchaseBillReportPage(kCompany, p, all);
             return std::pair{page.totalCount, sales_report_documents::purchaseBillReport(page.rows, page.totals, p)};
         }},
        {ReportType::purchaseReport,
         [&](const reports::ReportPeriod& p) {
             const auto page = PurchaseReportRepository(database).getPurchasesReportPage(kCompany, p, std::nullopt, all);
             return std::pair{page.totalCount, sales_report_documents::purchaseReport(page.rows, page.totals, p, std::nullopt)};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        ReportFrame frame(report_screens::declarationFor(c.type));
        frame.resize(1366, 700);
        frame.show();
        ASSERT_TRUE(settledWithin(frame, 5000));
        frame.chooseFrom(april(10, 0));
        frame.chooseTo(may(20, 0));
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame.source()->shown().status == ShownReport::Status::loaded && frame.filter().to; }, 5000));
        ASSERT_TRUE(settledWithin(frame, 5000));
        ASSERT_EQ(frame.source()->shown().status, ShownReport::Status::loaded) << frame.source()->shown().message.toStdString();
        ASSERT_TRUE(frame.filter().from && frame.filter().to);
        EXPECT_EQ(*frame.filter().from, april(10, 0));

        const auto [count, document] = c.byBill(reports::ReportPeriod{frame.filter().from, std::nullopt});
        EXPECT_GT(count, 0);
        EXPECT_EQ(frame.source()->shown().totalCount, count);
        EXPECT_EQ(totalsRow(frame), totalsOf(c.type, document));
    }
}

} // namespace
