/*
 * Checks that saving, changing and deleting a payment moves every figure that depends on it
 * together: linked bills, the party's balance, the account, cheques, the sync queue and the
 * activity log. The tests build a PaymentForm, run it through a PaymentCubit, wait for the task
 * and then read the tables directly. Refused actions must leave those tables as they were. The
 * last two tests cover the payment list: its pages and filters, and how a list already on show
 * follows a payment written by another cubit on the same database.
 */
#include "holder_fixture.h"
#include "composition/money_holders.h"

#include "cubit/payment/payment_cubit.h"
#include "repositories/account_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/party_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "db/tables/parties_table.h"
#include "db/tables/transaction_types_table.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Names for the numbers in the recorded state lists. The order must match the order of the cubit's
// states, or the sequences below would compare against the wrong ones.
enum StateIndex { Initial, Loading, ListLoaded, Success, Error };

// Each test starts with p-1 owing 1000, p-2 owing nothing, a bank account (type 1) and a cash
// account (type 2). The expected balances in the tests are worked out from these figures.
class PaymentCubitTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        // Payments in and out are found through these transaction types. A payment whose type row
        // is missing is refused, which a test below brings about by deleting "t-out".
        addTransactionType(QStringLiteral("t-in"), 1, 9, QStringLiteral("Payment In"));
        addTransactionType(QStringLiteral("t-out"), 2, 10, QStringLiteral("Payment Out"));
        addTransactionType(QStringLiteral("t-sale"), 1, 4, QStringLiteral("Sale"));
        addOwingCustomer(QStringLiteral("p-1"), QStringLiteral("Ramesh Traders"), 1000);
        addOwingCustomer(QStringLiteral("p-2"), QStringLiteral("Suresh Stores"), 0);
        addAccount(QStringLiteral("bank-1"), 1, QStringLiteral("bank-1"));
        addAccount(QStringLiteral("cash-1"), 2, QStringLiteral("cash-1"));
        cubit = std::shared_ptr<PaymentCubit>(makePaymentCubit(getIt()));
        seen = record(*cubit);
    }
    void TearDown() override
    {
        // Closed and released before the base fixture is torn down, so the fixture holds no cubit
        // when the base tear-down runs.
        cubit->close();
        cubit.reset();
        HolderTest::TearDown();
    }

    // An open sale bill of `amount` with `balance` still open.
    void addBill(const QString& id, double amount, double balance)
    {
        TransactionModel t;
        t.id = id;
        t.companyId = kCompany;
        t.transactionTypeId = QStringLiteral("t-sale");
        t.receiptNo = id;
        t.partyId = QStringLiteral("p-1");
        t.amount = amount;
        t.balanceAmount = balance;
        // The status is 1 whatever the two amounts are, so a bill added with 400 of 1000 open also
        // starts at 1.
        t.paymentStatus = 1;
        t.transactionDate = QDateTime::currentDateTimeUtc();
        t.createdAt = *t.transactionDate;
        repo<TransactionRepository>()->insert(t);
    }
    // Static so that the lambdas in the case tables, which capture nothing, can call it.
    static OrderedJson link(const char* id, double amount) { return OrderedJson{{"transactionId", id}, {"amount", amount}}; }

    // A payment in from p-1 of type 1, without links, mode or date. Tests change just the fields
    // they are about.
    PaymentForm form(double amount, const QString& account = QStringLiteral("bank-1"))
    {
        PaymentForm f{.accountId = account, .amount = amount, .partyId = QStringLiteral("p-1"), .paymentType = 1,
                      .receiptNo = QStringLiteral("R-1"), .referenceNo = QStringLiteral("UTR9")};
        return f;
    }
    // Table and column go into the SQL as text, since identifiers cannot be bound as parameters,
    // and the id is bound. It reads any numeric column, and one test uses it for payment_status.
    double balanceOf(const QString& table, const char* column, const QString& id)
    {
        return real(QStringLiteral("SELECT %1 AS v FROM %2 WHERE id = ?").arg(QLatin1String(column), table), id);
    }
    // Positive when the party owes us, negative when we owe it, so a payment in of 500 from a
    // party at 0 reads as -500.
    double owes(const QString& party)
    {
        const auto p = repo<PartyRepository>()->getById(party);
        return p->typeOfBalance == 1 ? *p->totalBalance : -*p->totalBalance;
    }
    // Tells payments from bills by their transaction type. It returns nothing for no payment and
    // also for two or more, so a test with several payments must take an id while just one is
    // live.
    std::optional<TransactionModel> onlyPayment()
    {
        const auto rows = database->customSelect(QStringLiteral(
            "SELECT id FROM transactions WHERE transaction_type_id IN ('t-in','t-out') AND deleted_at IS NULL"));
        if (rows.size() != 1)
            return std::nullopt;
        return repo<TransactionRepository>()->getById(rows.front().readText(QStringLiteral("id")));
    }
    // Throws when the current state is not PaymentError, so call it only after an action that was
    // refused.
    QString message() const { return std::get<PaymentError>(cubit->state()).message; }

    std::shared_ptr<PaymentCubit> cubit;
    std::shared_ptr<std::vector<int>> seen;
};

