#include "reports/gst/gst_fixture.h"
#include "composition/money_holders.h"

#include "cubit/payment/payment_cubit.h"
#include "db/document_line_sums.h"
#include "db/gst_report_sums.h"
#include "db/stock_movement_totals.h"
#include "repositories/purchase_additional_charge_repository.h"
#include "repositories/purchase_item_repository.h"
#include "repositories/reports/invoice_report_repository.h"
#include "repositories/reports/purchase_bill_report_repository.h"
#include "repositories/reports/purchase_report_repository.h"
#include "repositories/reports/sale_report_repository.h"
#include "support/report_payments.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

// The bill reports' month sums (per company, side, kind, month and party) against the documents
// and line sums they add up, after every kind of write; and the invoice, purchase-bill, item-wise
// sales and purchase reports' totals read from them against the same totals read bill by bill
// and against the rows the reports list.
namespace {

qint64 centsOf(double v)
{
    return std::llround(v * 100);
}

// side, company, kind, month, party
using BillKey = std::tuple<int, QString, qint64, qint64, QString>;
// documents, the stored totals in ten-thousandths, then document_line_sums' columns.
using BillSums = std::map<BillKey, std::vector<qint64>>;

class BillSumsTest : public GstReportTest {
protected:
    int offset()
    {
        return int(database->customSelect(QStringLiteral("SELECT bucket_offset FROM gst_sum_meta")).front().readInt(QStringLiteral("bucket_offset")));
    }

    std::vector<qint64> figuresOf(const db::ResultRow& r, qint64 documents)
    {
        std::vector<qint64> v{documents, std::llround(r.readReal(QStringLiteral("total_amount")) * 10000)};
        for (const QString& c : document_line_sums::columnNames())
            v.push_back(r.readInt(c));
        return v;
    }

    // Every group worked out again from the live, dated bills and returns and their line sums.
    BillSums fromDocuments()
    {
        BillSums out;
        const int months = offset();
        QStringList sums;
        for (const QString& c : document_line_sums::columnNames())
            sums << QStringLiteral("COALESCE(ls.%1, 0) AS %1").arg(c);
        for (const auto& [side, documents, party] : {std::tuple{1, "sales", "customer_id"}, std::tuple{2, "purchases", "vendor_id"}}) {
            for (const auto& d : database->customSelect(
                     QStringLiteral("SELECT s.company_id, s.type, s.order_date, COALESCE(s.%1, '') AS party, COALESCE(s.total_amount, 0) AS total_amount, "
                                    "%2 FROM %3 s LEFT JOIN document_line_sums ls ON ls.document_id = s.id "
                                    "WHERE s.deleted_at IS NULL AND s.type IN (2, 3) AND s.order_date IS NOT NULL")
                         .arg(QLatin1String(party), sums.join(QStringLiteral(", ")), QLatin1String(documents)))) {
                const BillKey key{side, d.readText(QStringLiteral("company_id")), d.readInt(QStringLiteral("type")),
                              stock_totals::bucketStart(d.readInt(QStringLiteral("order_date")), months), d.readText(QStringLiteral("party"))};
                const std::vector<qint64> v = figuresOf(d, 1);
                std::vector<qint64>& into = out[key];
                into.resize(v.size(), 0);
                for (std::size_t i = 0; i < v.size(); ++i)
                    into[i] += v[i];
            }
        }
        return out;
    }

    BillSums stored()
    {
        BillSums out;
        for (const auto& r : database->customSelect(QStringLiteral("SELECT * FROM gst_sum_bill_months")))
            out[BillKey{int(r.readInt(QStringLiteral("side"))), r.readText(QStringLiteral("company_id")), r.readInt(QStringLiteral("kind")),
                    r.readInt(QStringLiteral("month_start")), r.readText(QStringLiteral("party_id"))}] = figuresOf(r, r.readInt(QStringLiteral("documents")));
        return out;
    }

