// The money of sale and purchase bills stays exact: a bounced cheque counts once whatever
// becomes of its bill, totals and balances are kept in paise, and links never pay a bill beyond
// what it has open.

#include "document_fixture.h"
#include "composition/money_holders.h"

#include "cubit/cheque/cheque_cubit.h"
#include "repositories/cheque_repository.h"
#include "repositories/purchase_item_repository.h"
#include "repositories/sale_item_repository.h"

namespace {

// One side of the books: sale bills of cust-1 or purchase bills of supp-1. `sign` turns what the
// party owes us (+) into the fixture's signed party balance.
struct Side {
    // Labels the failure trace in the test that loops over both sides; the parameterised suites
    // carry names of their own.
    const char* name;
    bool sale;
    // A supplier we owe 600 stands at -600 in the fixture, and -600 * -1.0 gives 600. That lets a
    // sale and a purchase share one set of expected figures.
    double sign;
};

const Side kSale{"sale", true, 1.0};
const Side kPurchase{"purchase", false, -1.0};

// Creates, edits, deletes and reads bills by `Side`, so each test body is written once and run for
// sales and for purchases. The helpers report a refused save through an empty id or false, plus
// the text in `error`, and leave it to the test to decide whether that was expected.
class DocumentMoney : public DocumentTest {
protected:
    void TearDown() override
    {
        // Null when the test never asked for cheques().
        if (m_cheques)
            m_cheques->close();
        // Let go before the base fixture tears down, because the holder was built from that
        // fixture's getIt().
        m_cheques.reset();
        DocumentTest::TearDown();
    }

    // Built on first use, so tests without cheques do not pay for it. The list is loaded at that
    // moment; a cheque made by a later bill needs another loadCheques().
    ChequeCubit& cheques()
    {
        if (!m_cheques) {
            m_cheques = std::shared_ptr<ChequeCubit>(makeChequeCubit(getIt()));
            waitForTask(m_cheques->loadCheques());
        }
        return *m_cheques;
    }

    static QString partyOf(const Side& side) { return side.sale ? QStringLiteral("cust-1") : QStringLiteral("supp-1"); }
    // What the party owes us (+) or we owe it (-), from the side's point of view.
    double owed(const Side& side) { return side.sign * partyBalance(partyOf(side)); }