// One creation and what it must leave behind. lineType is the type of the payment's main line: 1
// for cash, 2 for a cheque, 3 for a bank account. balance is the part of the payment not yet used
// on bills, and status follows from it: 1 for unused, 2 for partly used, 3 for used up.
struct CreateCase {
    const char* name;
    QString account;
    std::optional<qint64> mode;
    std::optional<QString> chequeNo;
    std::vector<std::pair<const char*, double>> links;
    // A payment made from a document counts as used up whatever its links add up to: 500 with a
    // link of 100 is expected to have a balance of 0 and status 3.
    bool fromDocument;
    qint64 lineType;
    double balance;
    qint64 status;
    qint64 cheques;
    // Rows in the account's ledger. A payment by cheque names no account and writes none.
    qint64 entries;
};

TEST_F(PaymentCubitTest, CreateWritesEveryEffectInOneTransaction)
{
    // The links reduce the unused part: 500 less 300 leaves 200, and 400 plus 100 leaves 0. A link
    // to a document that does not exist still counts against the payment, so 50 for "ghost" leaves
    // 450, yet no bill changes.
    const std::vector<CreateCase> cases = {
        {"no links, bank", QStringLiteral("bank-1"), {}, {}, {}, false, 3, 500, 1, 0, 1},
        {"cash account", QStringLiteral("cash-1"), {}, {}, {}, false, 1, 500, 1, 0, 1},
        {"links cover part", QStringLiteral("bank-1"), {}, {}, {{"bill-a", 300}}, false, 3, 200, 2, 0, 1},
        {"links cover all", QStringLiteral("bank-1"), {}, {}, {{"bill-a", 400}, {"bill-b", 100}}, false, 3, 0, 3, 0, 1},
        {"from a document", QStringLiteral("bank-1"), {}, {}, {{"bill-a", 100}}, true, 3, 0, 3, 0, 1},
        {"cheque with number", QString(), 2, QStringLiteral(" 004512 "), {}, false, 2, 500, 1, 1, 0},
        {"cheque without number", QString(), 2, {}, {}, false, 2, 500, 1, 0, 0},
        {"missing document", QStringLiteral("bank-1"), {}, {}, {{"ghost", 50}}, false, 3, 450, 2, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No row here has the type 'x', so this removes bills and payments alike, and addBill can
        // use the same ids again for the next case.
        database->customStatement(QStringLiteral("DELETE FROM transactions WHERE transaction_type_id <> 'x'"), {});
        database->customStatement(QStringLiteral("DELETE FROM transaction_payments"), {});
        database->customStatement(QStringLiteral("DELETE FROM cheques"), {});
        database->customStatement(QStringLiteral("DELETE FROM account_transactions"), {});
        database->customStatement(QStringLiteral("DELETE FROM sync_queue"), {});
        database->customStatement(QStringLiteral("DELETE FROM local_activity_logs"), {});
        // Puts the party back at 1000, so that each case ends at 500. The accounts' own balances
        // are not reset and grow from case to case, which is why this test counts ledger entries
        // instead of reading them.
        database->customStatement(QStringLiteral("UPDATE parties SET total_balance = 1000, type_of_balance = 1"), {});
        addBill(QStringLiteral("bill-a"), 1000, 400);
        addBill(QStringLiteral("bill-b"), 100, 100);
        seen->clear();

        auto f = form(500, c.account);
        f.paymentMode = c.mode;
        f.chequeNo = c.chequeNo;
        f.fromDocument = c.fromDocument;
        for (const auto& [id, amount] : c.links)
            f.links.push_back(link(id, amount));
        waitForTask(cubit->createPayment(f));

        EXPECT_EQ(*seen, (std::vector<int>{Loading, Success}));
        const auto payment = onlyPayment();
        ASSERT_TRUE(payment);
        EXPECT_DOUBLE_EQ(payment->balanceAmount, c.balance);
        EXPECT_EQ(payment->paymentStatus, c.status);
        EXPECT_FALSE(payment->isSynced);
        const auto main = repo<TransactionPaymentRepository>()->getMainPaymentByTransactionId(*payment->id);
        ASSERT_TRUE(main);
        EXPECT_EQ(main->paymentType, c.lineType);
        // A payment by cheque stays at status 1, with or without a cheque number, while the others
        // are at 2 at once. An unset mode does not equal 2, so it falls on the second side.
        EXPECT_EQ(main->paymentStatus, c.mode == 2 ? 1 : 2);
        // One main line and two more for each link, so two links make five lines. The link to the
        // missing document gets its two as well.
        EXPECT_EQ(live(QStringLiteral("transaction_payments")), qint64(1 + 2 * c.links.size()));
        EXPECT_EQ(live(QStringLiteral("cheques")), c.cheques);
        EXPECT_EQ(live(QStringLiteral("account_transactions")), c.entries);
        // The party's balance drops by the full 500 in every case, however much of it is linked to
        // bills.
        EXPECT_DOUBLE_EQ(owes(QStringLiteral("p-1")), 500);
        EXPECT_EQ(queued(QStringLiteral("payment")), 1);
        EXPECT_EQ(queued(QStringLiteral("cheque")), c.cheques);
        EXPECT_EQ(logged(QStringLiteral("payment"), QStringLiteral("create")), 1);
        // The number was typed with blanks around it and must be stored without them.
        if (c.cheques)
            EXPECT_EQ(repo<ChequeRepository>()->getByTransactionPaymentId(*main->id)->chequeNo, QStringLiteral("004512"));
        // Works out what the bills should still have open. A link that is not for bill-a falls to
        // bill-b, so "ghost" has to subtract 0 there or it would spoil bill-b's figure.
        double aLeft = 400, bLeft = 100;
        for (const auto& [id, amount] : c.links)
            (QLatin1String(id) == QLatin1String("bill-a") ? aLeft : bLeft) -= QLatin1String(id) == QLatin1String("ghost") ? 0 : amount;
        EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("transactions"), "balance_amount", QStringLiteral("bill-a")), aLeft);
        EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("transactions"), "balance_amount", QStringLiteral("bill-b")), bLeft);
    }
}

