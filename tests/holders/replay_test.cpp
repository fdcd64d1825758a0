#include "holder_fixture.h"
#include "composition/money_holders.h"

#include "cubit/category/category_cubit.h"
#include "cubit/party/party_cubit.h"
#include "cubit/payment/payment_cubit.h"
#include "cubit/unit/unit_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "repositories/account_repository.h"
#include "repositories/category_repository.h"
#include "db/sync_queue_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_repository.h"
#include "db/tables/transaction_types_table.h"
#include "sync/sync_manager.h"

namespace {

class HolderReplayTest : public HolderTest {
protected:
    struct PaymentStep {
        double amount;
        double left;
        int status;
    };
    // Pays `step.amount` from the cash account against the transaction `linkedId` and sends it:
    // the queue empties, and the server's copy of the linked transaction is left at `step.left`
    // with its status and changed after `changedAt` (which then follows it); no device versions a
    // ledger transaction, so the server keeps it at the one version it has.
    void payAgainst(PaymentCubit& payments, const QString& partyId, const QString& linkedId, const QString& receipt,
                    const PaymentStep& step, qint64& changedAt)
    {
        SCOPED_TRACE(step.amount);
        PaymentForm f{.accountId = QStringLiteral("cash-1"), .amount = step.amount,
                      .links = OrderedJson::array({OrderedJson{{"transactionId", linkedId.toStdString()}, {"amount", step.amount}}}),
                      .partyId = partyId, .receiptNo = receipt};
        waitForTask(payments.createPayment(f));
        waitForTask(getIt().get<SyncManager>()->processPendingSyncs());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue")), 0);
        const auto settled = server->store().record(QStringLiteral("transaction"), linkedId);
        ASSERT_TRUE(settled);
        EXPECT_DOUBLE_EQ(settled->data["balance_amount"].get<double>(), step.left);
        EXPECT_EQ(settled->data["payment_status"], step.status);
        EXPECT_GT(settled->serverUpdatedAtMs, changedAt) << "a pull must see the settled copy as changed";
        EXPECT_EQ(settled->version, 1);
        changedAt = settled->serverUpdatedAtMs;
    }
};

// What the holders leave in the queue is what the server takes: one replay empties the queue.
TEST_F(HolderReplayTest, QueuedRecordsAreAcceptedByTheServer)
{
    addTransactionType(QStringLiteral("t-in"), 1, 9);
    addTransactionType(QStringLiteral("t-rec"), 1, 7);
    addAccount(QStringLiteral("bank-1"), 1, QStringLiteral("HDFC"));

    auto parties = std::shared_ptr<PartyCubit>(makePartyCubit(getIt()));
    PartyForm pf;
    pf.name = QStringLiteral("Ramesh");
    pf.openingBalance = 100;
    waitForTask(parties->addParty(pf));
    const auto party = std::get<PartyCreated>(parties->state()).createdParty;
    auto payments = std::shared_ptr<PaymentCubit>(makePaymentCubit(getIt()));
    PaymentForm f{.accountId = QStringLiteral("bank-1"), .amount = 40, .partyId = *party.id, .receiptNo = QStringLiteral("R-1")};
    waitForTask(payments->createPayment(f));
    auto warehouses = std::make_shared<WarehouseCubit>(repo<WarehouseRepository>(), repo<AppDatabase>());
    waitForTask(warehouses->addWarehouse({QStringLiteral("Main"), 1, {}, {}, {}, true}));
    auto units = std::make_shared<UnitCubit>(repo<UnitRepository>(), repo<AppDatabase>());
    waitForTask(units->addUnit(QStringLiteral("Box"), QStringLiteral("BX")));
    auto categories = std::make_shared<CategoryCubit>(repo<CategoryRepository>(), repo<AppDatabase>());
    waitForTask(categories->addCategory(QStringLiteral("Grocery")));
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue")), 5);

    NetworkHelper::setOverrideForTests(true);
    waitForTask(getIt().get<SyncManager>()->processPendingSyncs());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue")), 0);
    EXPECT_EQ(requestsTo(QStringLiteral("/payments/sync")), 1);
    EXPECT_EQ(requestsTo(QStringLiteral("/parties/sync")), 1);
    EXPECT_EQ(requestsTo(QStringLiteral("/warehouses/sync")), 1);
    for (auto* c : std::initializer_list<CubitBase*>{parties.get(), payments.get(), warehouses.get(), units.get(), categories.get()})
        c->close();
}

} // namespace