    // Creates a bill of `total` (one line of item-b) with the payments and links; its id, or
    // empty with the failure in `error`.
    QString createBill(const Side& side, double total, std::vector<TransactionPaymentModel> payments, const Json& linked = Json::array())
    {
        // Cleared first, so a message left by an earlier refused save cannot be taken for this
        // one's.
        error.clear();
        if (side.sale) {
            // The running number gives each bill a number of its own, as a second bill with a
            // stored number is refused. A single line of quantity 1 priced at the total makes line
            // and header agree.
            waitForTask(sales().createSaleOrder({saleLine(QStringLiteral("item-b"), 1, total)}, linked, payments,
                                                saleHeader(2, total, QStringLiteral("B-%1").arg(++m_number))));
            error = failureOf(sales());
            return error.isEmpty() ? sales().lastSavedId().value_or(QString()) : QString();
        }
        // The counter is shared by both sides, so a purchase made after B-1 is P-2. No batches are
        // picked.
        waitForTask(purchases().createPurchaseOrder({}, {}, {purchaseLine(QStringLiteral("item-b"), 1, total)}, linked, payments,
                                                    purchaseHeader(2, total, QStringLiteral("P-%1").arg(++m_number))));
        error = failureOfPurchase(purchases());
        return error.isEmpty() ? purchases().lastSavedId().value_or(QString()) : QString();
    }
    // Saves the stored bill again with its lines, the given payments and links; true when stored.
    bool editBill(const Side& side, const QString& id, std::vector<TransactionPaymentModel> payments, const Json& linked = Json::array(),
                  std::optional<double> total = std::nullopt)
    {
        error.clear();
        if (side.sale) {
            // The header is read back and dereferenced at once, so `id` must name a stored bill.
            SaleModel header = *repo<SaleRepository>()->getById(id);
            // The two header totals change together while the lines go back as stored: an edit to
            // 900 still carries its line of 1,000.
            if (total)
                header.totalAmount = header.totalAmountWithTax = *total;
            waitForTask(sales().updateSale(header, repo<SaleItemRepository>()->getBySaleId(id), payments, linked, {}, std::nullopt));
            error = failureOf(sales());
        } else {
            PurchaseModel header = *repo<PurchaseRepository>()->getById(id);
            if (total)
                header.totalAmount = header.totalAmountWithTax = *total;
            waitForTask(purchases().updatePurchaseOrder(header, repo<PurchaseItemRepository>()->getByPurchaseId(id), payments, linked, {},
                                                        BatchSelections{}));
            error = failureOfPurchase(purchases());
        }
        return error.isEmpty();
    }
    // True when the delete task yields a value; what that value holds is not looked at.
    bool deleteBill(const Side& side, const QString& id)
    {
        if (side.sale)
            return waitForTask(sales().deleteSaleOrder(id)).has_value();
        return waitForTask(purchases().deletePurchaseOrder(id)).has_value();
    }
    std::optional<TransactionModel> ledgerOf(const Side& side, const QString& id)
    {
        return side.sale ? repo<TransactionRepository>()->getBySaleId(id) : repo<TransactionRepository>()->getByPurchaseId(id);
    }
    // Payment lines in the form editBill takes them back. Lines of type 4 are left out, since
    // links travel through the separate `linked` argument.
    std::vector<TransactionPaymentModel> linesOf(const Side& side, const QString& id)
    {
        std::vector<TransactionPaymentModel> out;
        for (const auto& l : side.sale ? repo<TransactionPaymentRepository>()->getBySaleId(id)
                                       : repo<TransactionPaymentRepository>()->getByPurchaseId(id))
            if (l.paymentType != 4)
                out.push_back(l);
        return out;
    }
    ChequeModel chequeOf(const Side& side, const QString& id)
    {
        // Takes the first type 2 line that has a cheque behind it, so a bill under test should
        // carry one cheque at most.
        for (const auto& l : linesOf(side, id))
            if (l.paymentType == 2 && l.id)
                if (auto c = repo<ChequeRepository>()->getByTransactionPaymentId(*l.id))
                    return *c;
        // A fatal assertion cannot be used in a function that returns a value. The test goes on
        // with an empty model, whose missing id callers turn into an empty string.
        ADD_FAILURE() << "no cheque on " << id.toStdString();
        return {};
    }
    // Checks the party, the bill's balance and status (none: the bill is gone).
    void expectMoney(const Side& side, const QString& id, double owedNow, std::optional<std::pair<double, qint64>> bill, const char* where)
    {
        SCOPED_TRACE(where);
        EXPECT_NEAR(owed(side), owedNow, 1e-9) << "what the party owes";
        const auto txn = ledgerOf(side, id);
        // With no expected pair the ledger must be gone, and the early return keeps the checks
        // below from reading it.
        if (!bill) {
            EXPECT_FALSE(txn.has_value()) << "the deleted bill's ledger is gone";
            return;
        }
        // Guards the reads below. It leaves this method but not the calling test, which carries on
        // with its next step.
        ASSERT_TRUE(txn.has_value());
        EXPECT_NEAR(txn->balanceAmount, bill->first, 1e-9) << "the bill's balance";
        // The statuses follow the open amount in these tests: for a bill of 1,000, 1 with 1,000
        // open, 2 with 600 open and 3 with nothing open.
        EXPECT_EQ(txn->paymentStatus, bill->second) << "the bill's status";
    }