TEST_F(PaymentCubitTest, BankBalanceFollowsTheEntryAndTypedDateIsThePaymentDate)
{
    auto f = form(750);
    // A fixed moment in UTC, so the comparison below shows that the typed date is stored, not the
    // time of saving.
    f.paymentDate = QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);
    waitForTask(cubit->createPayment(f));
    ASSERT_TRUE(std::holds_alternative<PaymentSuccess>(cubit->state()));
    EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("accounts"), "current_balance", QStringLiteral("bank-1")), 750);
    EXPECT_EQ(onlyPayment()->transactionDate, f.paymentDate);
}

TEST_F(PaymentCubitTest, RefusedWritesLeaveNothingBehind)
{
    addBill(QStringLiteral("bill-a"), 1000, 400);
    struct Case {
        const char* name;
        std::function<void(PaymentForm&)> change;
        QString text;
    };
    // Each change breaks one thing in a valid form. The link of 401 is within the payment's 500
    // but one above the 400 the bill has open, so it is the bill that refuses it.
    const std::vector<Case> cases = {
        {"link above the open balance", [](PaymentForm& f) { f.links.push_back(link("bill-a", 401)); }, QStringLiteral("open balance")},
        {"zero amount", [](PaymentForm& f) { f.amount = 0; }, QStringLiteral("greater than zero")},
        {"no party", [](PaymentForm& f) { f.partyId.clear(); }, QStringLiteral("party")},
        {"unknown account", [](PaymentForm& f) { f.accountId = QStringLiteral("nope"); }, QStringLiteral("nope")},
        {"no account", [](PaymentForm& f) { f.accountId.clear(); }, QStringLiteral("account")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen->clear();
        auto f = form(500);
        c.change(f);
        waitForTask(cubit->createPayment(f));
        EXPECT_EQ(*seen, (std::vector<int>{Loading, Error}));
        EXPECT_TRUE(message().startsWith(QStringLiteral("Failed to create payment: "))) << message().toStdString();
        EXPECT_TRUE(message().contains(c.text)) << message().toStdString();
        // The one live transaction is bill-a itself. It was inserted through the repository, which
        // queued and logged nothing, so both counts below must be exactly 0.
        EXPECT_EQ(live(QStringLiteral("transactions")), 1);
        EXPECT_EQ(live(QStringLiteral("transaction_payments")), 0);
        EXPECT_EQ(live(QStringLiteral("account_transactions")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM local_activity_logs")), 0);
        EXPECT_DOUBLE_EQ(owes(QStringLiteral("p-1")), 1000);
        EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("transactions"), "balance_amount", QStringLiteral("bill-a")), 400);
    }
}

TEST_F(PaymentCubitTest, NoCompanyOrTypeIsRefusedBeforeWriting)
{
    database->customStatement(QStringLiteral("DELETE FROM transaction_types WHERE id = 't-out'"), {});
    auto f = form(100);
    f.paymentType = 2;
    waitForTask(cubit->createPayment(f));
    // The whole text is compared: this refusal does not carry the "Failed to create payment: "
    // start that the refusals in the test above have.
    EXPECT_EQ(std::get<PaymentError>(cubit->state()).message, QStringLiteral("Payment transaction type not found"));
    SessionManager::setCompanyId(QString());
    waitForTask(cubit->createPayment(form(100)));
    EXPECT_EQ(std::get<PaymentError>(cubit->state()).message, QStringLiteral("No company ID found"));
    EXPECT_EQ(live(QStringLiteral("transactions")), 0);
}

// An update must take back what the old version did and apply the new one. Before the cases, 500
// has been paid with 300 linked to bill-a, so bill-a has 100 open and p-1 owes 500.
TEST_F(PaymentCubitTest, UpdateMovesLinksAmountsAndParties)
{
    addBill(QStringLiteral("bill-a"), 1000, 400);
    addBill(QStringLiteral("bill-b"), 100, 100);
    auto f = form(500);
    f.links.push_back(link("bill-a", 300));
    waitForTask(cubit->createPayment(f));
    const QString id = *onlyPayment()->id;
    ASSERT_DOUBLE_EQ(owes(QStringLiteral("p-1")), 500);

    struct Case {
        const char* name;
        std::function<void(PaymentForm&)> change;
        // Figures expected after the update, with balance being the payment's own unused part.
        double billA, billB, owes1, owes2, bank, balance;
    };
    // Lowering 500 to 300 gives p-1 its 200 back and leaves nothing unused beside the link of 300.
    // Moving the link reopens bill-a at 400 and closes bill-b. Changing the party puts p-1 back at
    // 1000 and p-2 at -500, while the link to bill-a stays.
    const std::vector<Case> cases = {
        {"same amount", [](PaymentForm&) {}, 100, 100, 500, 0, 500, 200},
        {"lower amount", [](PaymentForm& f) { f.amount = 300; }, 100, 100, 700, 0, 300, 0},
        {"link moved", [](PaymentForm& f) { f.links = OrderedJson::array({link("bill-b", 100)}); }, 400, 0, 500, 0, 500, 400},
        {"party changed", [](PaymentForm& f) { f.partyId = QStringLiteral("p-2"); }, 100, 100, 1000, -500, 500, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen->clear();
        auto next = form(500);
        next.links.push_back(link("bill-a", 300));
        c.change(next);
        waitForTask(cubit->updatePayment(id, next));
        EXPECT_EQ(*seen, (std::vector<int>{Loading, Success}));
        EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("transactions"), "balance_amount", QStringLiteral("bill-a")), c.billA);
        EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("transactions"), "balance_amount", QStringLiteral("bill-b")), c.billB);
        EXPECT_DOUBLE_EQ(owes(QStringLiteral("p-1")), c.owes1);
        EXPECT_DOUBLE_EQ(owes(QStringLiteral("p-2")), c.owes2);
        EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("accounts"), "current_balance", QStringLiteral("bank-1")), c.bank);
        EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("transactions"), "balance_amount", id), c.balance);
        // The account's ledger still has a single live entry for the payment, so an update must
        // not leave the old one beside the new.
        EXPECT_EQ(live(QStringLiteral("account_transactions")), 1);
        EXPECT_GE(queued(QStringLiteral("payment_update")), 1);
        // Put the payment back as it was created.
        auto back = form(500);
        // Undoing the change lets every case start from the same figures, so the cases do not
        // depend on their order.
        back.links.push_back(link("bill-a", 300));
        waitForTask(cubit->updatePayment(id, back));
        ASSERT_TRUE(std::holds_alternative<PaymentSuccess>(cubit->state()));
    }
    // Four cases with two updates each, the change and the way back. The update with the same
    // amount is logged too.
    EXPECT_EQ(logged(QStringLiteral("payment"), QStringLiteral("update")), 8);
}

