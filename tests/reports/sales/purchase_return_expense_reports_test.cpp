// The purchase-bill and item-wise purchase reports, the sale-return report and the two expense
// reports, on documents written by the program's own save paths, against figures worked by hand.

#include "sales_report_fixture.h"

#include "cubit/reports/expanse_category_report_cubit.h"
#include "repositories/reports/expanse_category_report_repository.h"
#include "repositories/reports/expanse_transaction_report_repository.h"
#include "repositories/reports/purchase_bill_report_repository.h"
#include "repositories/reports/purchase_report_repository.h"
#include "repositories/reports/sale_return_report_repository.h"
#include "utils/date_range_utils.h"

namespace {

using PurchaseReports = SalesReportTest;

// PB 11 from supp-1 (Gujarat): 10 x 50 at 18 % (45 + 45), 4 x 25 at 5 % (2.50 + 2.50), loading 20
// at 18 % (1.80 + 1.80): 718.60 rounded to 719, paid in cash. A purchase order and a return of
// the same month are no bills.
TEST_F(PurchaseReports, BillsWithTheirSumsAndLinesWithoutThePrefix)
{
    const PurchaseItemModel l1 = taxed(purchaseLine(QStringLiteral("item-a"), 10, 50), 500, 90, 18, false);
    const PurchaseItemModel l2 = taxed(purchaseLine(QStringLiteral("item-b"), 4, 25), 100, 5, 5, false);
    savePurchase(QStringLiteral("11"), april(8), 719, {l1, l2}, {charge(QStringLiteral("Loading"), 20, 18)},
                 {pay(1, 719, QStringLiteral("acc-cash"))});
    // The last argument is the document kind: 1 stores an order and 3 a return. Both reuse item-a,
    // so if either were counted the quantity below would be 15 or more instead of 14.
    savePurchase(QStringLiteral("PO-1"), april(9), 59, {taxed(purchaseLine(QStringLiteral("item-a"), 1, 50), 50, 9, 18, false)}, {}, {}, 1);
    savePurchase(QStringLiteral("PR-1"), april(21), 59, {taxed(purchaseLine(QStringLiteral("item-a"), 1, 50), 50, 9, 18, false)}, {}, {}, 3);

    const auto bills = repo<PurchaseBillReportRepository>()->getPurchaseBillReportPage(kCompany, aprilPeriod(), {0, 50});
    ASSERT_EQ(bills.rows.size(), 1u);
    EXPECT_EQ(bills.totalCount, 1);
    const PurchaseBillReportRow& b = bills.rows.front();
    EXPECT_EQ(b.billNo, QStringLiteral("PB/11"));
    EXPECT_EQ(b.displayName(), QStringLiteral("supp-1"));
    EXPECT_DOUBLE_EQ(b.quantity, 14);
    // Line amounts only, 500 + 100; the loading charge of 20 stays out until the taxable value
    // adds it, 600 + 20 = 620.
    EXPECT_DOUBLE_EQ(b.subtotal, 600);
    // The tax of the lines, 45 + 2.50, is kept apart from the tax on the charge, which has its own
    // two fields.
    EXPECT_DOUBLE_EQ(b.cgst, 47.50);
    EXPECT_DOUBLE_EQ(b.sgst, 47.50);
    EXPECT_DOUBLE_EQ(b.igst, 0);
    EXPECT_DOUBLE_EQ(b.additionalCharges, 20);
    EXPECT_DOUBLE_EQ(b.chargesCgst, 1.80);
    EXPECT_DOUBLE_EQ(b.chargesSgst, 1.80);
    EXPECT_DOUBLE_EQ(b.taxableValue, 620);
    // Both groups of tax come together here: 47.50 + 47.50 + 1.80 + 1.80 = 98.60. With the 620
    // taxable that gives 718.60, and the round-off is what is still needed to reach the stored
    // 719.
    EXPECT_DOUBLE_EQ(b.totalTax, 98.60);
    EXPECT_DOUBLE_EQ(b.totalValue, 718.60);
    EXPECT_DOUBLE_EQ(b.roundOff, 0.40);
    EXPECT_DOUBLE_EQ(b.grandTotal, 719);
    // The values are positional, so they depend on the order in which the struct declares its
    // fields. With a single bill in the period the totals repeat that bill's row.
    const BillReportTotals totals{14, 600, 47.5, 47.5, 0, 0, 20, 1.8, 1.8, 0, 0, 620, 98.6, 718.6, 0.4, 719};
    EXPECT_EQ(bills.totals, totals);

    // std::nullopt asks for lines of every payment mode, unlike the call with mode 3 at the end of
    // this test.
    const auto lines = repo<PurchaseReportRepository>()->getPurchasesReportPage(kCompany, aprilPeriod(), std::nullopt, {0, 50});
    ASSERT_EQ(lines.rows.size(), 2u);
    EXPECT_EQ(lines.rows[0].billNo, QStringLiteral("11"));
    EXPECT_EQ(lines.rows[0].paymentMode, QStringLiteral("Cash"));
    EXPECT_DOUBLE_EQ(lines.rows[1].sgst, 2.5);
    EXPECT_DOUBLE_EQ(lines.totals.taxableAmount, 600);
    // 590 + 105, the two lines with their tax. The loading, its 3.60 tax and the round-off belong
    // to the bill and not to a line, so this is less than the bill's 719.
    EXPECT_DOUBLE_EQ(lines.totals.totalAmount, 695);
    // Mode 3 is a bank payment, and the bill was paid only in cash (mode 1), so neither of its
    // lines passes the filter.
    EXPECT_EQ(repo<PurchaseReportRepository>()->getPurchasesReport(kCompany, aprilPeriod(), 3).size(), 0u);
}

// Returns list their live lines, oldest first, with the bill they return; the end day counts
// whole.
TEST_F(PurchaseReports, SaleReturnsWithTheirBills)
{
    const QString bill = saveSale(2, QStringLiteral("7"), april(2), QStringLiteral("cust-1"), 236,
                                  {taxed(saleLine(QStringLiteral("item-a"), 2, 100), 200, 36, 18, false)});
    // The fixed line ids let the edit below name the stored line it keeps: r-1 is passed again,
    // r-2 is not.
    SaleItemModel keep = taxed(saleLine(QStringLiteral("item-a"), 1, 100, QStringLiteral("u-box"), QStringLiteral("r-1")), 100, 18, 18, false);
    keep.description = QStringLiteral("Broken seal");
    const SaleItemModel dropped = taxed(saleLine(QStringLiteral("item-b"), 1, 100, QStringLiteral("u-box"), QStringLiteral("r-2")), 100, 18, 18, false);
    // Saved with both lines, 118 + 118 = 236; the last argument ties the return to bill 7.
    const QString ret = saveSale(3, QStringLiteral("1"), april(5), QStringLiteral("cust-1"), 236, {keep, dropped}, {}, {}, bill);
    SaleModel edited = *repo<SaleRepository>()->getById(ret);
    edited.totalAmount = edited.totalAmountWithTax = edited.balanceAmount = 118;
    // Only r-1 is handed over, so the edit removes r-2. The totals were lowered to 118 first, to
    // agree with the one line that remains.
    waitForTask(sales().updateSale(edited, {keep}, {}, Json::array(), {}));
    ASSERT_EQ(failureOf(sales()), QString());
    // Dated 18:00 on the last day and saved without a bill to return, which sets up both edge
    // cases checked at the end.
    saveSale(3, QStringLiteral("2"), april(30, 18), QStringLiteral("cust-2"), 59, {taxed(saleLine(QStringLiteral("item-b"), 1, 50), 50, 9, 18, true)});

    // The end is given as midnight at the start of the 30th; a plain comparison with it would lose
    // the return of 18:00 that day.
    const reports::ReportPeriod period{april(1, 0), april(30, 0)};
    const auto rows = repo<SaleReturnReportRepository>()->getSalesReturnReport(kCompany, period);
    // One live line from each return; a third row would mean the removed r-2 is still listed.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].srNo, 1);
    EXPECT_EQ(rows[0].returnNo, QStringLiteral("SR/1"));
    EXPECT_EQ(rows[0].originalInvoiceNo, QStringLiteral("SB/7"));
    EXPECT_EQ(rows[0].originalInvoiceDate, april(2));
    EXPECT_EQ(rows[0].description, QStringLiteral("Broken seal"));
    EXPECT_DOUBLE_EQ(rows[0].amount, 100);
    // The refund includes tax, 100 + 18, while the amount above is the line before tax.
    EXPECT_DOUBLE_EQ(rows[0].totalRefund, 118);
    EXPECT_EQ(rows[1].returnNo, QStringLiteral("SR/2"));
    EXPECT_EQ(rows[1].originalInvoiceNo, QString());
    EXPECT_FALSE(rows[1].originalInvoiceDate.has_value());
    EXPECT_EQ(rows[1].returnDate, april(30, 18));
}

// Both tests start from the same set of expenses, so the figures they expect must be worked out
// again whenever an entry in writeApril changes.
class ExpenseReports : public SalesReportTest {
protected:
    // Direct Expense > Fuel, Old (removed); Indirect Expense > Rent, Fuel; Misc at the top; a
    // category of another company.
    void writeApril()
    {
        addExpenseCategory(QStringLiteral("direct"), QStringLiteral("Direct Expense"), std::nullopt);
        addExpenseCategory(QStringLiteral("indirect"), QStringLiteral("Indirect Expense"), std::nullopt);
        addExpenseCategory(QStringLiteral("fuel"), QStringLiteral("Fuel"), QStringLiteral("direct"));
        addExpenseCategory(QStringLiteral("old"), QStringLiteral("Old"), QStringLiteral("direct"));
        addExpenseCategory(QStringLiteral("rent"), QStringLiteral("Rent"), QStringLiteral("indirect"));
        // Shares its name with the category under Direct Expense but has another id, so grouping
        // by name can be told from grouping by id.
        addExpenseCategory(QStringLiteral("fuel-2"), QStringLiteral("Fuel"), QStringLiteral("indirect"));
        addExpenseCategory(QStringLiteral("misc"), QStringLiteral("Misc"), std::nullopt);
        addExpenseCategory(QStringLiteral("theirs"), QStringLiteral("Theirs"), std::nullopt, QStringLiteral("company-2"));
        addExpense(QStringLiteral("e1"), april(3), QStringLiteral("fuel"), 100);
        // Mode 4 shows as UPI, and the 1 after it leaves the expense unpaid: the transaction
        // report expects 0 paid and 50 due.
        addExpense(QStringLiteral("e2"), april(4), QStringLiteral("fuel-2"), 50, 4, 1, QStringLiteral("supp-1"), QStringLiteral("R-9"));
        addExpense(QStringLiteral("e3"), april(5), QStringLiteral("rent"), 1000, 6);
        addExpense(QStringLiteral("e4"), april(6), QStringLiteral("direct"), 30);
        addExpense(QStringLiteral("e5"), april(7), QString(), 20);
        addExpense(QStringLiteral("e6"), april(8), QStringLiteral("misc"), 7);
        addExpense(QStringLiteral("e7"), april(9), QStringLiteral("old"), 5);
        // In the evening of the last day, so it counts only if the period's end is taken as the
        // whole day. Mode 2 shows as Bank here, whereas for bills the bank is mode 3.
        addExpense(QStringLiteral("e8"), april(30, 18), QStringLiteral("rent"), 200, 2);
        addExpense(QStringLiteral("e9"), april(10), QStringLiteral("rent"), 999);
        addExpense(QStringLiteral("e10"), QDateTime(QDate(2026, 5, 1), QTime(9, 0)), QStringLiteral("rent"), 500);
        addExpense(QStringLiteral("e11"), april(11), QStringLiteral("theirs"), 77, 1, 3, std::nullopt, std::nullopt, QStringLiteral("company-2"));
        // The removals come last, after the expenses are stored: e9 must vanish from the reports,
        // while e7 must still count under the name of its removed category.
        repo<ExpenseRepository>()->softDeleteExpense(QStringLiteral("e9"));
        repo<ExpenseCategoryRepository>()->softDeleteCategory(QStringLiteral("old"));
    }
    static reports::ReportPeriod period() { return {april(1, 0), april(30, 0)}; }
};

TEST_F(ExpenseReports, TotalsPerCategoryNameByBranch)
{
    writeApril();
    using Rows = std::vector<ExpanseCategoryReportRow>;
    struct Case {
        const char* type;
        Rows rows;
    };
    // A type is a branch word or a category id. The id "direct" gives the same rows as the branch
    // "Direct": the category's own 30 and its children's expenses. Rows run from the largest
    // amount down, and Fuel is 100 + 50 = 150 under All but 100 or 50 within one branch.
    // Uncategorized and Misc belong to neither branch, so they appear only under All.
    const Case cases[] = {
        {"All", {{"Rent", 1200}, {"Fuel", 150}, {"Direct Expense", 30}, {"Uncategorized", 20}, {"Misc", 7}, {"Old", 5}}},
        {"Direct", {{"Fuel", 100}, {"Direct Expense", 30}, {"Old", 5}}},
        {"Indirect", {{"Rent", 1200}, {"Fuel", 50}}},
        {"rent", {{"Rent", 1200}}},
        {"direct", {{"Fuel", 100}, {"Direct Expense", 30}, {"Old", 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A new state holder for each case, so no result of the previous type can be mistaken for
        // this one.
        auto cubit = holder<ExpanseCategoryReportCubit>();
        waitForTask(cubit->fetchExpanseCategoryReports(QString::fromLatin1(c.type), period().from, period().to));
        const auto* loaded = std::get_if<ExpanseCategoryReportLoaded>(&cubit->state());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->rows, c.rows);
        // Added up from the expected rows and not the loaded ones, so the document's total is
        // checked independently. The amounts are whole numbers, which makes the exact comparison
        // of doubles sound.
        double sum = 0;
        for (const auto& r : c.rows)
            sum += r.totalAmount;
        const auto doc = cubit->document();
        ASSERT_TRUE(doc.has_value());
        EXPECT_EQ(doc->from, period().from);
        EXPECT_EQ(doc->tables[0].totals[1].toDouble(), sum);
    }
    // An id of another company's category is refused before the report is read.
    auto cubit = holder<ExpanseCategoryReportCubit>();
    // This category exists and has an expense of 77 in April, so the refusal comes from its owner
    // and not from an empty result.
    waitForTask(cubit->fetchExpanseCategoryReports(QStringLiteral("theirs"), period().from, period().to));
    const auto* failure = std::get_if<ExpanseCategoryReportFailure>(&cubit->state());
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->message, reports::notOfCompanyText());
}

TEST_F(ExpenseReports, OneRowPerExpenseNewestFirst)
{
    writeApril();
    const auto rows = repo<ExpanseTransactionReportRepository>()->getExpanseTransactionReport(kCompany, period());
    // Eleven expenses were written; the deleted e9, e10 of May and e11 of the other company drop
    // out.
    ASSERT_EQ(rows.size(), 8u);
    // The same eight expenses summed straight from the table: 100 + 50 + 1000 + 30 + 20 + 7 + 5 +
    // 200 = 1412. The end day is widened here by hand, as the report must do itself.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(total_amount) FROM expenses WHERE company_id = ? AND deleted_at IS NULL "
                                           "AND expense_date BETWEEN ? AND ?"),
                            {db::toSql(kCompany), db::toSql(april(1, 0)), db::toSql(ReportDateRange::endOfDay(april(30, 0)))}),
                     1412);
    // e8 was saved without a reference or a party, so the row shows the expense's own number and
    // title; e2 below shows R-9 and supp-1 instead.
    const ExpanseTransactionReportRow latest{april(30, 18), "EXP-E8", "Title of e8", "Rent", 200, "Bank", 200, 0};
    EXPECT_EQ(rows[0], latest);
    const ExpanseTransactionReportRow unpaid{april(4), "R-9", "supp-1", "Fuel", 50, "UPI", 0, 50};
    // Newest first puts e8 at index 0 and then e7 down to e1 at 1 to 7, so e2 is at 6, e3 at 5 and
    // e5 at 3.
    EXPECT_EQ(rows[6], unpaid);
    EXPECT_EQ(rows[5].paymentType, QStringLiteral("Unknown")); // mode 6
    EXPECT_EQ(rows[3].categoryName, QString());                // no category
    EXPECT_EQ(rows.back().refNo, QStringLiteral("EXP-E1"));
}

} // namespace
