#include "phone_sale_editor_fixture.h"

#include "support/in_language.h"
#include "support/write_faults.h"

#include <QFrame>

namespace {

// The shown widget named `name` inside `card` (a redraw hides the old ones first).
template <typename W>
W* shownIn(QWidget* card, const char* name)
{
    for (W* w : card->findChildren<W*>(QString::fromLatin1(name)))
        if (w->isVisibleTo(card))
            return w;
    return nullptr;
}

} // namespace

// On the phone, the amount typed on a payment card reaches the save as the row's money: "1e3" is
// refused with its reason and the page stays; a payment into an account gone since is refused by
// the document store in the user's language, a write that fails is told as the failed save with its
// cause; with both mended the bill is stored with the amount typed.
TEST_F(PhoneSaleEditorTest, APaymentCardsAmountAndTheStoresRefusalReachTheShopkeeperInHisLanguage)
{
    CreateSaleOrderScreenMobile* s = openNewPhone(2);
    ASSERT_TRUE(s);
    pickParty(s);
    barcode(s, QStringLiteral("item-b-code"));
    auto* payments = s->findChild<QFrame*>(QStringLiteral("phonePaymentsSection"));
    ASSERT_TRUE(payments);
    QTest::mouseClick(payments->findChild<QToolButton*>(QStringLiteral("phoneAddPayment")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shownIn<QLineEdit>(payments, "phonePaymentAmount") != nullptr; }));
    typeInto(shownIn<QLineEdit>(payments, "phonePaymentAmount"), QStringLiteral("1e3"));
    ASSERT_EQ(s->cubit()->state().paymentRows.size(), 1);
    const QString account = s->cubit()->state().paymentRows.front().accountId;
    ASSERT_FALSE(account.isEmpty());

    EXPECT_FALSE(clickSave(s));
    EXPECT_TRUE(toastTexts().contains(
        QStringLiteral("The payment amount \"1e3\" cannot be taken: it is written with an exponent; write it in plain figures, such as 1000.")))
        << toastTexts().toStdString();
    test_support::frameShot(*stack, QStringLiteral("phone-bill-amount-refused"));
    EXPECT_TRUE(sales(2).empty());

    test_support::InLanguage language("hi");
    CommonSnackbar::closeAll();
    typeInto(shownIn<QLineEdit>(payments, "phonePaymentAmount"), QStringLiteral("100"));
    EXPECT_EQ(s->cubit()->state().paymentRows.front().amount(), amounts::Money::fromPaise(10000));
    // Another device removed the account meanwhile: only the write finds it gone.
    database->customStatement(QStringLiteral("UPDATE accounts SET deleted_at = ? WHERE id = ?"),
                              {db::toSql(QDateTime::currentDateTimeUtc()), db::toSql(account)});
    EXPECT_FALSE(clickSave(s));
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("भुगतान का खाता %1 मौजूद नहीं है").arg(account))) << toastTexts().toStdString();
    test_support::frameShot(*stack, QStringLiteral("phone-bill-refused-hi"));
    EXPECT_FALSE(toastTexts().contains(QStringLiteral("सेव नहीं हो सका"))) << "a refusal is no failed save";
    EXPECT_TRUE(sales(2).empty());

    database->customStatement(QStringLiteral("UPDATE accounts SET deleted_at = NULL WHERE id = ?"), {db::toSql(account)});
    CommonSnackbar::closeAll();
    {
        test_support::FaultInjector faults(*database);
        faults.arm(1);
        EXPECT_FALSE(clickSave(s));
        faults.disarm();
    }
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("सेल ऑर्डर सेव नहीं हो सका: "))) << toastTexts().toStdString();
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("injected write failure"))) << toastTexts().toStdString();
    EXPECT_TRUE(sales(2).empty());
    language.set("en");

    ASSERT_TRUE(clickSave(s)) << toastTexts().toStdString();
    waitForTask(std::move(*pending));
    ASSERT_EQ(sales(2).size(), 1u);
    EXPECT_DOUBLE_EQ(sales(2).front().advanceAmount, 100);
}