TEST_F(PaymentCubitTest, UpdateRefusingALinkRollsBackEverything)
{
    addBill(QStringLiteral("bill-a"), 1000, 400);
    waitForTask(cubit->createPayment(form(500)));
    const QString id = *onlyPayment()->id;
    // The creation has already queued entries, so the refused update is measured against this
    // count and not against 0.
    const qint64 queuedBefore = count(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue"));
    auto next = form(900);
    // Only the link is at fault, as 401 is above the 400 open. The new amount of 900 must be
    // rolled back with it, which the checks on the amount and on the party's balance show.
    next.links.push_back(link("bill-a", 401));
    waitForTask(cubit->updatePayment(id, next));
    EXPECT_TRUE(message().startsWith(QStringLiteral("Failed to update payment: ")));
    EXPECT_DOUBLE_EQ(onlyPayment()->amount, 500);
    EXPECT_DOUBLE_EQ(owes(QStringLiteral("p-1")), 500);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue")), queuedBefore);
    waitForTask(cubit->updatePayment(QStringLiteral("missing"), form(1)));
    EXPECT_EQ(message(), QStringLiteral("Payment not found"));
}

// Two payments are made so that deleting the first can be seen to leave the second alone. Together
// they take p-1 from 1000 to -200, the first deletion brings it to 800 and the second back to
// 1000.
TEST_F(PaymentCubitTest, DeleteUndoesEveryEffect)
{
    addBill(QStringLiteral("bill-a"), 1000, 1000);
    addBill(QStringLiteral("bill-b"), 400, 400);
    auto f = form(1000);
    f.links = OrderedJson::array({link("bill-a", 600), link("bill-b", 400)});
    waitForTask(cubit->createPayment(f));
    // Taken before the cheque payment is created, because onlyPayment returns nothing once two
    // payments are live.
    const QString id = *onlyPayment()->id;
    auto cheque = form(200, QString());
    cheque.paymentMode = 2;
    cheque.chequeNo = QStringLiteral("77");
    waitForTask(cubit->createPayment(cheque));
    ASSERT_EQ(live(QStringLiteral("cheques")), 1);

    seen->clear();
    waitForTask(cubit->deletePayment(id));
    // A deletion publishes the list without a loading state before it. No list was loaded in this
    // cubit, and the one published is empty although the cheque payment is still live.
    EXPECT_EQ(*seen, (std::vector<int>{ListLoaded}));
    EXPECT_TRUE(std::get<PaymentListLoaded>(cubit->state()).payments.empty());
    EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("transactions"), "balance_amount", QStringLiteral("bill-a")), 1000);
    EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("transactions"), "payment_status", QStringLiteral("bill-a")), 1);
    EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("transactions"), "balance_amount", QStringLiteral("bill-b")), 400);
    EXPECT_DOUBLE_EQ(owes(QStringLiteral("p-1")), 800);
    EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("accounts"), "current_balance", QStringLiteral("bank-1")), 0);
    EXPECT_EQ(queued(QStringLiteral("payment_delete")), 1);
    EXPECT_EQ(logged(QStringLiteral("payment"), QStringLiteral("delete")), 1);
    const auto rows = database->customSelect(QStringLiteral("SELECT payload FROM sync_queue WHERE type = 'payment_delete'"));
    const auto body = OrderedJson::parse(rows.front().readText(QStringLiteral("payload")).toStdString());
    EXPECT_EQ(body["updated_linked_transactions"].size(), 2u);
    // Two lines for each of the two links. The payment's main line is not among them, though the
    // payment has five lines in all.
    EXPECT_EQ(body["deleted_linked_payments"].size(), 4u);
    EXPECT_TRUE(body.contains("deleted_at"));

    // The first payment is gone, so the one found now is the cheque payment.
    const QString chequeId = *onlyPayment()->id;
    waitForTask(cubit->deletePayment(chequeId));
    EXPECT_EQ(live(QStringLiteral("cheques")), 0);
    // The cheque was queued once at its creation, and there must still be a single entry after it
    // is deleted.
    EXPECT_EQ(queued(QStringLiteral("cheque")), 1);
    EXPECT_DOUBLE_EQ(owes(QStringLiteral("p-1")), 1000);

    waitForTask(cubit->deletePayment(QStringLiteral("missing")));
    EXPECT_TRUE(message().contains(QStringLiteral("Payment transaction not found")));
}