    // Failure text of the last createBill or editBill, empty after a success. Tests stream it into
    // their assertions.
    QString error;

private:
    std::shared_ptr<ChequeCubit> m_cheques;
    // Starts again at 0 in each test, because GoogleTest builds a fresh fixture object for each
    // one.
    int m_number = 0;
};

// --- a bounced cheque counts once -------------------------------------------------------------

// What is done with a bill of 1,000 paid with a cheque of 400 once the cheque bounced.
enum class AfterBounce { deleteBill, editRemovingCheque, editKeepingCheque, reopenCheque, depositCheque };

struct ChequeFlow {
    // Becomes the last part of the test's name, so it must be unique in its suite and made of
    // letters, digits or underscores.
    const char* name;
    Side side;
    AfterBounce then;
};

class BouncedCheque : public DocumentMoney, public ::testing::WithParamInterface<ChequeFlow> {};

// The bounce is checked first, then one follow-up from the same state. Each follow-up would expose
// the 400 being given back a second time.
TEST_P(BouncedCheque, CountsOnceForThePartyAndReopensTheBill)
{
    const ChequeFlow& flow = GetParam();
    const Side& side = flow.side;
    // The cheque names no account; the deposit flow names acc-bank itself when it transfers the
    // cheque.
    const QString id = createBill(side, 1000, {pay(2, 400, std::nullopt, QStringLiteral("CHQ-4"))});
    ASSERT_FALSE(id.isEmpty()) << error.toStdString();
    // 1,000 - 400 = 600 for both the party and the bill.
    expectMoney(side, id, 600, std::pair{600.0, qint64(2)}, "the bill with its cheque");

    const QString chequeId = chequeOf(side, id).id.value_or(QString());
    // Status 3 is the bounce. It puts the 400 back, 600 + 400 = 1,000, and the bill returns to
    // status 1 as if nothing had been paid.
    ASSERT_TRUE(waitForTask(cheques().updateChequeStatus(chequeId, 3)));
    expectMoney(side, id, 1000, std::pair{1000.0, qint64(1)}, "the cheque bounced");
    // Checked before the branches, so books upset by the bounce are told apart from books upset by
    // what follows.
    expectBooksConsistent("after the bounce");

    switch (flow.then) {
    case AfterBounce::deleteBill:
        ASSERT_TRUE(deleteBill(side, id));
        // The delete takes off 1,000 and must leave the cheque alone. Giving back the bounced 400
        // once more would leave the party at 400.
        expectMoney(side, id, 0, std::nullopt, "the bill deleted");
        break;
    case AfterBounce::editRemovingCheque:
        // No payments are passed, which removes the cheque row. Undoing the 400 again here would
        // show 1,400.
        ASSERT_TRUE(editBill(side, id, {})) << error.toStdString();
        expectMoney(side, id, 1000, std::pair{1000.0, qint64(1)}, "the cheque row removed");
        EXPECT_FALSE(repo<ChequeRepository>()->getById(chequeId).has_value());
        break;
    case AfterBounce::editKeepingCheque: {
        // The bounced line is still on the bill with its 400, yet it must not count as paid;
        // counting it would bring the balance down to 600.
        ASSERT_TRUE(editBill(side, id, linesOf(side, id))) << error.toStdString();
        expectMoney(side, id, 1000, std::pair{1000.0, qint64(1)}, "saved again with the cheque row");
        // The edit must carry the bounce over; a status reset by the save would make the
        // re-opening below prove nothing.
        EXPECT_EQ(repo<ChequeRepository>()->getById(chequeId)->chequeStatus, 3);
        // Presented again: the cheque counts once more, for the party and for the bill.
        ASSERT_TRUE(waitForTask(cheques().updateChequeStatus(chequeId, 1)));
        expectMoney(side, id, 600, std::pair{600.0, qint64(2)}, "the kept cheque re-opened");
        // This delete starts with a cheque that counts again, so both parts are undone: 600 -
        // 1,000 + 400 = 0.
        ASSERT_TRUE(deleteBill(side, id));
        expectMoney(side, id, 0, std::nullopt, "then the bill deleted");
        break;
    }
    case AfterBounce::reopenCheque:
        ASSERT_TRUE(waitForTask(cheques().updateChequeStatus(chequeId, 1)));
        expectMoney(side, id, 600, std::pair{600.0, qint64(2)}, "the cheque re-opened");
        break;
    case AfterBounce::depositCheque:
        // The transfer goes straight from bounced to deposited, with no re-opening between, and
        // must count the 400 again by itself.
        ASSERT_TRUE(waitForTask(cheques().transferCheque(QStringLiteral("acc-bank"), chequeId, std::nullopt, QDateTime::currentDateTime())));
        expectMoney(side, id, 600, std::pair{600.0, qint64(2)}, "the cheque deposited after all");
        // The deposit of a customer's cheque brings 400 in, and that of our own cheque to a
        // supplier takes 400 out.
        EXPECT_DOUBLE_EQ(accountBalance(QStringLiteral("acc-bank")), side.sale ? 400 : -400);
        break;
    }
    expectBooksConsistent("at the end");
}

INSTANTIATE_TEST_SUITE_P(Flows, BouncedCheque,
                         ::testing::Values(ChequeFlow{"SaleDeleted", kSale, AfterBounce::deleteBill},
                                           ChequeFlow{"SaleEditedWithoutTheCheque", kSale, AfterBounce::editRemovingCheque},
                                           ChequeFlow{"SaleEditedKeepingTheCheque", kSale, AfterBounce::editKeepingCheque},
                                           ChequeFlow{"SaleChequeReopened", kSale, AfterBounce::reopenCheque},
                                           ChequeFlow{"SaleChequeDeposited", kSale, AfterBounce::depositCheque},
                                           ChequeFlow{"PurchaseDeleted", kPurchase, AfterBounce::deleteBill},
                                           ChequeFlow{"PurchaseEditedWithoutTheCheque", kPurchase, AfterBounce::editRemovingCheque},
                                           ChequeFlow{"PurchaseEditedKeepingTheCheque", kPurchase, AfterBounce::editKeepingCheque},
                                           ChequeFlow{"PurchaseChequeReopened", kPurchase, AfterBounce::reopenCheque},
                                           ChequeFlow{"PurchaseChequeDeposited", kPurchase, AfterBounce::depositCheque}),
                         [](const ::testing::TestParamInfo<ChequeFlow>& info) { return std::string(info.param.name); });

// A deposited cheque keeps its deposit when its bill is saved again; removing the cheque from the
// bill takes the deposit off the account.
TEST_F(DocumentMoney, ADepositedChequeKeepsItsDepositThroughAnEditAndLeavesWithItsRow)
{
    // Both sides run on one database, so the second starts from what the first left. The sale
    // leaves its 100 in acc-bank, which is why balances are compared with `bankBefore`.
    for (const Side& side : {kSale, kPurchase}) {
        SCOPED_TRACE(side.name);
        const double bankBefore = accountBalance(QStringLiteral("acc-bank"));
        const QString id = createBill(side, 1000, {pay(2, 400, std::nullopt, QStringLiteral("CHQ-D")), pay(1, 100, QStringLiteral("acc-bank"))});
        ASSERT_FALSE(id.isEmpty()) << error.toStdString();
        const QString chequeId = chequeOf(side, id).id.value_or(QString());
        // The holder may have loaded its list in the sale's round, before the purchase's cheque
        // existed.
        waitForTask(cheques().loadCheques());
        ASSERT_TRUE(waitForTask(cheques().transferCheque(QStringLiteral("acc-bank"), chequeId, std::nullopt, QDateTime::currentDateTime())));
        const double in = side.sale ? 1 : -1;
        // The 400 of the cheque plus the 100 paid straight into the account.
        EXPECT_DOUBLE_EQ(accountBalance(QStringLiteral("acc-bank")), bankBefore + in * 500);

        ASSERT_TRUE(editBill(side, id, linesOf(side, id))) << error.toStdString();
        EXPECT_DOUBLE_EQ(accountBalance(QStringLiteral("acc-bank")), bankBefore + in * 500) << "the deposit stays through an edit";
        // The deposit moves money into the bank but changes nothing owed: 1,000 - 400 - 100 = 500.
        expectMoney(side, id, 500, std::pair{500.0, qint64(2)}, "saved again");

        // Keeps the line of 100, so the edit removes the cheque and nothing else.
        std::vector<TransactionPaymentModel> withoutCheque;
        for (const auto& l : linesOf(side, id))
            if (l.paymentType != 2)
                withoutCheque.push_back(l);
        ASSERT_TRUE(editBill(side, id, withoutCheque)) << error.toStdString();
        // The 500 falls by the deposited 400, and the direct payment of 100 stays.
        EXPECT_DOUBLE_EQ(accountBalance(QStringLiteral("acc-bank")), bankBefore + in * 100) << "the deposit leaves with its cheque";
        expectMoney(side, id, 900, std::pair{900.0, qint64(2)}, "the cheque row removed");
        expectBooksConsistent("after the edits");
    }
}

// --- totals in paise ------------------------------------------------------------------------

struct PaiseCase {
    const char* name;
    Side side;
    double total; // as the editor computed it, round-off off
    double paid;  // one cash payment
    // The total after rounding to two decimals: 1272.392975 is stored as 1272.39.
    double storedTotal;
    double storedBalance;
    qint64 status;
};

class DocumentPaise : public DocumentMoney, public ::testing::WithParamInterface<PaiseCase> {};

TEST_P(DocumentPaise, TotalsAndBalancesAreStoredInPaise)
{
    const PaiseCase& c = GetParam();
    const QString id = createBill(c.side, c.total, {pay(1, c.paid, QStringLiteral("acc-cash"))});
    ASSERT_FALSE(id.isEmpty()) << error.toStdString();
    const double headerTotal = c.side.sale ? repo<SaleRepository>()->getById(id)->totalAmountWithTax
                                           : repo<PurchaseRepository>()->getById(id)->totalAmountWithTax;
    // Compared exactly and not within a tolerance: the stored figure must be the very double that
    // the literal gives.
    EXPECT_EQ(headerTotal, c.storedTotal);
    const auto txn = ledgerOf(c.side, id);
    ASSERT_TRUE(txn.has_value());
    EXPECT_EQ(txn->amount, c.storedTotal);
    // Paying 1272.39 must close the bill. With an unrounded total 0.002975 would stay open, and
    // the status would not reach 3.
    EXPECT_EQ(txn->balanceAmount, c.storedBalance);
    EXPECT_EQ(txn->paymentStatus, c.status);
    EXPECT_NEAR(owed(c.side), c.storedBalance, 1e-9);

    // Saved again unchanged: the same figures.
    ASSERT_TRUE(editBill(c.side, id, linesOf(c.side, id))) << error.toStdString();
    // The second save starts from the stored, already rounded header, so rounding again must not
    // move a paisa.
    EXPECT_EQ(ledgerOf(c.side, id)->balanceAmount, c.storedBalance);
    EXPECT_EQ(ledgerOf(c.side, id)->paymentStatus, c.status);
    EXPECT_NEAR(owed(c.side), c.storedBalance, 1e-9);
}

// 100.125 has an exact binary form, so it is a true tie. It must go up to 100.13; rounding half to
// even would give 100.12.
INSTANTIATE_TEST_SUITE_P(Cases, DocumentPaise,
                         ::testing::Values(PaiseCase{"SalePaidThePrintedTotal", kSale, 1272.392975, 1272.39, 1272.39, 0.0, 3},
                                           PaiseCase{"SalePartlyPaid", kSale, 1272.392975, 1000, 1272.39, 272.39, 2},
                                           PaiseCase{"SaleTieAwayFromZero", kSale, 100.125, 100.13, 100.13, 0.0, 3},
                                           PaiseCase{"PurchasePaidThePrintedTotal", kPurchase, 1272.392975, 1272.39, 1272.39, 0.0, 3},
                                           PaiseCase{"PurchasePartlyPaid", kPurchase, 1272.392975, 1000, 1272.39, 272.39, 2},
                                           PaiseCase{"PurchaseTieAwayFromZero", kPurchase, 100.125, 100.13, 100.13, 0.0, 3}),
                         [](const ::testing::TestParamInfo<PaiseCase>& info) { return std::string(info.param.name); });

// --- links never pay a bill beyond its amount ---------------------------------------------------

struct LinkLimitCase {
    const char* name;
    Side side;
    const char* payment; // an earlier payment of the party with money left
    // Balance of that payment before the test: 500 for pay-in-1 and 400 for pay-out-1.
    double paymentOpen;
};

class LinksBeyondTheBill : public DocumentMoney, public ::testing::WithParamInterface<LinkLimitCase> {};

TEST_P(LinksBeyondTheBill, AreRefusedAndNothingIsWritten)
{
    const LinkLimitCase& c = GetParam();
    // 400 is within what either payment has left, so a refusal can come from the bill's own limit
    // and not from the payment's.
    const Json tooMuch = links({{c.payment, 400}});
    // A bill of 1,000 with 700 paid in cash has 300 open: a link of 400 would leave -100.
    EXPECT_TRUE(createBill(c.side, 1000, {pay(1, 700, QStringLiteral("acc-cash"))}, tooMuch).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("more than the 300.00 open"))) << error.toStdString();
    // Both tables are added up, so one query serves either side.
    EXPECT_EQ(scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM sales) + (SELECT COUNT(*) FROM purchases)")), 0);
    EXPECT_DOUBLE_EQ(repo<TransactionRepository>()->getById(QString::fromLatin1(c.payment))->balanceAmount, c.paymentOpen);
    // The 700 in cash belonged to the refused save and must not have reached the account.
    EXPECT_DOUBLE_EQ(accountBalance(QStringLiteral("acc-cash")), 0);
    EXPECT_NEAR(owed(c.side), 0, 1e-9);