    // The four reports' totals over a period from the sums equal those read bill by bill (the
    // same bills through a period open at its end), and every period's totals equal its rows.
    void expectReportsMatch(const std::string& step)
    {
        SCOPED_TRACE(step);
        InvoiceReportRepository invoices(database);
        PurchaseBillReportRepository purchaseBills(database);
        SaleReportRepository saleLines(database);
        PurchaseReportRepository purchaseLines(database);
        const auto all = reports::PageRequest::all();
        const reports::ReportPeriod open{at(1, 1, 0, 0), std::nullopt};
        const reports::ReportPeriod closed{at(1, 1, 0, 0), QDateTime(QDate(2030, 12, 31), QTime(23, 59, 59))};
        {
            const auto byBill = invoices.getInvoiceReportPage(kCompany, open, all);
            const auto summed = invoices.getInvoiceReportPage(kCompany, closed, all);
            EXPECT_EQ(summed.totalCount, byBill.totalCount);
            EXPECT_EQ(summed.totals, byBill.totals);
            const auto bills = purchaseBills.getPurchaseBillReportPage(kCompany, open, all);
            const auto billSums = purchaseBills.getPurchaseBillReportPage(kCompany, closed, all);
            EXPECT_EQ(billSums.totalCount, bills.totalCount);
            EXPECT_EQ(billSums.totals, bills.totals);
            const auto lines = saleLines.getSalesReportPage(kCompany, open, std::nullopt, all);
            const auto lineSums = saleLines.getSalesReportPage(kCompany, closed, std::nullopt, all);
            EXPECT_EQ(lineSums.totalCount, lines.totalCount);
            EXPECT_EQ(lineSums.totals, lines.totals);
            const auto bought = purchaseLines.getPurchasesReportPage(kCompany, open, std::nullopt, all);
            const auto boughtSums = purchaseLines.getPurchasesReportPage(kCompany, closed, std::nullopt, all);
            EXPECT_EQ(boughtSums.totalCount, bought.totalCount);
            EXPECT_EQ(boughtSums.totals, bought.totals);
        }
        const std::vector<reports::ReportPeriod> periods{
            closed,
            {at(4, 1, 0, 0), at(6, 30, 23, 59).addSecs(59)},
            {at(4, 10, 0, 0), at(6, 20, 0, 0)},
            {at(5, 1, 0, 0), at(5, 31, 23, 59).addSecs(59)},
            {at(4, 2, 10, 0), at(4, 2, 10, 0)},
            {at(4, 3, 0, 0), at(4, 19, 0, 0)},
        };
        // A bill's or a line's figures (those of a row, or of the totals) in paise, the quantity in
        // thousandths.
        const auto billFigures = [](const auto& b) {
            return std::vector<qint64>{std::llround(b.quantity * 1000), centsOf(b.subtotal), centsOf(b.cgst), centsOf(b.sgst), centsOf(b.igst),
                                       centsOf(b.cess), centsOf(b.additionalCharges), centsOf(b.chargesCgst), centsOf(b.chargesSgst),
                                       centsOf(b.chargesIgst), centsOf(b.taxableValue), centsOf(b.totalTax), centsOf(b.totalValue), centsOf(b.roundOff),
                                       centsOf(b.grandTotal)};
        };
        const auto lineFigures = [](const auto& l) {
            return std::vector<qint64>{std::llround(l.quantity * 1000), centsOf(l.discount), centsOf(l.taxableAmount), centsOf(l.cgst), centsOf(l.sgst),
                                       centsOf(l.igst), centsOf(l.cess), centsOf(l.totalAmount)};
        };
        // The page lists every row it counts, and each figure of its totals is that figure of its
        // rows added up.
        const auto expectTotalsAddUp = [](const auto& page, const auto& figures) {
            EXPECT_EQ(page.totalCount, qint64(page.rows.size()));
            std::vector<qint64> sums = figures(page.totals);
            std::fill(sums.begin(), sums.end(), 0);
            for (const auto& r : page.rows) {
                const std::vector<qint64> f = figures(r);
                for (std::size_t i = 0; i < sums.size(); ++i)
                    sums[i] += f[i];
            }
            EXPECT_EQ(figures(page.totals), sums);
        };
        const auto billRows = [&](const auto& page) {
            SCOPED_TRACE("bill report");
            expectTotalsAddUp(page, billFigures);
        };
        const auto lineRows = [&](const auto& page) {
            SCOPED_TRACE("item-wise report");
            expectTotalsAddUp(page, lineFigures);
        };
        for (const reports::ReportPeriod& p : periods) {
            SCOPED_TRACE(p.from->toString(Qt::ISODate).toStdString() + " to " + p.to->toString(Qt::ISODate).toStdString());
            billRows(invoices.getInvoiceReportPage(kCompany, p, all));
            billRows(purchaseBills.getPurchaseBillReportPage(kCompany, p, all));
            lineRows(saleLines.getSalesReportPage(kCompany, p, std::nullopt, all));
            lineRows(purchaseLines.getPurchasesReportPage(kCompany, p, std::nullopt, all));
            // A payment mode is not kept in the sums: those bills are read one by one.
            lineRows(saleLines.getSalesReportPage(kCompany, p, 1, all));
        }
    }

    void expectSumsMatch(const std::string& step)
    {
        SCOPED_TRACE(step);
        EXPECT_EQ(stored(), fromDocuments());
        expectReportsMatch(step);
    }

