/*
 * Checks what pushing a warehouse, item, party or batch deletion leaves in the local record, the
 * sync queue and the conflicts table. Staged pushes put a row in the queue and then send it to an
 * in-process server. Acceptance removes the row and marks the record synced, a conflict removes
 * the row and flags the record, and a plain refusal or being offline leaves the row for a later
 * replay. The tests steer this with the answer set for a route and the connectivity override, so
 * both must be in place before the send they are meant for.
 */
#include "master_repos_fixture.h"

#include "api/api_client.h"
#include "utils/startup_wait.h"
#include "repositories/batch_repository.h"
#include "db/conflicts_repository.h"
#include "repositories/item_repository.h"
#include "repositories/party_repository.h"
#include "db/sync_queue_repository.h"
#include "repositories/warehouse_repository.h"
#include "platform/connectivity.h"
#include "platform/env_file.h"
#include "sync/sync_manager.h"
#include "sync/sync_outbox.h"
#include "support/outbox_hand_over.h"
#include "support/stand_in_session.h"
#include "test_server/test_server.h"

#include <memory>

namespace {

// This is the local version before the push; the body sent carries one more, so 3 goes out as 4.
WarehouseModel warehouse(qint64 version)
{
    WarehouseModel w = warehouseRecord(QStringLiteral("w1"), QStringLiteral("c1"), QStringLiteral("Main"));
    w.version = version;
    return w;
}

// Batch B-1 of item i1.
BatchModel batchB1()
{
    BatchModel b{.id = QStringLiteral("b1"), .companyId = QStringLiteral("c1"), .itemId = QStringLiteral("i1"),
                 .batchNumber = QStringLiteral("B-1")};
    return b;
}

// The customer Ramesh at `version`, made on 1 January 2026.
PartyModel ramesh(qint64 version)
{
    PartyModel p{.id = QStringLiteral("p1"), .companyId = QStringLiteral("c1"), .partyGroupId = QStringLiteral("g1"),
                 .name = QStringLiteral("Ramesh"), .createdAt = QDateTime(QDate(2026, 1, 1), QTime(10, 0)), .version = version};
    return p;
}

} // namespace

// The pushes against the in-process stand-in, whose record routes answer as each test sets them.
class RecordPushTest : public MasterReposTest {
protected:
    void SetUp() override
    {
        MasterReposTest::SetUp();
        EnvFile::setValues({});
        // A failed ASSERT inside the helper only leaves the helper; this wrapper ends SetUp as
        // well, so *server is not dereferenced below when nothing was started.
        ASSERT_NO_FATAL_FAILURE(test_support::startStandIn(server, folders));
        test_support::signInWithStandIn(*server, QStringLiteral("u1"), QStringLiteral("c1"), QStringLiteral("DEV"));
        api = test_support::standInApi(*server);
        // The factory holds its own copy of the shared pointer, so code that resolves an ApiClient
        // gets the very client the test made.
        getIt().replaceLazySingletonForTests<ApiClient>([a = api] { return a; });
        NetworkHelper::setOverrideForTests(true);
    }
    void TearDown() override
    {
        // The override is static and would outlast this test, so it is cleared for the next one.
        NetworkHelper::setOverrideForTests(std::nullopt);
        MasterReposTest::TearDown();
        api.reset();
        server.reset();
    }

    // The HTTP status and the envelope's status flag are separate, so a test can make them
    // disagree, such as 409 with true. Setting a path again makes the newer reply count, which the
    // outcome table relies on.
    void answer(const QString& path, int status, bool accepted, SyncJson data)
    {
        server->addRoute("POST", path, [=](const testserver::ServerRequest& request) {
            // A request without JSON still adds an empty value, so received.size() counts
            // requests.
            received.push_back(request.json ? *request.json : SyncJson());
            testserver::ServerReply reply;
            reply.status = status;
            reply.body = SyncJson{{"status", accepted}, {"message", accepted ? "ok" : "refused"}, {"data", data}};
            return reply;
        });
    }