    // What is open can be linked; lowering the bill below its links is refused on edit.
    const QString id = createBill(c.side, 1000, {pay(1, 700, QStringLiteral("acc-cash"))}, links({{c.payment, 300}}));
    ASSERT_FALSE(id.isEmpty()) << error.toStdString();
    // The bill is settled, yet the party stands at 300, which is 1,000 less the 700 in cash. A
    // link moves the balances of the bill and of the earlier payment, not the party's.
    expectMoney(c.side, id, 300, std::pair{0.0, qint64(3)}, "linked what was open");
    // At 900 with 700 in cash, 200 is open, less than the 300 linked.
    EXPECT_FALSE(editBill(c.side, id, linesOf(c.side, id), links({{c.payment, 300}}), 900.0));
    EXPECT_TRUE(error.contains(QStringLiteral("more than the 200.00 open"))) << error.toStdString();
    expectMoney(c.side, id, 300, std::pair{0.0, qint64(3)}, "the refused edit changed nothing");
    // A refused edit that had already handed the old link back would show the full opening balance
    // here.
    EXPECT_DOUBLE_EQ(repo<TransactionRepository>()->getById(QString::fromLatin1(c.payment))->balanceAmount, c.paymentOpen - 300);
    expectBooksConsistent("at the end");
}

