/*
 * Follows cheques from the payment that creates them to their deposit, return or bounce, and
 * checks that cheque, payment line, account balance and ledger entry change together. The payment
 * holder makes the cheques, and the cheque holder lists them and moves their money in the same
 * database. Tests load the list before changing a cheque and then compare the stored rows with the
 * state. Status 1 is where a cheque starts and returns to, 2 is deposited and 3 is bounced.
 */
#include "holder_fixture.h"
#include "composition/money_holders.h"

#include "cubit/cheque/cheque_cubit.h"
#include "cubit/payment/payment_cubit.h"
#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "db/tables/parties_table.h"
#include "db/tables/transaction_types_table.h"
#include "support/statement_plans.h"

namespace {

class ChequeCubitTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        // The tuples hold the module before the type, while addTransactionType takes the type
        // first.
        for (auto [id, module, type] : {std::tuple{"t-in", 9, 1}, std::tuple{"t-out", 10, 2}})
            addTransactionType(QString::fromLatin1(id), type, module);
        auto p = PartiesCompanion::insert(kCompany, QStringLiteral("g"), QStringLiteral("Ramesh"), 1);
        p.id = QStringLiteral("p-1");
        // Differs from the party's name, so the tests can tell that lists and narrations show the
        // business name.
        p.businessName = QStringLiteral("Ramesh Traders");
        database->insert(database->parties(), p);
        // Two bank accounts allow a deposit to be moved from one to the other; type 2 is the cash
        // account. Each is named after its id.
        for (auto [id, type] : {std::pair{"bank-1", 1}, std::pair{"bank-2", 1}, std::pair{"cash-1", 2}})
            addAccount(QString::fromLatin1(id), type, QString::fromLatin1(id));
        payments = std::shared_ptr<PaymentCubit>(makePaymentCubit(getIt()));
        cubit = std::shared_ptr<ChequeCubit>(makeChequeCubit(getIt()));
    }
    void TearDown() override
    {
        payments->close();
        cubit->close();
        HolderTest::TearDown();
    }
    // A cheque payment in (1) or out (2) of `amount`, also paying by bank 100 on the same ledger
    // transaction's party elsewhere; returns the cheque id.
    QString chequePayment(qint64 type, double amount, const QString& number) { return recordChequePayment(*payments, type, amount, number); }
    // Reads the stored column instead of adding up entries, so it shows whether the balance was
    // recomputed.
    double balance(const char* account)
    {
        return real(QStringLiteral("SELECT current_balance AS v FROM accounts WHERE id = ?"), QString::fromLatin1(account));
    }
    // Goes from the cheque to the payment line it belongs to. Both have to exist, as neither
    // lookup is checked.
    qint64 lineStatus(const QString& chequeId)
    {
        const auto cheque = repo<ChequeRepository>()->getById(chequeId);
        return repo<TransactionPaymentRepository>()->getById(cheque->transactionPaymentId)->paymentStatus;
    }

    std::shared_ptr<PaymentCubit> payments;
    std::shared_ptr<ChequeCubit> cubit;
};

TEST_F(ChequeCubitTest, ListsWithPartyAndDirection)
{
    const QString in = chequePayment(1, 500, QStringLiteral("111"));
    const QString out = chequePayment(2, 300, QStringLiteral("222"));
    waitForTask(cubit->loadCheques());
    // Refers into the holder's state, so it must not be read once the next load has replaced that
    // state.
    const auto& rows = std::get<ChequeLoaded>(cubit->state()).cheques;
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& r : rows) {
        EXPECT_EQ(r.partyName, QStringLiteral("Ramesh Traders"));
        EXPECT_EQ(r.transactionType, r.cheque.id == in ? 1 : 2);
    }
    (void)out;
    // A cheque whose payment line is gone is not listed.
    database->customStatement(QStringLiteral("DELETE FROM transaction_payments WHERE payment_type = 2 AND id IN "
                                             "(SELECT transaction_payment_id FROM cheques WHERE cheque_no = '222')"), {});
    // The cheque's own row is still there; it drops out because the list needs the payment line to
    // go with it.
    waitForTask(cubit->loadCheques());
    EXPECT_EQ(std::get<ChequeLoaded>(cubit->state()).cheques.size(), 1u);
}

// A list of years of cheques reads its rows in one statement: a load runs no statement per cheque.
TEST_F(ChequeCubitTest, ALoadRunsAsManyStatementsForManyCheques)
{
    // Counts every statement of one load, as the filter accepts them all.
    const auto statementsOfALoad = [&] {
        return test_support::statementsRunBy(*database, [](const QString&) { return true; },
                                             [&] { waitForTask(cubit->loadCheques()); })
            .size();
    };
    chequePayment(1, 500, QStringLiteral("111"));
    // Measured with one cheque in the list. A query per cheque would add at least four statements
    // once there are five.
    const std::size_t one = statementsOfALoad();
    for (int i = 0; i < 4; ++i)
        chequePayment(2, 100 + i, QStringLiteral("30%1").arg(i));
    // This also performs the load whose five cheques are checked next.
    EXPECT_EQ(statementsOfALoad(), one);
    EXPECT_EQ(std::get<ChequeLoaded>(cubit->state()).cheques.size(), 5u);
}

