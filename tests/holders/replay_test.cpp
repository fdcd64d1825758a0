#include "holder_fixture.h"

#include "cubit/category/category_cubit.h"
#include "cubit/party/party_cubit.h"
#include "cubit/payment/payment_cubit.h"
#include "cubit/unit/unit_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "db/repositories/account_repository.h"
#include "db/repositories/category_repository.h"
#include "db/repositories/sync_queue_repository.h"
#include "db/repositories/unit_repository.h"
#include "db/repositories/warehouse_repository.h"
#include "db/tables/transaction_types_table.h"
#include "services/sync/sync_manager.h"

namespace {

class HolderReplayTest : public HolderTest {};

// What the holders leave in the queue is what the server takes: one replay empties the queue.
TEST_F(HolderReplayTest, QueuedRecordsAreAcceptedByTheServer)
{
    for (auto [id, module, type] : {std::tuple{"t-in", 9, 1}, std::tuple{"t-rec", 7, 1}}) {
        auto c = TransactionTypesCompanion::insert(QString::fromLatin1(id), type, module);
        c.id = QString::fromLatin1(id);
        database->insert(database->transactionTypes(), c);
    }
    AccountModel a;
    a.id = QStringLiteral("bank-1");
    a.companyId = kCompany;
    a.type = 1;
    a.name = QStringLiteral("HDFC");
    a.initialBalanceDate = a.createdAt = QDateTime::currentDateTimeUtc();
    repo<AccountRepository>()->insert(a);

    auto parties = std::make_shared<PartyCubit>();
    PartyForm pf;
    pf.name = QStringLiteral("Ramesh");
    pf.openingBalance = 100;
    waitForTask(parties->addParty(pf));
    const auto party = std::get<PartyCreated>(parties->state()).createdParty;
    auto payments = std::make_shared<PaymentCubit>();
    PaymentForm f;
    f.accountId = QStringLiteral("bank-1");
    f.amount = 40;
    f.partyId = *party.id;
    f.receiptNo = QStringLiteral("R-1");
    waitForTask(payments->createPayment(f));
    auto warehouses = std::make_shared<WarehouseCubit>(repo<WarehouseRepository>());
    waitForTask(warehouses->addWarehouse({QStringLiteral("Main"), 1, {}, {}, {}, true}));
    auto units = std::make_shared<UnitCubit>(repo<UnitRepository>());
    waitForTask(units->addUnit(QStringLiteral("Box"), QStringLiteral("BX")));
    auto categories = std::make_shared<CategoryCubit>(repo<CategoryRepository>());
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
    auto c = TransactionTypesCompanion::insert(QStringLiteral("Payment In"), 1, 9);
    c.id = QStringLiteral("t-in");
    database->insert(database->transactionTypes(), c);
    AccountModel a;
    a.id = QStringLiteral("bank-1");
    a.companyId = kCompany;
    a.type = 1;
    a.name = QStringLiteral("HDFC");
    a.initialBalanceDate = a.createdAt = QDateTime::currentDateTimeUtc();
    repo<AccountRepository>()->insert(a);
    NetworkHelper::setOverrideForTests(true);
    auto units = std::make_shared<UnitCubit>(repo<UnitRepository>());
    waitForTask(units->addUnit(QStringLiteral("Box"), QStringLiteral("BX")));
    EXPECT_EQ(requestsTo(QStringLiteral("/units/sync")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM units WHERE is_synced = 1")), 1);
    units->close();
}

} // namespace
