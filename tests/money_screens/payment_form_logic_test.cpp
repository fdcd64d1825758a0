/*
 * Checks the rules of the payment form without its widgets. PaymentLinkModel comes first, on plain
 * numbers: how a paid amount is shared among open bills and when the result is refused. The form
 * tests then open PaymentFormLogic on a bill, a party or a stored payment, set the fields as a
 * user would, and compare the shown texts, the save outcome and the balances left in the database.
 * Several tests run a table of cases, with SCOPED_TRACE naming the one that failed.
 */
#include "money_screen_fixture.h"

#include "repositories/account_transaction_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "screens/payments/shared/payment_form_logic.h"
#include "screens/payments/shared/payment_link.h"
#include "utils/utills.h"
#include "utils/amounts/amount_text.h"

namespace {

// Builds a transaction in memory with nothing paid yet, so its amount and open balance are equal.
// The id is copied into a QString, so a temporary buffer passed in needs to last only for the
// call.
TransactionModel offered(const char* id, double balance)
{
    TransactionModel t;
    t.id = QString::fromLatin1(id);
    t.amount = balance;
    t.balanceAmount = balance;
    return t;
}

// --- the link dialog's arithmetic ---------------------------------------------------------------

TEST(PaymentLinkModelTest, AutoLinkGivesFullBalancesInOrderAndTheRestToTheLast)
{
    // The linked list holds just the bills that receive something, so its length is also the
    // expected number of items: a bill that gets nothing makes no row.
    struct Case {
        const char* name;
        double paid;
        std::vector<double> balances;
        std::vector<double> linked; // per chosen item, in order
        double unused;
    };
    // In the first case 1,000 pays the 400 and the 500 in full and the remaining 100 goes to the
    // bill of 300. In the second the bills can take only 900 of the 2,000, so 1,100 stays unused.
    const std::vector<Case> cases = {
        {"covers two and part of the third", 1000, {400, 500, 300}, {400, 500, 100}, 0},
        {"more than every balance", 2000, {400, 500}, {400, 500}, 1100},
        {"nothing to give", 0, {400}, {}, 0},
        {"less than the first", 250, {400, 500}, {250}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TransactionModel> list;
        for (size_t i = 0; i < c.balances.size(); ++i)
            list.push_back(offered(QByteArray::number(qulonglong(i)).constData(), c.balances[i]));
        PaymentLinkModel m(c.paid, list);
        m.autoLink();
        // This has to stop the test on a mismatch, since the loop below indexes the items by the
        // expected length.
        ASSERT_EQ(m.items().size(), c.linked.size());
        for (size_t i = 0; i < c.linked.size(); ++i)
            EXPECT_DOUBLE_EQ(m.items()[i].linkedAmount, c.linked[i]);
        EXPECT_DOUBLE_EQ(m.unusedBalance(), c.unused);
        const auto done = m.done();
        // Having nothing to link is not a refusal: for a payment of 0 the result is present but
        // empty.
        ASSERT_TRUE(done);
        EXPECT_EQ(done->size(), c.linked.size());
    }
}

TEST(PaymentLinkModelTest, TickingTakesTheSmallerOfBalanceAndWhatIsLeft)
{
    struct Case {
        const char* name;
        double paid;
        double balance;
        double alreadyLinkedElsewhere;
        double expected;
    };
    // Ticking gives the smaller of the bill's balance and the unused amount. In the last case
    // 1,000 less 600 leaves 400, which is below the balance of 700.
    const std::vector<Case> cases = {
        {"balance above what is left", 250, 700, 0, 250},
        {"balance below what is left", 1000, 700, 0, 700},
        {"part of the amount is used", 1000, 700, 600, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second bill is far larger than any payment here, so its own balance never limits
        // what is typed for it.
        PaymentLinkModel m(c.paid, {offered("a", c.balance), offered("b", 10000)});
        if (c.alreadyLinkedElsewhere > 0) {
            // itemFor turns an index in the offered list into a position in items, and toggle,
            // setLinkedAmount and items all work with that position.
            const int b = m.itemFor(1);
            m.toggle(b);
            // Ticking has just given this bill the whole 1,000; the typed 600 replaces it and
            // frees 400 for the other one.
            ASSERT_EQ(m.setLinkedAmount(b, c.alreadyLinkedElsewhere), PaymentLinkModel::AmountResult::accepted);
        }
        const int a = m.itemFor(0);
        m.toggle(a);
        EXPECT_TRUE(m.items()[size_t(a)].isSelected);
        EXPECT_DOUBLE_EQ(m.items()[size_t(a)].linkedAmount, c.expected);
        // Unticking hands the row's amount back to the unused part and leaves the other bill's
        // link alone.
        m.toggle(a);
        EXPECT_DOUBLE_EQ(m.items()[size_t(a)].linkedAmount, 0.0);
        EXPECT_DOUBLE_EQ(m.unusedBalance(), c.paid - c.alreadyLinkedElsewhere);
    }
}

TEST(PaymentLinkModelTest, TypedAmountsAreCappedAtTheOpenBalanceAndDoneRefusesOverLinking)
{
    PaymentLinkModel m(1000, {offered("a", 700), offered("b", 500)});
    const int a = m.itemFor(0);
    m.toggle(a);
    // 800 is above the open 700, so the call reports overBalance and the row stands at 700, the
    // most it can take.
    EXPECT_EQ(m.setLinkedAmount(a, 800), PaymentLinkModel::AmountResult::overBalance);
    EXPECT_DOUBLE_EQ(m.items()[size_t(a)].linkedAmount, 700.0);
    // A negative amount leaves the row at 700, which is why the next tick finds 300 left.
    EXPECT_EQ(m.setLinkedAmount(a, -5), PaymentLinkModel::AmountResult::ignored);
    const int b = m.itemFor(1);
    m.toggle(b); // takes the 300 left
    EXPECT_DOUBLE_EQ(m.items()[size_t(b)].linkedAmount, 300.0);
    EXPECT_FALSE(m.canToggle(m.itemFor(0)) == false); // a selected row can always be unticked
    // Typing is limited by the bill's own balance, not by the amount paid. 500 is accepted
    // although 700 + 500 is 200 more than the 1,000 paid; the unused balance goes negative and
    // done is the step that refuses.
    EXPECT_EQ(m.setLinkedAmount(b, 500), PaymentLinkModel::AmountResult::accepted);
    EXPECT_DOUBLE_EQ(m.unusedBalance(), -200.0);
    EXPECT_FALSE(m.done());
    EXPECT_EQ(m.setLinkedAmount(b, 300), PaymentLinkModel::AmountResult::accepted);
    const auto done = m.done();
    ASSERT_TRUE(done);
    ASSERT_EQ(done->size(), 2u);
    // 500 open less 300 linked.
    EXPECT_DOUBLE_EQ((*done)[1].remainingBalance, 200.0);
    // An emptied box links nothing and drops the row from the result.
    EXPECT_EQ(m.setLinkedAmount(b, 0), PaymentLinkModel::AmountResult::accepted);
    EXPECT_EQ(m.done()->size(), 1u);
}

TEST(PaymentLinkModelTest, EarlierLinksKeepTheirBalanceFromTheOfferedTransaction)
{
    PaymentLinkEntry earlier;
    // This copy says 999 and its remaining balance 0, while the offered transaction says 700, so
    // the amount given on ticking again reveals which figure the model goes by.
    earlier.transaction = offered("a", 999);
    earlier.transactionId = QStringLiteral("a");
    earlier.amount = 200;
    earlier.remainingBalance = 0; // a result given back without "balance"
    PaymentLinkModel m(500, {offered("a", 700)});
    m.prePopulate({earlier});
    ASSERT_EQ(m.items().size(), 1u);
    EXPECT_DOUBLE_EQ(m.unusedBalance(), 300.0);
    // The first toggle unticks the restored row and the second ticks it again, which works out its
    // amount afresh instead of bringing back the earlier 200.
    m.toggle(0);
    m.toggle(0);
    EXPECT_DOUBLE_EQ(m.items()[0].linkedAmount, 500.0); // min(700 offered, 500 left), not 0
    // Reset also drops links that were filled in beforehand, so the full 500 is free again.
    m.reset();
    EXPECT_TRUE(m.items().empty());
    EXPECT_DOUBLE_EQ(m.unusedBalance(), 500.0);
}

TEST(PaymentLinkTextTest, PlainDecimalsAndReadingAmounts)
{
    // A whole number still gets one decimal, and 0.1 prints without stray binary digits.
    EXPECT_EQ(plainDecimalText(500), QStringLiteral("500.0"));
    EXPECT_EQ(plainDecimalText(250.5), QStringLiteral("250.5"));
    EXPECT_EQ(plainDecimalText(0.1), QStringLiteral("0.1"));
    // Text with a thousands comma is refused and not read as 1 or 1000, so a grouped amount can't
    // be fed back as it is shown. Spaces at either end are accepted.
    EXPECT_FALSE(amounts::readNumber(QStringLiteral("1,000")));
    EXPECT_FALSE(amounts::readNumber(QStringLiteral("abc")));
    EXPECT_FALSE(amounts::readNumber(QString()));
    EXPECT_EQ(amounts::readNumber(QStringLiteral(" 12.5 ")), 12.5);
}

// --- the form ---------------------------------------------------------------------------------

class PaymentFormLogicTest : public MoneyScreenTest {
protected:
    // Hands over an initialized form that the caller owns. The short wait lets the event loop run
    // before a test sets or reads fields.
    std::unique_ptr<PaymentFormLogic> form(PaymentFormArgs args)
    {
        auto logic = std::make_unique<PaymentFormLogic>(std::move(args));
        logic->initialize();
        QTest::qWait(20);
        return logic;
    }
    // The form opened on the party p-1, Ramesh Traders.
    std::unique_ptr<PaymentFormLogic> formOnRamesh()
    {
        PaymentFormArgs args;
        args.party = repo<PartyRepository>()->getById(QStringLiteral("p-1"));
        return form(std::move(args));
    }
    PaymentLinkEntry entry(const TransactionModel& t, double amount) { return linkEntry(t, amount); }
};

TEST_F(PaymentFormLogicTest, BillModeStartsWithTheDueAmountAndCapsTheAmountAtIt)
{
    struct Case {
        const char* name;
        double total;
        double due;
        QString startAmount;
        QString typed;
        QString shownAmount;
        QString shownTotal;
        double balance;
    };
    // With 500 due, a typed 700 is cut back and shown as 500.00, while a typed 200 stays as it was
    // typed and leaves 300. With nothing due, the typed 50 falls back to 0.00. The total follows
    // the due amount, not the bill's 800.
    const std::vector<Case> cases = {
        {"500 due, 700 typed", 800, 500, QStringLiteral("500.00"), QStringLiteral("700"), QStringLiteral("500.00"), QStringLiteral("500.00"), 0},
        {"500 due, 200 typed", 800, 500, QStringLiteral("500.00"), QStringLiteral("200"), QStringLiteral("200"), QStringLiteral("500.00"), 300},
        {"nothing due", 800, 0, QStringLiteral("0.00"), QStringLiteral("50"), QStringLiteral("0.00"), QStringLiteral("0.00"), 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so each needs a sale id of its own.
        const QString sale = QStringLiteral("sale-%1").arg(++n);
        addSale(sale, c.total, c.due);
        PaymentFormArgs args;
        args.saleId = sale;
        args.isPurchaseSalePayment = true;
        auto logic = form(args);
        EXPECT_EQ(logic->amountText(), c.startAmount);
        EXPECT_EQ(logic->balanceDueText(), Utils::formatAmount(c.due));
        // The form was given only the sale id; the party and the single link are found from the
        // bill.
        EXPECT_EQ(logic->selectedPartyId(), QStringLiteral("p-1"));
        ASSERT_EQ(logic->linkedTransactions().size(), 1u);
        logic->setAmountText(c.typed);
        EXPECT_EQ(logic->amountText(), c.shownAmount);
        EXPECT_EQ(logic->totalAmountText(), c.shownTotal);
        EXPECT_EQ(logic->balanceText(), Utils::formatAmount(c.balance));
        // The bill being paid is already linked, so the form offers no further linking.
        EXPECT_FALSE(logic->shouldShowLinkPaymentButton());
    }
}

TEST_F(PaymentFormLogicTest, LinkedEntriesFillTheBoxesAndTheBalanceFollowsTheAmount)
{
    const auto a = addBill(QStringLiteral("bill-a"), 400, 400);
    const auto b = addBill(QStringLiteral("bill-b"), 300, 300);
    auto logic = formOnRamesh();
    EXPECT_TRUE(logic->shouldShowLinkPaymentButton());
    logic->setAmountText(QStringLiteral("800"));
    logic->handleLinkedPaymentData({entry(a, 400), entry(b, 200)});
    // The total is the sum of the linked amounts, 400 + 200, and not the 800 typed.
    EXPECT_DOUBLE_EQ(logic->totalAmount(), 600.0);
    EXPECT_EQ(logic->totalAmountText(), QStringLiteral("600.00"));
    // Directly after linking, the balance is what bill-b still has open, 300 less 200, and not 800
    // less 600.
    EXPECT_EQ(logic->balanceText(), Utils::formatAmount(100));
    EXPECT_EQ(logic->amountText(), QStringLiteral("800"));
    logic->setAmountText(QStringLiteral("900"));
    // Once an amount is typed again, the balance becomes that amount less the linked total: 900 -
    // 600 = 300.
    EXPECT_DOUBLE_EQ(logic->balanceAmount(), 300.0);
    // An empty result changes nothing; another party drops the links.
    logic->handleLinkedPaymentData({});
    EXPECT_EQ(logic->linkedTransactions().size(), 2u);
    logic->selectParty(QStringLiteral("p-2"));
    EXPECT_TRUE(logic->linkedTransactions().empty());
    EXPECT_FALSE(logic->shouldShowLinkPaymentButton()); // p-2 owes nothing
}

TEST_F(PaymentFormLogicTest, FieldChecksNameTheFirstFault)
{
    struct Case {
        const char* name;
        qint64 type;
        QString amount;
        QString expected;
    };
    // The message for an empty box depends on the payment type: received for 1, paid for 2. Zero
    // and negative amounts share one message, as both can be read as numbers but neither can be
    // paid.
    const std::vector<Case> cases = {
        {"empty in", 1, QString(), QStringLiteral("Please enter received amount")},
        {"empty out", 2, QString(), QStringLiteral("Please enter paid amount")},
        {"letters", 1, QStringLiteral("abc"), QStringLiteral("Please enter a valid number")},
        {"thousands comma", 1, QStringLiteral("1,000"), QStringLiteral("Please enter a valid number")},
        {"zero", 1, QStringLiteral("0"), QStringLiteral("Amount must be greater than 0")},
        {"negative", 2, QStringLiteral("-5"), QStringLiteral("Amount must be greater than 0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaymentFormArgs args;
        args.paymentType = c.type;
        auto logic = form(args);
        logic->setAmountText(c.amount);
        // Faults are collected per field and not cut off at the first one: no party is set here
        // either, so its error stands beside the one for the amount.
        const auto errors = logic->validateFields();
        EXPECT_EQ(errors.at(PaymentFormLogic::Field::amount), c.expected);
        EXPECT_EQ(errors.at(PaymentFormLogic::Field::party), QStringLiteral("Please select a party first"));
        // An empty receipt number counts as a fault only for type 2, money paid out.
        EXPECT_EQ(errors.count(PaymentFormLogic::Field::receiptNo), c.type == 2 ? 1u : 0u);
        // The save runs the same checks itself and leaves a general message in lastError, while
        // the exact reasons stay with the fields.
        EXPECT_EQ(waitForTask(logic->savePayment()), PaymentFormLogic::SaveOutcome::invalid);
        EXPECT_EQ(logic->lastError(), QStringLiteral("Please fix the errors and try again"));
    }
    EXPECT_EQ(payments(), 0);
}

TEST_F(PaymentFormLogicTest, SavingAPaymentLinkedToTwoBillsSettlesThemOnceWithThePickedDate)
{
    const auto a = addBill(QStringLiteral("bill-a"), 400, 400);
    const auto b = addBill(QStringLiteral("bill-b"), 300, 300);
    auto logic = formOnRamesh();
    logic->chooseAccount(QStringLiteral("bank-1"));
    logic->setReceiptNo(QStringLiteral("R-7"));
    const QDateTime picked(QDate(2025, 6, 3), QTime(0, 0));
    logic->setPaymentDate(picked);
    logic->setAmountText(QStringLiteral("700"));
    logic->handleLinkedPaymentData({entry(a, 400), entry(b, 300)});

    // A second press while the first save runs (its send is on the way) saves nothing more.
    NetworkHelper::setOverrideForTests(true);
    // A QCoro task starts running when it is called, so the first save is already under way,
    // waiting at some point inside. The second call then returns busy instead of queueing another
    // payment.
    auto first = logic->savePayment();
    EXPECT_EQ(waitForTask(logic->savePayment()), PaymentFormLogic::SaveOutcome::busy);
    EXPECT_EQ(waitForTask(std::move(first)), PaymentFormLogic::SaveOutcome::saved);
    EXPECT_EQ(payments(), 1);
    EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("bill-a")), 0.0);
    EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("bill-b")), 0.0);
    // The save reports only an outcome, so the stored payment is found by its type; the count of
    // one checked above makes the first row the right one.
    const auto rows = database->customSelect(QStringLiteral(
        "SELECT id FROM transactions WHERE transaction_type_id = 't-in' AND deleted_at IS NULL"));
    const auto payment = repo<TransactionRepository>()->getById(rows.front().readText(QStringLiteral("id")));
    ASSERT_TRUE(payment);
    // Compared as a local date, because local midnight can fall on the previous day in UTC: at
    // UTC+5:30, 00:00 on 3 June is 18:30 on 2 June.
    EXPECT_EQ(payment->transactionDate->toLocalTime().date(), picked.date());
    EXPECT_EQ(payment->paymentStatus, 3);
    // A single ledger row shows that the second press did not post the money to the bank twice.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM account_transactions WHERE account_id = 'bank-1' AND deleted_at IS NULL")), 1);
}

TEST_F(PaymentFormLogicTest, ASaleReturnSettlesNoMoreThanWasTyped)
{
    addSale(QStringLiteral("ret-1"), 500, 500, QStringLiteral("t-return"));
    PaymentFormArgs args;
    // Type 2 pays money out. The form still fills in the return's full 500 and locks the party to
    // the one on the return.
    args.paymentType = 2;
    args.saleId = QStringLiteral("ret-1");
    auto logic = form(args);
    EXPECT_EQ(logic->amountText(), QStringLiteral("500.00"));
    EXPECT_TRUE(logic->partyLocked());
    logic->chooseAccount(QStringLiteral("cash-1"));
    // Payments out need a receipt number, so without this line the save would come back as
    // invalid.
    logic->setReceiptNo(QStringLiteral("V-1"));
    logic->setAmountText(QStringLiteral("300"));
    ASSERT_EQ(waitForTask(logic->savePayment()), PaymentFormLogic::SaveOutcome::saved);
    // The form was opened by the id ret-1, but the balance is kept on the transaction txn-ret-1.
    // 500 less the typed 300 leaves 200.
    EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("txn-ret-1")), 200.0);
}

