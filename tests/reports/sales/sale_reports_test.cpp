// The item-wise sales and invoice reports of April, on bills written by the sale state holder:
// figures worked by hand to the paisa, counts and totals against SQL written here, the payment
// mode from the live payment lines, and removed lines, payments and bills left out.

#include "sales_report_fixture.h"

#include "cubit/reports/invoice_report_cubit.h"
#include "cubit/reports/sale_report_cubit.h"
#include "db/document_line_sums.h"
#include "repositories/reports/invoice_report_repository.h"
#include "repositories/reports/sale_report_repository.h"
#include "report_command.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/generic_report_file_writer.h"

#include <QDir>
#include <QFile>

namespace {

class SaleReports : public SalesReportTest {
protected:
    // INV 1 (cust-1, Gujarat like the company): 2 x 500 less 100 discount at 18 % (81 + 81), three
    // at 100 with tax inside (254.24 + 22.88 + 22.88), a line later removed, freight 100 at 18 %,
    // packing 50.40 untaxed; 1530.40 rounded off to 1530; paid first in cash, then (edited) by bank.
    // INV 2 (cust-2, Maharashtra): 1000 at 18 % IGST, a line of 200 with 36 tax whose stored split
    // cannot be read, freight 100 at 18 %; 1534, paid 500 by bank and 100 in cash.
    // Left out: a deleted bill, a sale order, a return, a bill of May.
    void writeApril()
    {
        SaleItemModel l1 = taxed(saleLine(QStringLiteral("item-a"), 2, 500, QStringLiteral("u-box"), QStringLiteral("l-1")), 900, 162, 18, false);
        l1.subTotal = 1000;
        l1.totalDiscount = 100;
        const SaleItemModel l2 = taxed(saleLine(QStringLiteral("item-b"), 3, 100, QStringLiteral("u-box"), QStringLiteral("l-2")), 254.24, 45.76, 18, false);
        const SaleItemModel l3 = taxed(saleLine(QStringLiteral("item-a"), 1, 1000, QStringLiteral("u-box"), QStringLiteral("l-3")), 1000, 180, 18, false);
        AdditionalChargeModel freight = charge(QStringLiteral("Freight"), 100, 18);
        freight.id = QStringLiteral("ch-1");
        AdditionalChargeModel packing = charge(QStringLiteral("Packing"), 50.40, 0);
        packing.id = QStringLiteral("ch-2");
        inv1 = saveSale(2, QStringLiteral("1"), april(10), QStringLiteral("cust-1"), 2710, {l1, l2, l3}, {freight, packing},
                        {pay(1, 1000, QStringLiteral("acc-cash"))});
        SaleModel edited = *repo<SaleRepository>()->getById(inv1);
        edited.totalAmount = edited.totalAmountWithTax = 1530;
        edited.advanceAmount = 1000;
        edited.balanceAmount = 530;
        waitForTask(sales().updateSale(edited, {l1, l2}, {pay(3, 1000, QStringLiteral("acc-bank"))}, Json::array(), {freight, packing}));
        ASSERT_EQ(failureOf(sales()), QString());

        const SaleItemModel m1 = taxed(saleLine(QStringLiteral("item-a"), 1, 1000), 1000, 180, 18, true);
        const SaleItemModel m2 = taxed(saleLine(QStringLiteral("item-b"), 1, 200), 200, 36, 18, true, QStringLiteral("not a split"));
        inv2 = saveSale(2, QStringLiteral("2"), april(12, 18), QStringLiteral("cust-2"), 1534, {m1, m2},
                        {charge(QStringLiteral("Freight"), 100, 18)},
                        {pay(3, 500, QStringLiteral("acc-bank")), pay(1, 100, QStringLiteral("acc-cash"))});

        const QString gone = saveSale(2, QStringLiteral("3"), april(14), QStringLiteral("cust-1"), 118,
                                      {taxed(saleLine(QStringLiteral("item-a"), 1, 100), 100, 18, 18, false)});
        waitForTask(sales().deleteSaleOrder(gone));
        saveSale(1, QStringLiteral("O-1"), april(15), QStringLiteral("cust-1"), 118, {taxed(saleLine(QStringLiteral("item-a"), 1, 100), 100, 18, 18, false)});
        saveSale(3, QStringLiteral("R-1"), april(16), QStringLiteral("cust-1"), 118, {taxed(saleLine(QStringLiteral("item-b"), 1, 100), 100, 18, 18, false)},
                 {}, {}, inv1);
        saveSale(2, QStringLiteral("4"), QDateTime(QDate(2026, 5, 1), QTime(0, 0)), QStringLiteral("cust-1"), 118,
                 {taxed(saleLine(QStringLiteral("item-a"), 1, 100), 100, 18, 18, false)});
    }