TEST_F(ChequeCubitTest, StatusChangesMoveMoneyTogetherWithTheEntry)
{
    const QString in = chequePayment(1, 500, QStringLiteral("111"));
    const QString out = chequePayment(2, 300, QStringLiteral("222"));
    waitForTask(cubit->loadCheques());
    // A fixed time in UTC, so the date of the entry can be compared exactly at the end.
    const QDateTime day(QDate(2026, 5, 4), QTime(12, 0), Qt::UTC);

    // The balances are what each account holds after the step, not the change it makes. inStatus
    // belongs to the received cheque and inLines to its payment line.
    struct Step {
        const char* name;
        std::function<void()> act;
        double bank1, bank2, cash;
        qint64 inStatus, inLines;
    };
    // The order matters, as each step starts from the balances the one before it left. Moving the
    // deposit takes 500 out of bank-1 as it puts 500 into bank-2, and paying the issued cheque
    // from cash makes that -300 without touching the other. Taking the deposit back empties
    // bank-2. A bounce sets the cheque to 3 but leaves its line at 1, and a bounced cheque can
    // still be deposited.
    const std::vector<Step> steps = {
        {"deposit in to bank-1", [&] { waitForTask(cubit->transferCheque(QStringLiteral("bank-1"), in, QStringLiteral(" ok "), day)); }, 500, 0, 0, 2, 2},
        {"move deposit to bank-2", [&] { waitForTask(cubit->transferCheque(QStringLiteral("bank-2"), in, std::nullopt, day)); }, 0, 500, 0, 2, 2},
        {"issued cheque out of cash", [&] { waitForTask(cubit->transferCheque(QStringLiteral("cash-1"), out, std::nullopt, day)); }, 0, 500, -300, 2, 2},
        {"take deposit back", [&] { waitForTask(cubit->updateChequeStatus(in, 1)); }, 0, 0, -300, 1, 1},
        {"bounce", [&] { waitForTask(cubit->updateChequeStatus(in, 3)); }, 0, 0, -300, 3, 1},
        {"deposit a bounced cheque", [&] { waitForTask(cubit->transferCheque(QStringLiteral("bank-1"), in, std::nullopt, day)); }, 500, 0, -300, 2, 2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        ASSERT_TRUE(std::holds_alternative<ChequeLoaded>(cubit->state()));
        EXPECT_DOUBLE_EQ(balance("bank-1"), s.bank1);
        EXPECT_DOUBLE_EQ(balance("bank-2"), s.bank2);
        EXPECT_DOUBLE_EQ(balance("cash-1"), s.cash);
        EXPECT_EQ(repo<ChequeRepository>()->getById(in)->chequeStatus, s.inStatus);
        EXPECT_EQ(lineStatus(in), s.inLines);
        EXPECT_EQ(queued(QStringLiteral("cheque")), 2); // one body per cheque, the latest
    }
    // The entry's id is derived from the cheque's id, so it can be found here without a search,
    // even after the deposit was moved, taken back and made again.
    const auto entry = repo<AccountTransactionRepository>()->getById(ChequeCubit::depositEntryId(in));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->date, day);
    EXPECT_EQ(entry->type, 1);
    EXPECT_TRUE(entry->narration->contains(QStringLiteral("Ramesh Traders")));
}

TEST_F(ChequeCubitTest, AFailedDepositChangesNothing)
{
    const QString in = chequePayment(1, 500, QStringLiteral("111"));
    waitForTask(cubit->loadCheques());
    // Taken after the payment has queued its own bodies, so a difference can come only from the
    // failed deposit.
    const qint64 queuedBefore = count(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue"));
    // The account does not exist: its balance cannot be recomputed, so nothing of the deposit stays.
    waitForTask(cubit->transferCheque(QStringLiteral("nope"), in, std::nullopt, QDateTime::currentDateTimeUtc()));
    EXPECT_EQ(repo<ChequeRepository>()->getById(in)->chequeStatus, 1);
    EXPECT_EQ(lineStatus(in), 1);
    // A cheque not yet deposited has no ledger entry, so zero is also the number from before the
    // attempt.
    EXPECT_EQ(live(QStringLiteral("account_transactions")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue")), queuedBefore);
    EXPECT_TRUE(std::holds_alternative<ChequeLoaded>(cubit->state()));
    // Changing an unknown cheque leaves the list in the state as well.
    waitForTask(cubit->updateChequeStatus(QStringLiteral("unknown"), 3));
    EXPECT_TRUE(std::holds_alternative<ChequeLoaded>(cubit->state()));
}

} // namespace