INSTANTIATE_TEST_SUITE_P(Sides, LinksBeyondTheBill,
                         ::testing::Values(LinkLimitCase{"Sale", kSale, "pay-in-1", 500}, LinkLimitCase{"Purchase", kPurchase, "pay-out-1", 400}),
                         [](const ::testing::TestParamInfo<LinkLimitCase>& info) { return std::string(info.param.name); });

// --- a link to a payment whose cheque bounced pays nothing ------------------------------------

// What became of the cheque line of pay-in-1, a payment already linked by earlier bills.
struct LinkedChequeCase {
    const char* name;
    qint64 chequeStatus;
    bool lineDeleted;
    double billBalance; // of a new bill of 1,000 linking 50 of pay-in-1
};

class LinkToChequePayment : public DocumentMoney, public ::testing::WithParamInterface<LinkedChequeCase> {};

TEST_P(LinkToChequePayment, PaysOnlyWhileTheChequeStands)
{
    // Three links of 20 take 60 of the 500 on pay-in-1, which leaves 440, so the later link of 50
    // fits in every case.
    const LinkedChequeCase& c = GetParam();
    // The payment's link rows of earlier bills come before its cheque line.
    for (int n = 0; n < 3; ++n)
        ASSERT_FALSE(createBill(kSale, 100, {}, links({{"pay-in-1", 20}})).isEmpty()) << error.toStdString();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    TransactionPaymentModel line;
    line.id = QStringLiteral("pay-in-1-cheque");
    line.transactionId = QStringLiteral("pay-in-1");
    line.paymentType = 2;
    line.amount = 500;
    line.paymentDate = line.createdAt = now;
    if (c.lineDeleted)
        line.deletedAt = now;
    // The line and its cheque are written straight to their repositories. They set up the stored
    // state without going through a holder's save.
    repo<TransactionPaymentRepository>()->insert(line);
    ChequeModel cheque;
    cheque.id = QStringLiteral("cheque-pay-in-1");
    cheque.companyId = kCompany;
    cheque.transactionPaymentId = *line.id;
    cheque.amount = 500;
    cheque.chequeNo = QStringLiteral("000123");
    cheque.issueDate = cheque.createdAt = now;
    cheque.accountId = QStringLiteral("acc-bank");
    cheque.chequeStatus = c.chequeStatus;
    repo<ChequeRepository>()->insert(cheque);

    const QString id = createBill(kSale, 1000, {}, links({{"pay-in-1", 50}}));
    // The save succeeds even with a bounced cheque: the link is accepted and merely pays nothing.
    ASSERT_FALSE(id.isEmpty()) << error.toStdString();
    const auto txn = ledgerOf(kSale, id);
    ASSERT_TRUE(txn.has_value());
    EXPECT_NEAR(txn->balanceAmount, c.billBalance, 1e-9);
}

// A standing cheque lets the 50 count, 1,000 - 50 = 950; a bounced one leaves 1,000. In the last
// case the bounced cheque sits on a deleted line, so it has no say and the 50 counts.
INSTANTIATE_TEST_SUITE_P(Cheques, LinkToChequePayment,
                         ::testing::Values(LinkedChequeCase{"Bounced", 3, false, 1000}, LinkedChequeCase{"Deposited", 2, false, 950},
                                           LinkedChequeCase{"BouncedOnADeletedLine", 3, true, 950}),
                         [](const ::testing::TestParamInfo<LinkedChequeCase>& info) { return std::string(info.param.name); });

} // namespace
