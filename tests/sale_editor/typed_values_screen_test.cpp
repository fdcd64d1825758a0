#include "desktop_sale_editor.h"

#include "support/shop_toasts.h"
#include "support/in_language.h"
#include "support/wait_and_shots.h"
#include "support/write_faults.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/line_items/collapsible_card.h"
#include "widgets/line_items/payment_details_section.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using test_support::toastMessages;

class TypedValuesScreenTest : public SaleEditorTest {
protected:
    void TearDown() override
    {
        CommonSnackbar::closeAll();
        CommonSnackbar::setHost(nullptr);
        SaleEditorTest::TearDown();
    }
    // Clicks Save and waits for the save to end; the toasts it showed.
    QStringList save(CreateSaleOrderScreenDesktop& screen)
    {
        CommonSnackbar::closeAll();
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("saveButton")), Qt::LeftButton);
        waitUntil([&] { return !screen.cubit()->state().saving && !toastMessages().isEmpty(); });
        return toastMessages();
    }
};

} // namespace

// In the desktop bill, the amount typed in the payment row reaches the save as the row's money:
// "1e3" is refused with its reason; a payment into an account gone since is refused by the document
// store in the user's language, a write that fails is told as the failed save with its cause;
// mended, the bill is stored with the amount typed.
TEST_F(TypedValuesScreenTest, ThePaymentRowsAmountAndTheStoresRefusalReachTheShopkeeperInHisLanguage)
{
    SaleEditorOpening o;
    o.type = DocumentType::bill;
    auto screen = openDesktopSaleEditor(o);
    CommonSnackbar::setHost(screen.get());
    screen->cubit()->selectParty(party(QStringLiteral("cust-1")));
    screen->cubit()->rowsChanged({row(QStringLiteral("item-b"), 1, 250)});
    auto* payments = screen->findChild<PaymentDetailsSection*>();
    ASSERT_TRUE(payments);
    ASSERT_TRUE(waitUntil([&] { return payments->accountsLoaded(); }));
    QTest::mouseClick(payments->card()->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return payments->findChild<CommonTextField*>(QStringLiteral("paymentAmount")) != nullptr; }));
    auto* amount = qobject_cast<QLineEdit*>(payments->findChild<CommonTextField*>(QStringLiteral("paymentAmount"))->editor());
    ASSERT_TRUE(amount);
    QTest::keyClicks(amount, QStringLiteral("1e3"));
    ASSERT_EQ(screen->cubit()->state().paymentRows.size(), 1);
    const QString account = screen->cubit()->state().paymentRows.front().accountId;
    ASSERT_FALSE(account.isEmpty());

    EXPECT_EQ(save(*screen), QStringList{QStringLiteral(
                                 "The payment amount \"1e3\" cannot be taken: it is written with an exponent; write it in plain figures, such as 1000.")});
    test_support::frameShot(*screen, QStringLiteral("desktop-bill-amount-refused"));
    EXPECT_EQ(saleCount(2), 0);

    test_support::InLanguage language("gu");
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("100"));
    EXPECT_EQ(screen->cubit()->state().paymentRows.front().amount(), amounts::Money::fromPaise(10000));
    database->customStatement(QStringLiteral("UPDATE accounts SET deleted_at = ? WHERE id = ?"),
                              {db::toSql(QDateTime::currentDateTimeUtc()), db::toSql(account)});
    EXPECT_EQ(save(*screen), QStringList{QStringLiteral("ચુકવણીનું ખાતું %1 અસ્તિત્વમાં નથી").arg(account)});
    test_support::frameShot(*screen, QStringLiteral("desktop-bill-refused-gu"));
    EXPECT_EQ(saleCount(2), 0);

    database->customStatement(QStringLiteral("UPDATE accounts SET deleted_at = NULL WHERE id = ?"), {db::toSql(account)});
    QStringList failed;
    {
        test_support::FaultInjector faults(*database);
        faults.arm(1);
        failed = save(*screen);
        faults.disarm();
    }
    ASSERT_EQ(failed.size(), 1) << failed.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(failed.front().startsWith(QStringLiteral("સેલ ઓર્ડર સેવ થઈ શક્યો નહીં: "))) << failed.front().toStdString();
    EXPECT_TRUE(failed.front().endsWith(QStringLiteral("injected write failure"))) << failed.front().toStdString();
    EXPECT_EQ(saleCount(2), 0);
    language.set("en");

    CommonSnackbar::closeAll();
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("saveButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return saleCount(2) == 1; })) << toastMessages().join(QLatin1Char('\n')).toStdString();
    const auto stored = rows(QStringLiteral("SELECT advance_amount FROM sales WHERE type = 2"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_DOUBLE_EQ(stored.front().readReal(QStringLiteral("advance_amount")), 100);
}