// A bill's own open balance (what the bill lists, the due bills and the printed bill read) follows
// its ledger entry when a payment is linked to it, the link changes and the payment goes: a sale
// bill paid by a payment in, a purchase bill by a payment out.
TEST_F(PaymentCubitTest, ABillsOwnBalanceFollowsTheLinkedPayments)
{
    struct Side {
        const char* what;
        const char* table;
        qint64 paymentType;
    };
    const Side sides[] = {{"sale bill, payment in", "sales", 1}, {"purchase bill, payment out", "purchases", 2}};
    // Both sides run on the same database, so the counter gives each its own document and ledger
    // ids.
    int n = 0;
    for (const Side& side : sides) {
        SCOPED_TRACE(side.what);
        const QString doc = QStringLiteral("doc-%1").arg(++n);
        const QString bill = QStringLiteral("bill-%1").arg(n);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The bill of 1066 either side, unpaid.
        auto bill1066 = [&](auto m) {
            // The lambda takes either model by value and returns the filled copy, as sales and
            // purchases share these fields. The customer or the vendor is set by the caller.
            m.id = doc;
            m.companyId = kCompany;
            m.type = DocumentType::bill;
            m.orderDate = now;
            m.warehouseId = QStringLiteral("w-1");
            m.totalAmount = 1066;
            m.balanceAmount = 1066;
            m.financialYearId = QStringLiteral("fy-1");
            m.createdBy = QStringLiteral("u-1");
            m.createdAt = now;
            return m;
        };
        if (side.paymentType == 1) {
            SaleModel s = bill1066(SaleModel{});
            s.customerId = QStringLiteral("p-1");
            repo<SaleRepository>()->insert(s);
        } else {
            PurchaseModel p = bill1066(PurchaseModel{});
            p.vendorId = QStringLiteral("p-1");
            repo<PurchaseRepository>()->insert(p);
        }
        addBill(bill, 1066, 1066);
        // addBill knows nothing of the document, so the ledger entry is tied to it here. Without
        // this the payment's link would reach the ledger entry but have no sale or purchase to
        // follow on to.
        database->customStatement(QStringLiteral("UPDATE transactions SET %1 = ? WHERE id = ?")
                                   .arg(side.paymentType == 1 ? QStringLiteral("sale_id") : QStringLiteral("purchase_id")),
                               {db::SqlValue(doc), db::SqlValue(bill)}, {QStringLiteral("transactions")});
        // More than the bill's 1066, so that the link can cover it in full. No bill has the amount
        // 1200, which lets the query below find the payment by it.
        auto f = form(1200);
        f.paymentType = side.paymentType;
        f.links.push_back(link(bill.toUtf8().constData(), 1066));
        waitForTask(cubit->createPayment(f));
        // The streamed text is evaluated only when the assertion fails. In the success state
        // message() would throw.
        ASSERT_TRUE(std::holds_alternative<PaymentSuccess>(cubit->state())) << message().toStdString();
        const QString table = QString::fromLatin1(side.table);
        EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("transactions"), "balance_amount", bill), 0);
        EXPECT_DOUBLE_EQ(balanceOf(table, "balance_amount", doc), 0) << "paid in full by the link";

        const auto payment = database->customSelect(QStringLiteral("SELECT id FROM transactions WHERE amount = 1200 AND deleted_at IS NULL"));
        ASSERT_EQ(payment.size(), 1u);
        const QString id = payment.front().readText(QStringLiteral("id"));
        // Same payment with a smaller link. The 1066 taken before has to be given back before the
        // 400 is applied, which leaves 666 open.
        auto less = f;
        less.links = OrderedJson::array({link(bill.toUtf8().constData(), 400)});
        waitForTask(cubit->updatePayment(id, less));
        ASSERT_TRUE(std::holds_alternative<PaymentSuccess>(cubit->state())) << message().toStdString();
        EXPECT_DOUBLE_EQ(balanceOf(table, "balance_amount", doc), 666) << "the link lowered to 400";

        waitForTask(cubit->deletePayment(id));
        EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("transactions"), "balance_amount", bill), 1066);
        EXPECT_DOUBLE_EQ(balanceOf(table, "balance_amount", doc), 1066) << "the payment gone, the whole bill is open again";
    }
}

