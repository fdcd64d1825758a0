#include "txn_fixture.h"

#include "api/api_client.h"
#include "utils/startup_wait.h"
#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "db/conflicts_repository.h"
#include "repositories/expense_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/sale_repository.h"
#include "db/sync_queue_repository.h"
#include "db/tables/accounts_table.h"
#include "db/tables/sales_table.h"
#include "sync/sync_attachments.h"
#include "sync/sync_manager.h"
#include "composition/sync_services.h"
#include "support/outbox_hand_over.h"
#include "support/stand_in_session.h"
#include "test_server/test_server.h"

#include <QFile>

namespace {

using testserver::ServerReply;
using testserver::ServerRequest;

class MoneyPushTest : public TxnTest {
protected:
    void SetUp() override
    {
        TxnTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(test_support::startStandIn(server, folders));
        api = test_support::standInApi(*server);
        getIt().registerLazySingleton<ApiClient>([a = api] { return a; });
        registerSyncServices(getIt());
        NetworkHelper::setOverrideForTests(true);
    }
    void TearDown() override
    {
        api.reset();
        TxnTest::TearDown();
        server.reset();
    }

    // The stand-in answers `path` with `reply` and keeps each body it received.
    void answer(const QString& path, std::function<ServerReply()> reply)
    {
        server->addRoute("POST", path, [this, reply](const ServerRequest& r) {
            received.push_back(r.json.value_or(nlohmann::ordered_json()));
            return reply();
        }, false);
    }

    AccountModel storedAccount()
    {
        AccountModel a = account(QStringLiteral("acc-1"));
        a.name = QStringLiteral("HDFC");
        a.version = 2;
        repo<AccountRepository>()->insert(a);
        return a;
    }

    AccountTransactionModel opening()
    {
        AccountTransactionModel e = entry(QStringLiteral("ob-1"), QStringLiteral("acc-1"), 1, 1000, at(1), std::nullopt, QStringLiteral("Opening Balance"));
        e.isOpeningBalance = 2;
        repo<AccountTransactionRepository>()->insert(e);
        return e;
    }

    SaleModel quotation()
    {
        SaleModel s;
        s.id = QStringLiteral("q-1");
        s.companyId = kCompany;
        s.type = DocumentType::quotation;
        s.status = DocumentStatus::draft;
        s.orderDate = s.createdAt = at(1);
        s.financialYearId = kYear;
        s.createdBy = kUser;
        repo<SaleRepository>()->insert(s);
        return s;
    }

    // The quotation handed to the outbox as the sale holder hands one over: its body for
    // "/sales/sync" queued as "sale_order", the answer reaching the quotation through its repository.
    StagedRecord stageQuotation(const SaleModel& q)
    {
        auto sales = repo<SaleRepository>();
        const QString id = q.id.value_or(QString());
        StagedRecord r{.endpoint = QStringLiteral("/sales/sync"),
                       .queueType = QStringLiteral("sale_order"),
                       .conflictType = QStringLiteral("sale"),
                       .recordId = id,
                       .onAccepted = [sales, id](std::optional<qint64> version) { sales->applySyncSuccess(id, version); },
                       .setConflictState = [sales, id](bool on) { sales->setConflictState(id, on); }};
        return SyncOutbox::stage(SaleRepository::buildQuotationPayload({}, q), std::move(r));
    }

    std::unique_ptr<testserver::TestServer> server;
    std::shared_ptr<ApiClient> api;
    std::vector<nlohmann::ordered_json> received;
};

TEST_F(MoneyPushTest, AnAcceptedAccountTakesTheServersVersionAndItsEntriesAreMarked)
{
    answer(QStringLiteral("/accounts/sync"), [] { return ServerReply::ok(QStringLiteral("ok"), {{"id", "acc-1"}, {"version", 7}}); });
    const AccountModel account = storedAccount();
    const AccountTransactionModel entry = opening();
    test_support::handOver([&] { return repo<AccountRepository>()->stageAccountSync(account, {entry}); });

    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]["account"]["version"], 3);
    EXPECT_FALSE(received[0]["account"].contains("is_synced"));
    EXPECT_EQ(received[0]["account_transactions"].size(), 1u);
    const auto stored = repo<AccountRepository>()->getById(QStringLiteral("acc-1"));
    EXPECT_TRUE(stored->isSynced);
    EXPECT_EQ(stored->version, 7);
    EXPECT_EQ(repo<AccountTransactionRepository>()->getById(QStringLiteral("ob-1"))->isSynced, 2);
    EXPECT_TRUE(getIt().get<SyncQueueRepository>()->getAll().empty());
}