TEST_F(PaymentFormLogicTest, EditingRestoresAccountChequeAndLinksFromThePaymentsOwnLines)
{
    struct Case {
        const char* name;
        QString account; // kChequeEntry for a cheque
        bool linked;
    };
    const std::vector<Case> cases = {
        {"bank without links", QStringLiteral("bank-1"), false},
        {"cash with a link", QStringLiteral("cash-1"), true},
        {"cheque with a link", PaymentFormLogic::kChequeEntry, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter goes into the bill id, the reference and the receipt number, so the query by
        // receipt_no finds this round's payment and no earlier one.
        const QString bill = QStringLiteral("bill-%1").arg(++n);
        const auto t = addBill(bill, 400, 400);
        auto logic = formOnRamesh();
        logic->chooseAccount(c.account);
        if (c.account == PaymentFormLogic::kChequeEntry)
            logic->setChequeNo(QStringLiteral("CHQ-55"));
        logic->setReference(QStringLiteral("UTR-%1").arg(n));
        logic->setReceiptNo(QStringLiteral("R-%1").arg(n));
        logic->setAmountText(QStringLiteral("500"));
        if (c.linked)
            logic->handleLinkedPaymentData({entry(t, 400)});
        ASSERT_EQ(waitForTask(logic->savePayment()), PaymentFormLogic::SaveOutcome::saved);
        const auto rows = database->customSelect(QStringLiteral("SELECT id FROM transactions WHERE receipt_no = ? AND deleted_at IS NULL"),
                                                 {db::toSql(QStringLiteral("R-%1").arg(n))});
        ASSERT_EQ(rows.size(), 1u);
        auto stored = repo<TransactionRepository>()->getById(rows.front().readText(QStringLiteral("id")));

        PaymentFormArgs edit;
        // Only the stored payment is passed in, so the account, cheque number and links must all
        // be recovered from saved data.
        edit.payment = stored;
        auto again = form(edit);
        EXPECT_EQ(again->accountPickValue(), c.account);
        // The whole payment comes back, including the 100 that a linked case leaves above its 400
        // link.
        EXPECT_EQ(again->amountText(), QStringLiteral("500.00"));
        EXPECT_EQ(again->receiptNo(), stored->receiptNo.value_or(QString()));
        EXPECT_EQ(again->linkedTransactions().size(), c.linked ? 1u : 0u);
        if (c.account == PaymentFormLogic::kChequeEntry)
            EXPECT_EQ(again->chequeNo(), QStringLiteral("CHQ-55"));
        else
            EXPECT_EQ(again->reference(), QStringLiteral("UTR-%1").arg(n));
        // Saving unchanged keeps the bill settled exactly once.
        ASSERT_EQ(waitForTask(again->savePayment()), PaymentFormLogic::SaveOutcome::saved);
        // Settling again without first undoing the earlier settlement would push a linked bill
        // from 0 to -400. The bank case has no link, so its bill must still show the full 400.
        EXPECT_DOUBLE_EQ(balanceOf(bill), c.linked ? 0.0 : 400.0);
    }
}

TEST_F(PaymentFormLogicTest, SaveRefusesMissingAccountAndLinksAboveTheAmount)
{
    const auto a = addBill(QStringLiteral("bill-a"), 400, 400);
    auto logic = formOnRamesh();
    logic->setAmountText(QStringLiteral("300"));
    EXPECT_EQ(waitForTask(logic->savePayment()), PaymentFormLogic::SaveOutcome::invalid);
    // Party and amount are in order here, so the missing account is what stops the save, and it
    // gets its own message instead of the general one.
    EXPECT_EQ(logic->lastError(), QStringLiteral("Please select a payment account"));
    logic->chooseAccount(QStringLiteral("bank-1"));
    logic->handleLinkedPaymentData({entry(a, 400)});
    // The form takes the link of 400 although only 300 was typed; the save is where links above
    // the amount are refused.
    EXPECT_EQ(waitForTask(logic->savePayment()), PaymentFormLogic::SaveOutcome::invalid);
    // Both refusals must come before anything is written, so there is no payment and the bill
    // keeps its 400.
    EXPECT_EQ(payments(), 0);
    EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("bill-a")), 400.0);
}

} // namespace