    // The April bills' figures by independent SQL: live lines of live bills.
    double aprilSum(const QString& expression)
    {
        const auto p = aprilPeriod();
        return scalar(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM sales s JOIN sale_items l ON l.sale_id = s.id "
                                     "WHERE s.company_id = ? AND s.type = 2 AND s.deleted_at IS NULL AND l.deleted_at IS NULL "
                                     "AND s.order_date BETWEEN ? AND ?")
                          .arg(expression),
                      {db::toSql(kCompany), db::toSql(*p.from), db::toSql(*p.to)});
    }

    QString inv1;
    QString inv2;
};

TEST_F(SaleReports, InvoiceRowsAndTotalsToThePaisa)
{
    writeApril();
    const auto page = repo<InvoiceReportRepository>()->getInvoiceReportPage(kCompany, aprilPeriod(), {0, 50});
    ASSERT_EQ(page.rows.size(), 2u);
    EXPECT_EQ(page.totalCount, 2);

    // Newest first.
    const InvoiceReportRow& b2 = page.rows[0];
    const InvoiceReportRow& b1 = page.rows[1];
    EXPECT_EQ(b2.invoiceNo, QStringLiteral("SB/2"));
    EXPECT_EQ(b1.invoiceNo, QStringLiteral("SB/1"));
    EXPECT_EQ(b1.srNo, 2);

    struct Figures {
        const char* bill;
        const InvoiceReportRow& row;
        double quantity, subtotal, cgst, sgst, igst, charges, chargesCgst, chargesSgst, chargesIgst, discount, taxableValue,
            totalTax, totalValue, roundOff, grandTotal;
    };
    const Figures expected[] = {
        // Intra-state: the removed line is gone; the taxable amounts hold the discount already.
        {"SB/1", b1, 5, 1154.24, 103.88, 103.88, 0, 150.40, 9, 9, 0, 100, 1304.64, 225.76, 1530.40, -0.40, 1530},
        // Inter-state: the unreadable split falls back to IGST, and so does the freight's tax.
        {"SB/2", b2, 2, 1200, 0, 0, 216, 100, 0, 0, 18, 0, 1300, 234, 1534, 0, 1534},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.bill);
        EXPECT_DOUBLE_EQ(e.row.quantity, e.quantity);
        EXPECT_DOUBLE_EQ(e.row.subtotal, e.subtotal);
        EXPECT_DOUBLE_EQ(e.row.cgst, e.cgst);
        EXPECT_DOUBLE_EQ(e.row.sgst, e.sgst);
        EXPECT_DOUBLE_EQ(e.row.igst, e.igst);
        EXPECT_DOUBLE_EQ(e.row.additionalCharges, e.charges);
        EXPECT_DOUBLE_EQ(e.row.chargesCgst, e.chargesCgst);
        EXPECT_DOUBLE_EQ(e.row.chargesSgst, e.chargesSgst);
        EXPECT_DOUBLE_EQ(e.row.chargesIgst, e.chargesIgst);
        EXPECT_DOUBLE_EQ(e.row.discount, e.discount);
        EXPECT_DOUBLE_EQ(e.row.taxableValue, e.taxableValue);
        EXPECT_DOUBLE_EQ(e.row.totalTax, e.totalTax);
        EXPECT_DOUBLE_EQ(e.row.totalValue, e.totalValue);
        EXPECT_DOUBLE_EQ(e.row.roundOff, e.roundOff);
        EXPECT_DOUBLE_EQ(e.row.grandTotal, e.grandTotal);
    }

    const InvoiceReportTotals& t = page.totals;
    EXPECT_DOUBLE_EQ(t.taxableValue, 2604.64);
    EXPECT_DOUBLE_EQ(t.totalTax, 459.76);
    EXPECT_DOUBLE_EQ(t.roundOff, -0.40);
    EXPECT_DOUBLE_EQ(t.grandTotal, 3064);
    // Against SQL over the same bills: lines, charges, stored totals, and the tax as the sum of the
    // stored split components (the unreadable line counts its own tax).
    EXPECT_NEAR(t.subtotal, aprilSum(QStringLiteral("l.taxable_amount")), 0.005);
    EXPECT_NEAR(t.quantity, aprilSum(QStringLiteral("l.quantity")), 1e-9);
    const double storedSplit = aprilSum(QStringLiteral(
        "CASE WHEN json_valid(l.tax_rate) THEN COALESCE(json_extract(l.tax_rate, '$.cgst.amount'), 0) + "
        "COALESCE(json_extract(l.tax_rate, '$.sgst.amount'), 0) + COALESCE(json_extract(l.tax_rate, '$.igst.amount'), 0) + "
        "COALESCE(json_extract(l.tax_rate, '$.other.amount'), 0) ELSE l.total_tax END"));
    const double chargeTax = scalar(QStringLiteral("SELECT SUM(c.tax_amount) FROM additional_charges c JOIN sales s ON s.id = c.sale_id "
                                                   "WHERE c.deleted_at IS NULL AND c.is_taxable = 1 AND s.deleted_at IS NULL AND s.type = 2 "
                                                   "AND s.order_date < ?"),
                                    {db::toSql(QDateTime(QDate(2026, 5, 1), QTime(0, 0)))});
    EXPECT_NEAR(t.totalTax, storedSplit + chargeTax, 0.005);
    EXPECT_NEAR(t.grandTotal, scalar(QStringLiteral("SELECT SUM(total_amount) FROM sales WHERE type = 2 AND deleted_at IS NULL AND order_date < ?"),
                                     {db::toSql(QDateTime(QDate(2026, 5, 1), QTime(0, 0)))}),
                0.005);
    EXPECT_NEAR(t.taxableValue + t.totalTax + t.roundOff, t.grandTotal, 1e-9);
}