// One queue row per record, with an id of its own: the quotation sent three times waits once,
// with its newest body above the versions of the bodies it replaced.
TEST_F(MoneyPushTest, OfflineOrRefusedPushesLeaveOneQueueRowPerRecordWithItsOwnId)
{
    const AccountModel account = storedAccount();
    NetworkHelper::setOverrideForTests(false);
    test_support::handOver([&] { return repo<AccountRepository>()->stageAccountSync(account, {}); });
    const SaleModel q = quotation();
    test_support::handOver([&] { return stageQuotation(q); });
    test_support::handOver([&] { return stageQuotation(q); });
    NetworkHelper::setOverrideForTests(true);
    answer(QStringLiteral("/sales/sync"), [] { return ServerReply::failure(500, QStringLiteral("down")); });
    test_support::handOver([&] { return stageQuotation(q); });

    const auto rows = getIt().get<SyncQueueRepository>()->getAll();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].type, QStringLiteral("account"));
    EXPECT_EQ(nlohmann::ordered_json::parse(rows[0].payload.toStdString()),
              AccountRepository::buildSyncPayload(account, {}));
    QSet<QString> rowIds;
    for (const auto& row : rows) {
        rowIds.insert(row.id);
        EXPECT_NE(row.id, QStringLiteral("q-1"));
    }
    EXPECT_EQ(rowIds.size(), 2);
    EXPECT_EQ(rows[1].type, QStringLiteral("sale_order"));
    const auto payload = nlohmann::ordered_json::parse(rows[1].payload.toStdString());
    EXPECT_EQ(payload["version"], 4) << "queued as 2, then above each body it replaced";
    EXPECT_TRUE(payload["transaction"].is_null());
    EXPECT_EQ(payload["is_conversion"], false);
    EXPECT_TRUE(payload["linked_payments"].empty());

    // The replay sends the queued account and marks it synced.
    answer(QStringLiteral("/accounts/sync"), [] { return ServerReply::ok(QStringLiteral("ok"), {{"id", "acc-1"}, {"version", 3}}); });
    answer(QStringLiteral("/sales/sync"), [] { return ServerReply::ok(QStringLiteral("ok"), {{"id", "q-1"}}); });
    waitForTask(getIt().get<SyncManager>()->processPendingSyncs());
    EXPECT_TRUE(repo<AccountRepository>()->getById(QStringLiteral("acc-1"))->isSynced);
    EXPECT_TRUE(getIt().get<SyncQueueRepository>()->getAll().empty());
}

TEST_F(MoneyPushTest, AConflictFlagsTheQuotationAndStoresTheServersCopy)
{
    answer(QStringLiteral("/sales/sync"), [] {
        ServerReply r;
        r.status = 409;
        r.body = {{"status", false}, {"message", "conflict"}, {"data", {{"conflict_id", "c1"}, {"server_version", 5}}}};
        return r;
    });
    const SaleModel q = quotation();
    test_support::handOver([&] { return stageQuotation(q); });
    auto& s = database->sales();
    EXPECT_TRUE(database->select(s).where(s.id().equals(QStringLiteral("q-1"))).getSingle().hasConflict);
    const auto conflict = getIt().get<ConflictsRepository>()->findById(QStringLiteral("c1"));
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->entityType, QStringLiteral("sale"));
    EXPECT_TRUE(getIt().get<SyncQueueRepository>()->getAll().empty());
}

TEST_F(MoneyPushTest, AnExpenseUploadsOnlyAFileOfTheAttachmentFolder)
{
    ExpenseModel e;
    e.id = QStringLiteral("x1");
    e.companyId = kCompany;
    e.financialYearId = kYear;
    e.expenseNo = QStringLiteral("EXP-1");
    e.expenseDate = e.createdAt = at(1);
    e.expenseCategoryId = QStringLiteral("cat");
    e.title = QStringLiteral("Rent");
    e.createdBy = kUser;
    const QString foreign = folders.root() + QStringLiteral("/secret.txt");
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("private");
    f.close();
    const QString own = *SyncAttachments::adopt(foreign);

    struct Case { QString path; bool kept; };
    for (const Case& c : {Case{foreign, false}, Case{own, true}}) {
        const auto payload = ExpenseRepository::buildSyncPayload(e.copyWith({.attachment = std::optional(c.path)}), std::nullopt);
        EXPECT_EQ(payload["expense"].contains("attachment"), c.kept) << c.path.toStdString();
        EXPECT_FALSE(payload["expense"].contains("has_conflict"));
        EXPECT_FALSE(payload.contains("account_transactions"));
    }
}

}  // namespace