    QString billTransaction(const QString& bill)
    {
        const auto rows = database->customSelect(QStringLiteral("SELECT id FROM transactions WHERE sale_id = ? AND deleted_at IS NULL"), {db::toSql(bill)});
        return rows.empty() ? QString() : rows.front().readText(QStringLiteral("id"));
    }
};

// Saves, edits, deletes and returns of bills and purchases, a payment linked to a bill and
// removed, a line whose split cannot be read, a bill moved to another month or party, a moved
// billing address: after each step every bill month sum equals the documents it adds up, the
// reports' totals from the sums equal those read bill by bill and the rows they list, and the
// sums made again from the documents are the same.
TEST_F(BillSumsTest, EveryBillSumEqualsTheDocumentsItSumsAfterEachWrite)
{
    SumsShop shop;
    QString payment;
    auto payments = std::shared_ptr<PaymentCubit>(makePaymentCubit(getIt()));
    const std::vector<SumsStep> steps = afterFirstWrites(shop, {
        {"a payment linked to a bill",
         [&] {
             PaymentForm in = report_payments::paymentForm(1, QStringLiteral("cust-1"), at(4, 3), 300, QStringLiteral("acc-cash"), QStringLiteral("7"));
             in.links = report_payments::billLink(billTransaction(shop.bill1), 300.0);
             waitForTask(payments->createPayment(in));
             ASSERT_TRUE(std::holds_alternative<PaymentSuccess>(payments->state()));
             const auto rows = database->customSelect(QStringLiteral("SELECT id FROM transactions WHERE amount = 300 AND deleted_at IS NULL"));
             ASSERT_EQ(rows.size(), 1u);
             payment = rows.front().readText(QStringLiteral("id"));
         }},
        {"the payment removed", [&] { waitForTask(payments->deletePayment(payment)); }},
        {"a purchase return", [&] { savePurchaseReturn(); }},
        {"a purchase deleted", [&] { deletePurchase(shop.purchase2); }},
        {"a line dropped by an edit", [&] { editSaleKeeping(shop.bill1, {QStringLiteral("rice"), QStringLiteral("tea")}); }},
        {"a partial return of a bill", [&] { returnPartOf(shop.bill2); }},
        {"a split that cannot be read, written straight", [&] { spoilRiceSplit(shop.bill3); }},
        {"a bill moved to another month and party",
         [&] {
             database->customStatement(QStringLiteral("UPDATE sales SET order_date = ?, customer_id = 'cust-2' WHERE id = ?"),
                                       {db::toSql(at(6, 10)), db::toSql(shop.bill3)});
         }},
        {"a bill's total changed straight",
         [&] { database->customStatement(QStringLiteral("UPDATE sales SET total_amount = total_amount + 0.25 WHERE id = ?"), {db::toSql(shop.bill1)}); }},
        {"a charge deleted straight",
         [&] { database->customStatement(QStringLiteral("DELETE FROM additional_charges WHERE sale_id = ? AND name = 'Freight'"), {db::toSql(shop.bill1)}); }},
        {"the receiver's billing state moved",
         [&] { database->customStatement(QStringLiteral("UPDATE party_addresses SET state_id = ? WHERE party_id = 'cust-1'"), {db::toSql(kMaharashtra)}); }},
        {"a bill deleted", [&] { waitForTask(sales().deleteSaleOrder(shop.bill2)); }},
        {"a bill removed from the file", [&] { database->customStatement(QStringLiteral("DELETE FROM sales WHERE id = ?"), {db::toSql(shop.bill3)}); }},
    });
    for (const SumsStep& step : steps) {
        step.run();
        expectSumsMatch(step.name);
        const BillSums before = stored();
        EXPECT_FALSE(before.empty());
        gst_report_sums::rebuild(*database);
        EXPECT_EQ(stored(), before) << step.name << ": made again from the documents";
    }
    payments->close();
}

// A write rolled back leaves the bill sums as they were; a file whose sums are of an older layout
// (made before the bill sums were kept) has them made again on opening, and the reports' totals
// read from them are those of the bills.
TEST_F(BillSumsTest, SumsFollowOnlyCommittedWritesAndAreMadeOnOpening)
{
    saveSale({2, QStringLiteral("1"), at(4, 2), QStringLiteral("cust-1"), 2,
              {{QStringLiteral("rice"), 2, 100, 0, QStringLiteral("g-gst5")}, {QStringLiteral("oil"), 1, 250, 0, QStringLiteral("g-igst18")}},
              {charge(QStringLiteral("Freight"), 100, 18)}});
    savePurchase({2, QStringLiteral("P1"), at(5, 5), 2, {{QStringLiteral("oil"), 10, 200, 0, QStringLiteral("g-igst18")}}});
    const BillSums before = stored();
    ASSERT_EQ(before.size(), 2u);
    EXPECT_THROW(database->transaction([&] {
        database->customStatement(QStringLiteral("UPDATE sale_items SET taxable_amount = taxable_amount + 1"));
        database->customStatement(QStringLiteral("UPDATE sales SET total_amount = total_amount + 1"));
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(stored(), before);
    database->customStatement(QStringLiteral("DROP TABLE gst_sum_bill_months"));
    database->customStatement(QStringLiteral("UPDATE gst_sum_meta SET layout = 'older'"));
    {
        AppDatabase reopened;
        EXPECT_EQ(reopened.customSelect(QStringLiteral("SELECT * FROM gst_sum_bill_months")).size(), 2u);
    }
    EXPECT_EQ(stored(), before);
    expectSumsMatch("made again");
}

} // namespace