    std::vector<SyncQueueData> queued() { return getIt().get<SyncQueueRepository>()->getAll(); }

    // Items handed to the bulk push as the item import does: their rows staged in one transaction,
    // then sent in batches of 50.
    SyncJson pushInBulk(const std::vector<ItemSyncPayload>& payloads)
    {
        auto items = repo<ItemRepository>();
        // Staging commits before the send starts, so a batch that fails or finds no network
        // already has its rows in the queue.
        const std::vector<QString> rows = db->transaction([&] { return items->stageItemsBulk(payloads); });
        return waitForTask(items->sendItemsBulk(payloads, rows));
    }

    std::unique_ptr<testserver::TestServer> server;
    std::shared_ptr<ApiClient> api;
    // Bodies in order of arrival. They pile up over a whole test, so one that counts from its
    // middle must clear them first.
    std::vector<SyncJson> received;
};

TEST_F(RecordPushTest, WarehouseQueuedOfflineIsDeliveredByTheReplay)
{
    auto warehouses = repo<WarehouseRepository>();
    warehouses->insertWarehouse(warehouse(3));
    answer(QStringLiteral("/warehouses/sync"), 200, true, SyncJson{{"id", "w1"}, {"version", 4}});

    NetworkHelper::setOverrideForTests(false);
    const WarehouseModel pushed = warehouse(3);
    // With the network off the hand-over still stages the row but delivers nothing, so the row
    // waits in the queue.
    test_support::handOver([&] { return warehouses->stageWarehouseSync(pushed); });
    auto rows = queued();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].type, QStringLiteral("warehouse"));
    const SyncJson body = SyncJson::parse(rows[0].payload.toStdString());
    EXPECT_EQ(body["warehouse"]["version"], 4) << "sent with the next version";
    EXPECT_FALSE(body.contains("company_id")) << "queued exactly as built";
    EXPECT_TRUE(received.empty());

    NetworkHelper::setOverrideForTests(true);
    // The replay sends the stored body and settles it like a direct push: the row goes and the
    // record is marked synced at version 4.
    waitForTask(getIt().get<SyncManager>()->processPendingSyncs());
    EXPECT_EQ(received.size(), 1u);
    EXPECT_TRUE(queued().empty());
    const auto stored = warehouses->getWarehouseById(QStringLiteral("w1"));
    EXPECT_TRUE(stored->isSynced);
    EXPECT_EQ(stored->version, 4);
}

TEST_F(RecordPushTest, WarehouseOutcomesFollowTheEnvelopeAndTheConflictAnswer)
{
    // The fields http, accepted and data make up the server's answer; the rest must hold
    // afterwards. The stored version stays 3 unless the push was accepted. queueRows is 1 where
    // the push remains to be retried and 0 where acceptance or a conflict has settled it.
    struct Case {
        const char* name;
        int http;
        bool accepted;
        // A version may come as text or as a number: "7" and 8 are both taken. To count as
        // accepted the data must name the record by id, and to count as a conflict a 409 must
        // bring an object, not a list.
        SyncJson data;
        bool synced;
        qint64 version;
        bool conflict;
        std::size_t queueRows;
        // Both conflict cases flag the warehouse, but only the one whose data has conflict_id and
        // server_version adds a pending row.
        qint64 conflictRows;
    } cases[] = {
        {"accepted", 200, true, SyncJson{{"id", "w1"}, {"version", "7"}}, true, 7, false, 0, 0},
        {"accepted with 201", 201, true, SyncJson{{"id", "w1"}, {"version", 8}}, true, 8, false, 0, 0},
        {"status true without naming the record", 200, true, SyncJson{{"version", "7"}}, false, 3, false, 1, 0},
        {"status true with 409 is a conflict answer", 409, true, SyncJson{{"id", "w1"}, {"version", "7"}}, false, 3, true, 0, 0},
        {"refused with 200", 200, false, nullptr, false, 3, false, 1, 0},
        {"409 with a list", 409, false, SyncJson::array(), false, 3, false, 1, 0},
        {"409 with conflict data", 409, false, SyncJson{{"conflict_id", "c1"}, {"server_version", 5}}, false, 3, true, 0, 1},
    };
    auto warehouses = repo<WarehouseRepository>();
    for (const auto& c : cases) {
        // The cases share one database. The one without an id leaves a queue row, which would turn
        // the 0 expected of the next case into 1.
        db->customStatement(QStringLiteral("DELETE FROM warehouses"), {}, {QStringLiteral("warehouses")});
        db->customStatement(QStringLiteral("DELETE FROM sync_queue"), {}, {QStringLiteral("sync_queue")});
        db->customStatement(QStringLiteral("DELETE FROM conflicts"), {}, {QStringLiteral("conflicts")});
        warehouses->insertWarehouse(warehouse(3));
        answer(QStringLiteral("/warehouses/sync"), c.http, c.accepted, c.data);
        const WarehouseModel pushed = warehouse(3);
        test_support::handOver([&] { return warehouses->stageWarehouseSync(pushed); });
        const auto stored = warehouses->getWarehouseById(QStringLiteral("w1"));
        EXPECT_EQ(stored->isSynced, c.synced) << c.name;
        EXPECT_EQ(stored->version, c.version) << c.name;
        EXPECT_EQ(stored->hasConflict, c.conflict) << c.name;
        EXPECT_EQ(queued().size(), c.queueRows) << c.name;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS v FROM conflicts WHERE status = 'pending'")), c.conflictRows) << c.name;
    }
}