TEST_F(PaymentCubitTest, ListPagesFiltersAndLiveRefresh)
{
    for (int i = 0; i < 31; ++i) {
        // Twenty payments in from p-1 and eleven out to p-2, one day apart, so that the filters
        // and the search by party have different totals to tell apart.
        auto f = form(10 + i);
        f.paymentType = i < 20 ? 1 : 2;
        f.receiptNo = QStringLiteral("R-%1").arg(i);
        f.paymentDate = QDateTime(QDate(2026, 1, 1).addDays(i), QTime(10, 0), Qt::UTC);
        if (f.paymentType == 2)
            f.partyId = QStringLiteral("p-2");
        waitForTask(cubit->createPayment(f));
        ASSERT_TRUE(std::holds_alternative<PaymentSuccess>(cubit->state()));
    }
    struct Case {
        int filter, page;
        qint64 rows, total;
        bool more;
    };
    // Pages are counted from 0 and hold 15 rows. Filter 0 takes both directions, 1 the payments in
    // and 2 the payments out, so 31 rows split into 15, 15 and 1.
    for (const auto& c : std::vector<Case>{{0, 0, 15, 31, true}, {0, 1, 15, 31, true}, {0, 2, 1, 31, false}, {1, 0, 15, 20, true}, {2, 0, 11, 11, false}}) {
        SCOPED_TRACE(c.filter * 10 + c.page);
        // A new cubit for each case, so that no list or total from the case before can have a part
        // in the result.
        auto list = std::shared_ptr<PaymentCubit>(makePaymentCubit(getIt()));
        waitForTask(list->loadPayments(c.filter, std::nullopt, c.page, std::nullopt, std::nullopt));
        const auto& s = std::get<PaymentListLoaded>(list->state());
        EXPECT_EQ(qint64(s.payments.size()), c.rows);
        EXPECT_EQ(s.totalCount, c.total);
        EXPECT_EQ(s.hasMore, c.more);
        list->close();
    }
    // Search by party name finds the payments out of Suresh.
    waitForTask(cubit->loadPayments(0, std::nullopt, 0, QStringLiteral("Suresh"), std::nullopt));
    EXPECT_EQ(std::get<PaymentListLoaded>(cubit->state()).totalCount, 11);

    waitForTask(cubit->loadPayments(0, std::nullopt, 0, std::nullopt, std::nullopt));
    // The last argument adds the page to the rows already shown, which makes 30 rows. Without it
    // page 1 would replace page 0.
    waitForTask(cubit->loadPayments(0, std::nullopt, 1, std::nullopt, std::nullopt, true));
    ASSERT_EQ(std::get<PaymentListLoaded>(cubit->state()).payments.size(), 30u);
    EXPECT_EQ(std::get<PaymentListLoaded>(cubit->state()).paymentModes.size(), 30u);
    // A reload of a shown list publishes no loading state; a new payment appears at the top.
    seen->clear();
    // A second cubit on the same database stands for a write from elsewhere. The first cubit is
    // not told of it directly, so its list is polled for up to three seconds.
    auto writer = std::shared_ptr<PaymentCubit>(makePaymentCubit(getIt()));
    auto f = form(5);
    f.receiptNo = QStringLiteral("LIVE");
    waitForTask(writer->createPayment(f));
    // The 30 rows on show stay and the new one joins them, 31 of the 32 there are now.
    QTRY_COMPARE_WITH_TIMEOUT(std::get<PaymentListLoaded>(cubit->state()).payments.size(), 31u, 3000);
    EXPECT_EQ(std::get<PaymentListLoaded>(cubit->state()).payments.front().receiptNo, QStringLiteral("LIVE"));
    EXPECT_EQ(std::get<PaymentListLoaded>(cubit->state()).totalCount, 32);
    EXPECT_EQ(std::count(seen->begin(), seen->end(), int(Loading)), 0);
    writer->close();
}

} // namespace

