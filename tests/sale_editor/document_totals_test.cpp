#include "sale_editor_fixture.h"

#include "utils/amounts/amount_text.h"

using namespace document_totals;

namespace {

// A line of these typed texts, read as the grid reads them.
DocumentLine totalsLine(const QString& qty, const QString& price, const QString& discAmt, const QString& taxPct, const QString& taxAmt)
{
    DocumentLine l;
    l.itemId = QStringLiteral("i");
    l.quantity = amounts::parseAmount(qty);
    l.pricePerUnit = amounts::parseAmount(price);
    l.discountAmount = amounts::parseAmount(discAmt);
    l.taxPercentage = amounts::parseAmount(taxPct);
    l.taxAmount = amounts::Money::roundedFrom(amounts::parseAmount(taxAmt));
    return l;
}

} // namespace

TEST(DocumentTotals, LineSummaryWithAndWithoutTaxInPrice)
{
    struct Case {
        DocumentLine row;
        qint64 priceTaxType;
        double subtotal, tax, discount;
    };
    const std::vector<Case> cases = {
        {totalsLine("2", "118", "0", "18", "36"), 1, 200, 36, 0},
        {totalsLine("2", "100", "20", "18", "32.40"), 2, 200, 32.4, 20},
        // Each figure to the paisa: a sub-total of 2 x 33.333 is 66.67.
        {totalsLine("2", "33.333", "0", "0", "0"), 2, 66.67, 0, 0},
        {totalsLine("2", "100", "0", "0", "5"), 2, 200, 5, 0},
        {totalsLine("2", "100", "0", "0", "5"), 1, 195, 5, 0},
        {totalsLine("", "100", "0", "0", "0"), 2, 0, 0, 0},
        {totalsLine("abc", "100", "0", "0", "0"), 2, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto s = orderSummary({c.row}, c.priceTaxType);
        EXPECT_NEAR(s.subtotal, c.subtotal, 1e-9);
        EXPECT_NEAR(s.totalTax, c.tax, 1e-9);
        EXPECT_NEAR(s.totalDiscount, c.discount, 1e-9);
    }
}

TEST(DocumentTotals, RoundOffChargesAndTexts)
{
    EXPECT_DOUBLE_EQ(roundOff(2.5, true), 0.5);
    EXPECT_DOUBLE_EQ(roundOff(-2.5, true), -0.5);
    EXPECT_NEAR(roundOff(212.4, true), -0.4, 1e-9);
    EXPECT_DOUBLE_EQ(roundOff(212.4, false), 0);

    AdditionalChargeModel taxed = AdditionalChargeModel::create(QStringLiteral("Packing"), 100);
    taxed.isTaxable = true;
    taxed.taxRate = 18;
    const auto discount = AdditionalChargeModel::create(QStringLiteral("Less"), -50);
    EXPECT_DOUBLE_EQ(extraChargesAmount({taxed, discount}), 50);
    EXPECT_DOUBLE_EQ(extraChargesTax({taxed, discount}, false), 18);
    EXPECT_DOUBLE_EQ(extraChargesTax({taxed, discount}, true), 18);
    // 7.60 x 6 % = 0.456 -> 0.46 each within the state (0.92); 7.60 x 12 % = 0.912 -> 0.91 IGST.
    AdditionalChargeModel packing = AdditionalChargeModel::create(QStringLiteral("Packing"), 7.60);
    packing.isTaxable = true;
    packing.taxRate = 12;
    EXPECT_DOUBLE_EQ(extraChargesTax({packing}, false), 0.92);
    EXPECT_DOUBLE_EQ(extraChargesTax({packing}, true), 0.91);
    EXPECT_DOUBLE_EQ(chargesWithTax({packing}, false).front().taxAmount, 0.92);
    EXPECT_EQ(chargeRateSumText({taxed, taxed}), QStringLiteral("36"));
    taxed.taxRate = 2.75;
    AdditionalChargeModel other = taxed;
    other.taxRate = 2.75;
    EXPECT_EQ(chargeRateSumText({taxed, other}), QStringLiteral("5.5"));

    EXPECT_EQ(decimalText(5), QStringLiteral("5.0"));
    EXPECT_EQ(decimalText(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
    EXPECT_EQ(decimalText(12.5), QStringLiteral("12.5"));
}

TEST(DocumentTotals, SpecialCashDiscountNeedsOneCashPaymentCoveringThePayable)
{
    const auto d = potentialCashDiscount(1000, QStringLiteral("percentage"), 2);
    ASSERT_TRUE(d.has_value());
    EXPECT_DOUBLE_EQ(d->discount, 20);
    EXPECT_DOUBLE_EQ(d->payable, 980);
    EXPECT_DOUBLE_EQ(potentialCashDiscount(999.99, QStringLiteral("percentage"), 1.5)->discount, 15.0);
    const auto fixed = potentialCashDiscount(40, QStringLiteral("fixed"), 50);
    ASSERT_TRUE(fixed.has_value());
    EXPECT_DOUBLE_EQ(fixed->payable, -10);
    EXPECT_FALSE(potentialCashDiscount(0, QStringLiteral("fixed"), 50).has_value());

    AccountModel cash;
    cash.id = QStringLiteral("cash");
    cash.type = 2;
    AccountModel bank;
    bank.id = QStringLiteral("bank");
    bank.type = 1;
    const std::vector<AccountModel> accounts{cash, bank};
    auto pay = [](const QString& mode, const QString& amount) { return PaymentRow(mode, amount); };
    EXPECT_TRUE(isSingleCashPayment({pay("cash", "979.99")}, accounts, 980));
    EXPECT_FALSE(isSingleCashPayment({pay("cash", "979.98")}, accounts, 980));
    EXPECT_FALSE(isSingleCashPayment({pay("bank", "980")}, accounts, 980));
    EXPECT_FALSE(isSingleCashPayment({pay("cash", "500"), pay("cash", "480")}, accounts, 980));
    EXPECT_FALSE(isSingleCashPayment({pay("cash", "2000")}, accounts, -10));
    EXPECT_TRUE(cashPaymentsHaveAmount({pay("bank", ""), pay("", "")}, accounts));
    EXPECT_FALSE(cashPaymentsHaveAmount({pay("cash", "  ")}, accounts));
}

// The editor adds, replaces and removes the discount charge as the bill and its payment change.
TEST_F(SaleEditorTest, SpecialCashDiscountChargeFollowsTheBill)
{
    repo<TemplateSettingsRepository>()->saveTemplateSettings(
        kCompany, QStringLiteral("sale_bill"),
        OrderedJson{{"show_special_cash_discount", "true"}, {"special_cash_discount_type", "percentage"}, {"special_cash_discount_value", "2"}});
    auto editor = openNew(2);
    editor->rowsChanged({row(QStringLiteral("item-b"), 10, 100)});
    ASSERT_TRUE(editor->cashDiscountHint().has_value());
    EXPECT_TRUE(editor->cashDiscountHint()->startsWith(QStringLiteral("Pay ")));
    EXPECT_TRUE(editor->state().additionalCharges.empty());

    editor->paymentRowsChanged({payment(QStringLiteral("acc-cash"), QStringLiteral("980"))});
    ASSERT_EQ(editor->state().additionalCharges.size(), 1u);
    const auto first = editor->state().additionalCharges[0];
    EXPECT_EQ(first.name, QStringLiteral("Special Cash Discount"));
    EXPECT_DOUBLE_EQ(first.amount, -20);
    EXPECT_DOUBLE_EQ(editor->totalAmount(), 980);

    editor->rowsChanged({row(QStringLiteral("item-b"), 10, 100)}); // same amounts: untouched
    EXPECT_EQ(editor->state().additionalCharges[0].id, first.id);
    editor->rowsChanged({row(QStringLiteral("item-b"), 11, 100)}); // payable 1078 > 980: removed
    EXPECT_TRUE(editor->state().additionalCharges.empty());
    editor->paymentRowsChanged({payment(QStringLiteral("acc-bank"), QStringLiteral("1078"))});
    EXPECT_TRUE(editor->state().additionalCharges.empty());
}