TEST_F(RecordPushTest, ItemPushMarksItsBatchesAndBulkQueuesWhatFailed)
{
    auto items = repo<ItemRepository>();
    auto batches = repo<BatchRepository>();
    ItemSyncPayload payload;
    payload.item.id = QStringLiteral("i1");
    payload.item.companyId = QStringLiteral("c1");
    payload.item.name = QStringLiteral("Soap");
    payload.item.updatedAt = at(2026, 1, 1);
    items->insertItem(payload.item);
    const BatchModel b = batchB1();
    batches->insert(b);
    payload.batches = {b};
    // The answer names only the item; b1 is marked synced below because it travelled in the item's
    // payload.
    answer(QStringLiteral("/products/sync"), 200, true, SyncJson{{"id", "i1"}, {"version", 2}});
    test_support::handOver([&] { return items->stageItemSync(payload); });
    EXPECT_TRUE(items->getSingleItem(QStringLiteral("i1"))->isSynced);
    EXPECT_EQ(items->getSingleItem(QStringLiteral("i1"))->version, 2);
    EXPECT_TRUE(batches->getById(QStringLiteral("b1"))->isSynced);

    std::vector<ItemSyncPayload> many;
    for (int i = 0; i < 120; ++i) {
        // The copies differ in the item id alone, so batch b1 goes along with each of the 120.
        ItemSyncPayload p = payload;
        p.item.id = QStringLiteral("bulk%1").arg(i);
        many.push_back(p);
    }
    // Drops the body of the single push above, so the count below covers the bulk requests alone:
    // 50 + 50 + 20 items.
    received.clear();
    // Only the items the answer names leave the queue: index 3 of each batch failed, and bulk10
    // is neither listed as failed nor named.
    SyncJson named = SyncJson::array();
    // Leaves out 3, 10, 53 and 103, so 116 ids are named, and the same list answers each of the
    // three requests.
    for (int i = 0; i < 120; ++i)
        if (i % 50 != 3 && i != 10)
            named.push_back(QStringLiteral("bulk%1").arg(i).toStdString());
    answer(QStringLiteral("/products/bulk-sync"), 200, true,
           SyncJson{{"synced", 48}, {"failed", 2}, {"synced_ids", named},
                    {"failed_items", SyncJson::array({SyncJson{{"index", 3}}, SyncJson{{"index", 60}}})}});
    const SyncJson result = pushInBulk(many);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0]["products"].size(), 50u);
    EXPECT_EQ(received[2]["products"].size(), 20u);
    // The totals add up the counts in the answers, 3 x 48 and 3 x 2. They are not derived from the
    // named ids, so 6 failed stands beside 4 rows left in the queue.
    EXPECT_EQ(result["data"]["synced"], 144);
    EXPECT_EQ(result["data"]["failed"], 6);
    EXPECT_EQ(queued().size(), 4u) << "index 3 of each batch (index 60 is outside every batch) and bulk10";

    NetworkHelper::setOverrideForTests(false);
    const std::vector<ItemSyncPayload> one{payload};
    const SyncJson offline = pushInBulk(one);
    EXPECT_EQ(offline["message"], "Offline - items queued for sync");
    EXPECT_EQ(queued().size(), 5u);
}