// The supply follows the party's one billing address that names a state, found per bill: cust-2's
// live addresses are one without a state and then one in Gujarat (its Maharashtra address is
// deleted), so the tax of a line whose split cannot be read is halved, on one row.
TEST_F(SaleReports, TheBillingAddressNamingAStateDecidesTheSupply)
{
    database->customStatement(QStringLiteral("UPDATE party_addresses SET deleted_at = 1 WHERE party_id = 'cust-2'"));
    billingAddress(QStringLiteral("cust-2"), QString());
    billingAddress(QStringLiteral("cust-2"), QStringLiteral("st-gj"));
    storeBareCustomer(QStringLiteral("cust-3"));
    saveSale(2, QStringLiteral("7"), april(20), QStringLiteral("cust-2"), 236,
             {taxed(saleLine(QStringLiteral("item-b"), 1, 200), 200, 36, 18, true, QStringLiteral("not a split"))});
    saveSale(2, QStringLiteral("8"), april(21), QStringLiteral("cust-3"), 118,
             {taxed(saleLine(QStringLiteral("item-b"), 1, 100), 100, 18, 18, true, QStringLiteral("not a split"))});

    const auto bills = repo<InvoiceReportRepository>()->getInvoiceReportPage(kCompany, aprilPeriod(), {0, 50});
    ASSERT_EQ(bills.rows.size(), 2u);
    EXPECT_EQ(bills.totalCount, 2);
    // Newest first; cust-3 has no billing address: within the state.
    for (const InvoiceReportRow& r : bills.rows) {
        SCOPED_TRACE(r.invoiceNo.toStdString());
        const double tax = r.invoiceNo == QStringLiteral("SB/7") ? 36 : 18;
        EXPECT_DOUBLE_EQ(r.cgst, tax / 2);
        EXPECT_DOUBLE_EQ(r.sgst, tax / 2);
        EXPECT_DOUBLE_EQ(r.igst, 0);
    }
    const auto lines = repo<SaleReportRepository>()->getSalesReportPage(kCompany, aprilPeriod(), std::nullopt, {0, 50});
    ASSERT_EQ(lines.rows.size(), 2u);
    EXPECT_EQ(lines.totalCount, 2);
    EXPECT_DOUBLE_EQ(lines.rows[0].cgst, 18);
    EXPECT_DOUBLE_EQ(lines.rows[0].igst, 0);
    EXPECT_DOUBLE_EQ(lines.totals.cgst, 27);
    EXPECT_DOUBLE_EQ(lines.totals.sgst, 27);
    EXPECT_DOUBLE_EQ(lines.totals.igst, 0);

    // The Maharashtra address comes back: it is the first live one naming a state.
    database->customStatement(QStringLiteral("UPDATE party_addresses SET deleted_at = NULL WHERE party_id = 'cust-2' AND state_id = 'st-mh'"));
    const auto away = repo<SaleReportRepository>()->getSalesReportPage(kCompany, aprilPeriod(), std::nullopt, {0, 50});
    ASSERT_EQ(away.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(away.rows[0].igst, 36);
    EXPECT_DOUBLE_EQ(away.rows[0].cgst, 0);
    EXPECT_DOUBLE_EQ(away.totals.igst, 36);
    EXPECT_DOUBLE_EQ(away.totals.cgst, 9);
}

TEST_F(SaleReports, ItemWiseLinesWithTheirPaymentModes)
{
    writeApril();
    const auto page = repo<SaleReportRepository>()->getSalesReportPage(kCompany, aprilPeriod(), std::nullopt, {0, 50});
    ASSERT_EQ(page.rows.size(), 4u);
    EXPECT_EQ(page.totalCount, 4);
    struct Line {
        const char* number;
        double taxable, cgst, sgst, igst, total;
        const char* mode;
    };
    // Oldest first; INV 1 now paid by bank (its cash line was replaced), INV 2 by its first line.
    const Line expected[] = {
        {"SB/1", 900, 81, 81, 0, 1062, "Bank"},
        {"SB/1", 254.24, 22.88, 22.88, 0, 300, "Bank"},
        {"SB/2", 1000, 0, 0, 180, 1180, "Bank"},
        {"SB/2", 200, 0, 0, 36, 236, "Bank"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const SaleReportRow& r = page.rows[i];
        EXPECT_EQ(r.srNo, qint64(i + 1));
        EXPECT_EQ(r.invoiceNo, QString::fromLatin1(expected[i].number));
        EXPECT_DOUBLE_EQ(r.taxableAmount, expected[i].taxable);
        EXPECT_DOUBLE_EQ(r.cgst, expected[i].cgst);
        EXPECT_DOUBLE_EQ(r.sgst, expected[i].sgst);
        EXPECT_DOUBLE_EQ(r.igst, expected[i].igst);
        EXPECT_DOUBLE_EQ(r.totalAmount, expected[i].total);
        EXPECT_EQ(r.paymentMode, QString::fromLatin1(expected[i].mode));
    }
    EXPECT_EQ(page.rows[0].discount, 100);
    EXPECT_EQ(page.rows[0].partyName, QStringLiteral("cust-1"));
    EXPECT_EQ(page.rows[0].itemName, QStringLiteral("item-a"));
    EXPECT_NEAR(page.totals.taxableAmount, aprilSum(QStringLiteral("l.taxable_amount")), 0.005);
    EXPECT_NEAR(page.totals.totalAmount, aprilSum(QStringLiteral("l.total_amount")), 0.005);
    EXPECT_DOUBLE_EQ(page.totals.cgst, 103.88);
    EXPECT_DOUBLE_EQ(page.totals.igst, 216);

    // A payment filter keeps the bills with a live payment line of that type and shows that type.
    struct Filter {
        qint64 type;
        std::vector<const char*> numbers;
        const char* shown;
    };
    const Filter filters[] = {
        {1, {"SB/2", "SB/2"}, "Cash"},                 // INV 1's cash line was replaced: it no longer counts
        {3, {"SB/1", "SB/1", "SB/2", "SB/2"}, "Bank"},
        {2, {}, ""},
    };
    for (const auto& f : filters) {
        SCOPED_TRACE(f.type);
        const auto filtered = repo<SaleReportRepository>()->getSalesReportPage(kCompany, aprilPeriod(), f.type, {0, 50});
        ASSERT_EQ(filtered.rows.size(), f.numbers.size());
        EXPECT_EQ(filtered.totalCount, qint64(f.numbers.size()));
        for (std::size_t i = 0; i < f.numbers.size(); ++i) {
            EXPECT_EQ(filtered.rows[i].invoiceNo, QString::fromLatin1(f.numbers[i]));
            EXPECT_EQ(filtered.rows[i].paymentMode, QString::fromLatin1(f.shown));
        }
    }
}

// 120 lines over three bills: a page holds 50, the count and totals cover all 120, serial numbers
// run on, and the export gets every line of the filter with the period it was loaded with.
TEST_F(SaleReports, PagesCountTotalsAndTheExportOfEveryLine)
{
    for (int bill = 0; bill < 3; ++bill) {
        std::vector<SaleItemModel> lines;
        for (int i = 0; i < 40; ++i)
            lines.push_back(taxed(saleLine(QStringLiteral("item-b"), 1, 10 + bill), 10 + bill, 0, 0, false));
        saveSale(2, QStringLiteral("P-%1").arg(bill), april(3 + bill), QStringLiteral("cust-1"), 40 * (10 + bill), lines);
    }
    auto cubit = holder<SaleReportCubit>();
    const auto period = aprilPeriod();
    waitForTask(cubit->fetchSaleReports(period.from, std::nullopt, period.to));
    auto* loaded = std::get_if<SaleReportLoaded>(&cubit->state());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->rows.size(), 50u);
    EXPECT_EQ(loaded->totalCount, 120);
    EXPECT_DOUBLE_EQ(loaded->totals.taxableAmount, 40 * 10 + 40 * 11 + 40 * 12);
    EXPECT_DOUBLE_EQ(loaded->totals.quantity, 120);
    const SaleReportTotals firstTotals = loaded->totals;

    waitForTask(cubit->loadPage(2));
    loaded = std::get_if<SaleReportLoaded>(&cubit->state());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->page, 2);
    ASSERT_EQ(loaded->rows.size(), 20u);
    EXPECT_EQ(loaded->rows.front().srNo, 101);
    EXPECT_EQ(loaded->rows.back().srNo, 120);
    EXPECT_EQ(loaded->rows.front().invoiceNo, QStringLiteral("SB/P-2"));
    EXPECT_EQ(loaded->totalCount, 120);
    EXPECT_EQ(loaded->totals, firstTotals);

    const auto writer = keepWrittenFiles();
    waitForTask(cubit->generatePdf({.isCsv = true}));
    ASSERT_EQ(writer->documents.size(), 1u);
    const reports::ReportDocument& d = writer->documents.front();
    EXPECT_EQ(d.stem, QStringLiteral("sale_report_"));
    EXPECT_EQ(d.from, period.from);
    EXPECT_EQ(d.to, period.to);
    ASSERT_EQ(d.tables.size(), 1u);
    EXPECT_EQ(d.tables[0].rows.size(), 120u);
    EXPECT_EQ(d.tables[0].totals.size(), d.tables[0].columns.size());
    EXPECT_EQ(writer->formats.front(), reports::ReportFileFormat::csv);
    EXPECT_EQ(toasts.successes, QStringList{QStringLiteral("CSV generated successfully")});

    // Another page reuses the totals of its filter; a new load sums it again, with the bill saved
    // since.
    saveSale(2, QStringLiteral("P-9"), april(9), QStringLiteral("cust-1"), 10, {taxed(saleLine(QStringLiteral("item-b"), 1, 10), 10, 0, 0, false)});
    waitForTask(cubit->fetchSaleReports(period.from, std::nullopt, period.to));
    loaded = std::get_if<SaleReportLoaded>(&cubit->state());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->totalCount, 121);
    EXPECT_DOUBLE_EQ(loaded->totals.taxableAmount, 40 * 10 + 40 * 11 + 40 * 12 + 10);
}