// Turning the page under the same filter must reuse the total from the first load and read just
// the rows. The total may not go stale either, so a payment written elsewhere has to be counted.
// This test stands outside the unnamed namespace but can still use the fixture in it.
TEST_F(PaymentCubitTest, APageTurnOfTheSameFilterReadsItsPageAloneAndAChangeIsCountedAgain)
{
    for (int i = 0; i < 20; ++i) {
        auto f = form(10 + i);
        f.paymentType = 1;
        f.receiptNo = QStringLiteral("R-%1").arg(i);
        waitForTask(cubit->createPayment(f));
        ASSERT_TRUE(std::holds_alternative<PaymentSuccess>(cubit->state()));
    }
    waitForTask(cubit->loadPayments(1, std::nullopt, 0, std::nullopt, std::nullopt));
    ASSERT_EQ(std::get<PaymentListLoaded>(cubit->state()).totalCount, 20);

    QStringList statements;
    // Collects the text of every statement run during the page turn. The observer refers to a
    // local list, so it is taken off again right after the load.
    database->connection().setStatementObserver([&](const QString& sql, const std::vector<db::SqlValue>&) { statements << sql; });
    waitForTask(cubit->loadPayments(1, std::nullopt, 1, std::nullopt, std::nullopt));
    database->connection().setStatementObserver({});
    const auto& turned = std::get<PaymentListLoaded>(cubit->state());
    // Twenty payments with 15 to a page leave 5 for the second, which replaces the first here
    // because the rows are not appended.
    EXPECT_EQ(turned.payments.size(), 5u);
    EXPECT_EQ(turned.totalCount, 20);
    EXPECT_FALSE(turned.hasMore);
    // The total of 20 must come without any aggregate query, so none of the collected statements
    // may contain a count or a sum, in upper or lower case.
    for (const QString& sql : statements)
        EXPECT_FALSE(sql.contains(QLatin1String("COUNT("), Qt::CaseInsensitive) || sql.contains(QLatin1String("SUM("), Qt::CaseInsensitive)
                     || sql.contains(QLatin1String("TOTAL("), Qt::CaseInsensitive))
            << sql.toStdString();

    // A payment saved elsewhere: the live refresh counts it, and so does the next page turn.
    auto writer = std::shared_ptr<PaymentCubit>(makePaymentCubit(getIt()));
    auto f = form(5);
    f.paymentType = 1;
    f.receiptNo = QStringLiteral("LIVE");
    waitForTask(writer->createPayment(f));
    // Waits for the live refresh to bring in the new total before the page is turned, so the turn
    // below starts from 21.
    QTRY_COMPARE_WITH_TIMEOUT(std::get<PaymentListLoaded>(cubit->state()).totalCount, 21, 3000);
    waitForTask(cubit->loadPayments(1, std::nullopt, 1, std::nullopt, std::nullopt));
    EXPECT_EQ(std::get<PaymentListLoaded>(cubit->state()).totalCount, 21);
    // The second page now ends at row 21, the last one, so there is still nothing after it.
    EXPECT_TRUE(std::get<PaymentListLoaded>(cubit->state()).hasMore == false);
    writer->close();
}