TEST_F(RecordPushTest, OfflinePushesQueueTheirOwnBodies)
{
    NetworkHelper::setOverrideForTests(false);
    // Batch deletions reported by a save are queued in its transaction and sent after the commit.
    auto batches = repo<BatchRepository>();
    const BatchModel b = batchB1();
    batches->insert(b);
    std::vector<StagedRecord> deletions;
    db->transaction([&] {
        // The empty list leaves the item without batches, so b1 is reported as removed and becomes
        // the one staged deletion.
        const BatchSaveResult saved = batches->saveAllForItem(QStringLiteral("i1"), {});
        deletions = batches->stageDeletions(saved);
    });
    ASSERT_EQ(deletions.size(), 1u);
    waitForTask(SyncOutbox::sendAll(std::move(deletions)));

    PartyModel p = ramesh(2);
    const std::vector<PartyAddressModel> noAddresses;
    const std::optional<TransactionModel> noOpening;
    waitForTask(repo<PartyRepository>()->trySyncParty(noAddresses, noOpening, p));

    const auto rows = queued();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].type, QStringLiteral("batch_delete"));
    EXPECT_EQ(SyncJson::parse(rows[0].payload.toStdString())["id"], "b1");
    EXPECT_EQ(rows[1].type, QStringLiteral("party"));
    const SyncJson party = SyncJson::parse(rows[1].payload.toStdString());
    EXPECT_EQ(party["party"]["version"], 3);
    // The synced mark is local state and stays out of the body, while addresses is sent as an
    // array even when there are none.
    EXPECT_FALSE(party["party"].contains("is_synced"));
    EXPECT_TRUE(party["party"]["addresses"].is_array());
}

TEST_F(RecordPushTest, PartyAgainstTheStandInIsAcceptedThenRefusedAsAConflictWhenStale)
{
    auto parties = repo<PartyRepository>();
    PartyModel p = ramesh(1);
    // With both times pinned, the sends below have the same content until the name is changed.
    p.updatedAt = p.createdAt;
    parties->insert(p);
    const std::vector<PartyAddressModel> noAddresses;
    const std::optional<TransactionModel> noOpening;
    waitForTask(parties->trySyncParty(noAddresses, noOpening, p));
    auto stored = parties->getById(QStringLiteral("p1"));
    EXPECT_TRUE(stored->isSynced);
    EXPECT_TRUE(queued().empty());

    // The very same body sent again (its answer lost) is one the server already holds: accepted.
    waitForTask(parties->trySyncParty(noAddresses, noOpening, p));
    // p still says version 1, so the repeat was again version 2 with equal content, which is no
    // conflict.
    EXPECT_FALSE(parties->getById(QStringLiteral("p1"))->hasConflict);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS v FROM conflicts")), 0);

    // Another device's copy sits at the same version with other content: the server refuses.
    p.name = QStringLiteral("Ramesh Traders");
    // This goes out as version 2 once more, but the server holds version 2 under the name Ramesh:
    // equal versions with different content conflict.
    waitForTask(parties->trySyncParty(noAddresses, noOpening, p));
    stored = parties->getById(QStringLiteral("p1"));
    EXPECT_TRUE(stored->hasConflict);
    // A conflict is not left for a retry: the queue is empty, and the flag and one conflicts row
    // record it instead.
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS v FROM conflicts WHERE entity_type = 'party' AND entity_id = 'p1'")), 1);
}