// The sums each document keeps of its live lines follow every save, edit, deletion and return,
// equal the lines' figures read here, and a dropped table is built again with the same figures.
TEST_F(SaleReports, LineSumsFollowEveryWriteAndAreRebuilt)
{
    writeApril();
    savePurchase(QStringLiteral("11"), april(8), 118, {taxed(purchaseLine(QStringLiteral("item-a"), 2, 50), 100, 18, 18, false)});
    const auto before = repo<InvoiceReportRepository>()->getInvoiceReportPage(kCompany, aprilPeriod(), {0, 50});
    const QString fromLines = QStringLiteral(
        "SELECT doc, COUNT(*) AS n, SUM(CAST(ROUND(taxable_amount * 100) AS INTEGER)) AS taxable_p, "
        "SUM(CASE WHEN json_valid(tax_rate) THEN CAST(ROUND(COALESCE(json_extract(tax_rate, '$.cgst.amount'), 0) * 100) AS INTEGER) ELSE 0 END) AS cgst_p, "
        "SUM(CASE WHEN json_valid(tax_rate) THEN 0 ELSE CAST(ROUND(total_tax * 100) AS INTEGER) END) AS fallback_tax_p FROM ("
        "SELECT sale_id AS doc, taxable_amount, tax_rate, total_tax FROM sale_items WHERE deleted_at IS NULL UNION ALL "
        "SELECT purchase_id, taxable_amount, tax_rate, total_tax FROM purchase_items WHERE deleted_at IS NULL) GROUP BY doc ORDER BY doc");
    const QString kept = QStringLiteral("SELECT document_id AS doc, lines AS n, taxable_p, cgst_p, fallback_tax_p FROM document_line_sums "
                                        "WHERE lines <> 0 ORDER BY document_id");
    auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto expected = rows(fromLines);
        const auto actual = rows(kept);
        ASSERT_EQ(actual.size(), expected.size());
        ASSERT_EQ(actual.size(), 6u); // two bills, the order, the return, May's bill, the purchase (the deleted bill has no live line)
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(actual[i].values(), expected[i].values()) << i;
        const auto charges = rows(QStringLiteral(
            "SELECT COALESCE(sale_id, purchase_id) AS doc, SUM(CAST(ROUND(amount * 100) AS INTEGER)) AS p, "
            "SUM(CASE WHEN is_taxable THEN CAST(ROUND(tax_amount * 100) AS INTEGER) ELSE 0 END) AS t FROM additional_charges "
            "WHERE deleted_at IS NULL GROUP BY 1 ORDER BY 1"));
        const auto keptCharges = rows(QStringLiteral("SELECT document_id AS doc, charges_p AS p, charge_tax_p AS t FROM document_line_sums "
                                                     "WHERE charges_p <> 0 OR charge_tax_p <> 0 ORDER BY document_id"));
        ASSERT_EQ(keptCharges.size(), 2u);
        ASSERT_EQ(keptCharges.size(), charges.size());
        for (std::size_t i = 0; i < charges.size(); ++i)
            EXPECT_EQ(keptCharges[i].values(), charges[i].values()) << i;
    };
    same("kept by the triggers");
    database->customStatement(QStringLiteral("DROP TABLE document_line_sums"));
    document_line_sums::ensure(*database);
    same("rebuilt");
    EXPECT_EQ(repo<InvoiceReportRepository>()->getInvoiceReportPage(kCompany, aprilPeriod(), {0, 50}), before);
}

