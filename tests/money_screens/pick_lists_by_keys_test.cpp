// The searchable pick lists of the money screens driven by keys alone, as a shopkeeper does: the
// field takes the focus, a name is typed, Down highlights what the search found and Enter takes it.
#include "money_screen_fixture.h"
#include "support/shop_keys.h"
#include "support/wait_and_shots.h"

#include "screens/payments/create_payment_dialog_desktop.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

namespace {

using test_support::focused;

class PickListsByKeysTest : public SignedInMoneyTest {
protected:
    void SetUp() override
    {
        SignedInMoneyTest::SetUp();
        signInAs(true);
        addCurrentYear();
    }
    static void key(Qt::Key k) { test_support::pressKey(k, {}, 20); }
    static void type(const QString& text) { test_support::typeKeys(text, 20); }

    // A Payment In opened over `window` as the payments list opens it (the panel sliding in from
    // the right), for `party` when given, with the focus moved by Tab into its party field.
    void openPaymentIn(QWidget& window, std::optional<PartyModel> party)
    {
        show(&window, QStringLiteral("payment_in_host"));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        PaymentFormArgs args;
        args.paymentType = code(PaymentDirection::paymentIn);
        args.party = std::move(party);
        opening = std::make_unique<QCoro::Task<bool>>(showCreatePaymentDialog(&window, args));
        ASSERT_TRUE(test_support::waitFor([&] { return (dialog = window.findChild<CreatePaymentDialogDesktop*>()) != nullptr; }));
        ASSERT_TRUE(test_support::waitFor([&] { return dialog->partyPick()->items().size() >= 2; }));
        ASSERT_TRUE(test_support::waitFor([&] { return focused() && dialog->isAncestorOf(focused()); }));
        ASSERT_TRUE(test_support::tabTo(dialog->partyPick()->lineEdit(), 10)) << "Tab stops at " << test_support::describeWidget(focused());
    }

    std::unique_ptr<QCoro::Task<bool>> opening;
    CreatePaymentDialogDesktop* dialog = nullptr;
};

} // namespace

// A new Payment In opened as the payments list opens it (the panel sliding in from the right of
// the window): the party is found by typing part of its name, Down and Enter take it, and the form
// has it.
TEST_F(PickListsByKeysTest, PaymentInTakesThePartyTypedThenDownAndEnter)
{
    QWidget window;
    ASSERT_NO_FATAL_FAILURE(openPaymentIn(window, std::nullopt));
    QLineEdit* field = dialog->partyPick()->lineEdit();
    QTest::keyClicks(field, QStringLiteral("Sures"));
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_TRUE(test_support::waitFor([&] { return dialog->logic()->selectedParty().has_value(); }, 3000))
        << "nothing chosen; field reads " << field->text().toStdString() << ", focus in " << test_support::describeWidget(focused())
        << ", list " << dialog->partyPick()->shownLabels().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialog->logic()->selectedParty()->id, QStringLiteral("p-2"));
    EXPECT_EQ(field->text(), QStringLiteral("Suresh Stores"));
    test_support::frameShot(window, QStringLiteral("payment-in-party-by-keys"));
}

// A Payment In opened for a party (from its page) changes to another party by keys: the search
// lists the parties it finds, not the one chosen before, so Down and Enter take the one typed.
TEST_F(PickListsByKeysTest, PaymentInChangesItsPartyByTypingThenDownAndEnter)
{
    QWidget window;
    ASSERT_NO_FATAL_FAILURE(openPaymentIn(window, repo<PartyRepository>()->getById(QStringLiteral("p-1"))));
    QLineEdit* field = dialog->partyPick()->lineEdit();
    EXPECT_EQ(field->text(), QStringLiteral("Ramesh Traders"));
    field->selectAll();
    type(QStringLiteral("Sures"));
    EXPECT_EQ(dialog->partyPick()->shownLabels(), QStringList{QStringLiteral("Suresh Stores")});
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(test_support::waitFor([&] { return dialog->logic()->selectedParty() && dialog->logic()->selectedParty()->id == QStringLiteral("p-2"); }, 3000))
        << "field reads " << field->text().toStdString();
    EXPECT_EQ(field->text(), QStringLiteral("Suresh Stores"));
}