namespace {

// Online, a save is sent right after its commit: the queue row goes and the records are synced.
TEST_F(HolderReplayTest, OnlineSaveIsSentAfterTheCommit)
{
    addTransactionType(QStringLiteral("t-in"), 1, 9);
    addAccount(QStringLiteral("bank-1"), 1, QStringLiteral("HDFC"));
    NetworkHelper::setOverrideForTests(true);
    auto units = std::make_shared<UnitCubit>(repo<UnitRepository>(), repo<AppDatabase>());
    waitForTask(units->addUnit(QStringLiteral("Box"), QStringLiteral("BX")));
    EXPECT_EQ(requestsTo(QStringLiteral("/units/sync")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM units WHERE is_synced = 1")), 1);
    units->close();
}

} // namespace

namespace {

// A payment in linked to a bill settles the bill on the server too: the stand-in takes the
// payment's lines and account entry as records of their own and lowers the bill's balance with a
// new change time, so a pull (after a restart, or on another device) brings the settled balance and
// never the one before the link.
TEST_F(HolderReplayTest, APaymentsLinksSettleTheLinkedTransactionOnTheServer)
{
    addTransactionType(QStringLiteral("t-in"), 1, 9);
    addAccount(QStringLiteral("cash-1"), 2, QStringLiteral("Cash"));

    auto parties = std::shared_ptr<PartyCubit>(makePartyCubit(getIt()));
    PartyForm pf;
    pf.name = QStringLiteral("Sunita");
    waitForTask(parties->addParty(pf));
    const auto party = std::get<PartyCreated>(parties->state()).createdParty;
    NetworkHelper::setOverrideForTests(true);
    waitForTask(getIt().get<SyncManager>()->processPendingSyncs());
    // A bill of 500 the server and the device both hold (as a bill saved earlier and synced).
    const QString billId = QStringLiteral("bill-txn-1");
    TransactionModel bill;
    bill.id = billId;
    bill.companyId = kCompany;
    bill.transactionTypeId = QStringLiteral("t-in");
    bill.partyId = *party.id;
    bill.transactionType = 1;
    bill.amount = bill.balanceAmount = 500;
    bill.paymentStatus = 1;
    bill.transactionDate = bill.createdAt = QDateTime::currentDateTimeUtc();
    repo<TransactionRepository>()->insert(bill);
    testserver::ServerStore::Record held;
    held.type = QStringLiteral("transaction");
    held.id = billId;
    held.companyId = kCompany;
    held.data = nlohmann::ordered_json{{"id", billId.toStdString()}, {"company_id", kCompany.toStdString()}, {"party_id", party.id->toStdString()},
                                       {"transaction_type", 1}, {"amount", 500.0}, {"balance_amount", 500.0}, {"payment_status", 1},
                                       {"deleted_at", nullptr}};
    server->store().putRecord(held);
    const auto before = server->store().record(QStringLiteral("transaction"), billId);
    ASSERT_TRUE(before);

    auto payments = std::shared_ptr<PaymentCubit>(makePaymentCubit(getIt()));
    qint64 changedAt = before->serverUpdatedAtMs;
    for (const PaymentStep& step : {PaymentStep{300, 200, 2}, PaymentStep{200, 0, 3}}) {
        payAgainst(*payments, *party.id, billId, QStringLiteral("R-%1").arg(step.amount), step, changedAt);
        // The device's own copy agrees with the server's.
        EXPECT_EQ(database->customSelect(QStringLiteral("SELECT balance_amount AS b FROM transactions WHERE id = ?"), {db::toSql(billId)})
                      .front()
                      .readReal(QStringLiteral("b")),
                  step.left);
    }
    // Both link lines of each payment, and each payment's cash entry, are records of the server.
    int linkLines = 0;
    for (const auto& line : database->customSelect(QStringLiteral("SELECT id FROM transaction_payments WHERE payment_type = 4")))
        linkLines += server->store().record(QStringLiteral("transaction_payment"), line.readText(QStringLiteral("id"))) ? 1 : 0;
    EXPECT_EQ(linkLines, 4);
    for (const auto& entry : database->customSelect(QStringLiteral("SELECT id FROM account_transactions WHERE account_id = 'cash-1'")))
        EXPECT_TRUE(server->store().record(QStringLiteral("account_transaction"), entry.readText(QStringLiteral("id"))));
    parties->close();
    payments->close();
}

} // namespace

namespace {

// A party's opening balance is an open document of its own: the stand-in keeps the opening
// transaction a party body carries as a transaction record, so a payment linked to it settles it
// on the server too, and a pull after the payment brings the settled balance.
TEST_F(HolderReplayTest, APaymentLinkedToAnOpeningBalanceSettlesItOnTheServer)
{
    addTransactionType(QStringLiteral("t-rec"), 1, 7);
    addTransactionType(QStringLiteral("t-in"), 1, 9);
    addAccount(QStringLiteral("cash-1"), 2, QStringLiteral("Cash"));
    NetworkHelper::setOverrideForTests(true);

    auto parties = std::shared_ptr<PartyCubit>(makePartyCubit(getIt()));
    PartyForm pf;
    pf.name = QStringLiteral("Meena Traders");
    pf.openingBalance = 800;
    pf.balanceDirection = 1;
    waitForTask(parties->addParty(pf));
    const auto party = std::get<PartyCreated>(parties->state()).createdParty;
    waitForTask(getIt().get<SyncManager>()->processPendingSyncs());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue")), 0);
    const auto opening = repo<TransactionRepository>()->getOpeningBalanceByParty(*party.id);
    ASSERT_TRUE(opening && opening->id);
    const QString openingId = *opening->id;
    const auto held = server->store().record(QStringLiteral("transaction"), openingId);
    ASSERT_TRUE(held) << "the opening transaction is a record of the server";
    EXPECT_EQ(held->companyId, kCompany);
    EXPECT_DOUBLE_EQ(held->data["balance_amount"].get<double>(), 800);
    EXPECT_EQ(QString::fromStdString(held->data["party_id"].get<std::string>()), *party.id);

    auto payments = std::shared_ptr<PaymentCubit>(makePaymentCubit(getIt()));
    qint64 changedAt = held->serverUpdatedAtMs;
    for (const PaymentStep& step : {PaymentStep{500, 300, 2}, PaymentStep{300, 0, 3}})
        payAgainst(*payments, *party.id, openingId, QStringLiteral("OB-%1").arg(step.amount), step, changedAt);
    // A later edit of the party sends its opening transaction again, as the device now holds it:
    // the server's copy stays settled.
    PartyForm edit = pf;
    edit.name = QStringLiteral("Meena Traders & Sons");
    waitForTask(parties->updateParty(party, edit));
    waitForTask(getIt().get<SyncManager>()->processPendingSyncs());
    const auto after = server->store().record(QStringLiteral("transaction"), openingId);
    ASSERT_TRUE(after);
    EXPECT_DOUBLE_EQ(after->data["balance_amount"].get<double>(), 0);
    parties->close();
    payments->close();
}

} // namespace