// The driver's report command runs the reports through their state holders: the period asked
// for, every row and the totals; a refusal ends with exit 1 and its text.
TEST_F(SaleReports, TheReportCommandPrintsEveryRowAndTheTotals)
{
    writeApril();
    auto run = [](const QStringList& arguments) { return waitForTask(report_runner::runCommand(arguments, QDate(2026, 5, 5))); };
    const auto invoices = run({"invoiceReport", "--from", "2026-04-01", "--to", "2026-04-30"});
    ASSERT_EQ(invoices.exitCode, 0) << invoices.json.dump();
    EXPECT_EQ(invoices.json["rows"].size(), 2u);
    EXPECT_EQ(invoices.json["rows"][0]["number"], "SB/2");
    EXPECT_EQ(invoices.json["totals"]["grandTotal"], 3064.0);
    EXPECT_EQ(invoices.json["totals"]["roundOff"], -0.4);
    EXPECT_EQ(invoices.json["totalCount"], 2);

    const auto bank = run({"salesReport", "--from", "2026-04-01", "--to", "2026-04-30", "--payment-mode", "3"});
    ASSERT_EQ(bank.exitCode, 0) << bank.json.dump();
    ASSERT_EQ(bank.json["rows"].size(), 4u);
    EXPECT_EQ(bank.json["rows"][3]["paymentMode"], "Bank");
    EXPECT_EQ(bank.json["totals"]["igst"], 216.0);

    const auto returns = run({"salesReturn", "--from", "2026-04-01", "--to", "2026-04-30"});
    ASSERT_EQ(returns.exitCode, 0) << returns.json.dump();
    EXPECT_EQ(returns.json["rows"].size(), 1u);
    EXPECT_EQ(returns.json["rows"][0]["originalInvoiceNo"], "SB/1");

    struct Refused {
        QStringList arguments;
        QString error;
    };
    const Refused refused[] = {
        {{"expenseCategoryReport", "--category", "no-such-category"}, reports::notOfCompanyText()},
        {{"purchaseBillReport", "--from", "2026-04-30", "--to", "2026-04-01"}, reports::periodRefusedText()},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.arguments.join(QLatin1Char(' ')).toStdString());
        const auto out = run(r.arguments);
        EXPECT_EQ(out.exitCode, 1) << out.json.dump();
        EXPECT_EQ(QString::fromStdString(out.json.value("error", std::string())), r.error);
    }
    // Without a period the current month is read.
    const auto expenses = run({"expenseTransactionReport"});
    EXPECT_EQ(expenses.exitCode, 0) << expenses.json.dump();
}

// The invoice report saved as a real CSV file by the program's file writer: the bills of the
// loaded period, newest first, and the totals row.
TEST_F(SaleReports, TheInvoiceExportWritesTheLoadedReportToAFile)
{
    writeApril();
    getIt().replaceLazySingletonForTests<reports::ReportFileWriter>([] { return std::make_shared<reports::GenericReportFileWriter>(); });
    const QString target = QDir(folders.downloads()).filePath(QStringLiteral("invoices"));
    PdfRepository::setSaveDialog([target](QString) -> QCoro::Task<std::optional<QString>> { co_return target; });
    auto cubit = holder<InvoiceReportCubit>();
    waitForTask(cubit->fetchInvoiceReports(aprilPeriod().from, aprilPeriod().to));
    waitForTask(cubit->generatePdf({.isCsv = true}));
    PdfRepository::setSaveDialog({});
    EXPECT_EQ(toasts.successes, QStringList{QStringLiteral("CSV generated successfully")}) << toasts.errors.join(QLatin1Char('|')).toStdString();
    QFile file(target + QStringLiteral(".csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(file.readAll());
    const qsizetype second = csv.indexOf(QStringLiteral("SB/2"));
    const qsizetype first = csv.indexOf(QStringLiteral("SB/1"));
    ASSERT_GE(second, 0) << csv.toStdString();
    EXPECT_GT(first, second) << "newest first";
    EXPECT_TRUE(csv.contains(QStringLiteral("1304.64"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("3064"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("-0.40"))) << csv.toStdString();
}

} // namespace
