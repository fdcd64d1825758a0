#include "sync_test_fixture.h"

#include "services/conflict_service.h"
#include "sync/sync_conflict_support.h"
#include "sync/sync_helper.h"
#include "sync/sync_manager.h"
#include "platform/ui_host.h"

#include <QMap>


namespace {

// A stand-in for a repository of units: what the sync machinery marks on the local record.
struct LocalUnits {
    struct Row {
        SyncJson data;
        qint64 version = 0;
        bool synced = false;
        bool hasConflict = false;
    };
    QMap<QString, Row> rows;
};

} // namespace

class SyncReplayTest : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        SyncConfig config;
        config.onSynced = [this](const QString& id) { units.rows[id].synced = true; };
        config.applySyncSuccess = [this](const QString& id, std::optional<qint64> v) {
            auto& r = units.rows[id];
            r.synced = true;
            r.hasConflict = false;
            if (v)
                r.version = *v;
        };
        config.conflictType = QStringLiteral("unit");
        config.setConflictState = [this](const QString& id, bool on) { units.rows[id].hasConflict = on; };
        registerUnitSync(config);

        ConflictTypeHandler handler;
        handler.conflictType = QStringLiteral("unit");
        handler.applyResolved = [this](const SyncJson& record, qint64 version) {
            const QString id = QString::fromStdString(record.at("id").get<std::string>());
            auto& r = units.rows[id];
            r.data = record;
            r.version = version;
            r.synced = true;
            r.hasConflict = false;
        };
        handler.setConflictState = [this](const QString& id, bool on) { units.rows[id].hasConflict = on; };
        ConflictTypeRegistry::instance().add(handler);
        manager = getIt().get<SyncManager>();
    }

    // Writes a unit locally (not synced) and hands it to the outbox, as a repository does.
    void saveUnit(const QString& id, const QString& name, qint64 localVersion)
    {
        units.rows[id] = LocalUnits::Row{SyncJson{{"id", id.toStdString()}, {"name", name.toStdString()}}, localVersion, false, false};
        SyncJson record = units.rows[id].data;
        record["version"] = localVersion;
        const SyncJson body = SyncConflictSupport::versionedPayload(QStringLiteral("unit"), record);
        waitForTask(stageAndSend(QStringLiteral("/units/sync"), body, QStringLiteral("unit"), std::nullopt,
                                 [this, id] { units.rows[id].synced = true; }));
    }

    LocalUnits units;
    std::shared_ptr<SyncManager> manager;
};

TEST_F(SyncReplayTest, AnOfflineWriteIsDeliveredOnceByOverlappingReplays)
{
    NetworkHelper::setOverrideForTests(false);
    saveUnit(QStringLiteral("u1"), QStringLiteral("Box"), 0);
    ASSERT_EQ(queue->getAll().size(), 1u);
    EXPECT_FALSE(units.rows[QStringLiteral("u1")].synced);

    NetworkHelper::setOverrideForTests(true);
    // The start-up replay and a sync button overlap: the second joins the first.
    auto first = manager->processPendingSyncs();
    auto second = manager->processPendingSyncs();
    waitForTask(std::move(first));
    waitForTask(std::move(second));

    EXPECT_EQ(requestsTo(QStringLiteral("/units/sync")), 1);
    EXPECT_TRUE(queue->getAll().empty());
    EXPECT_TRUE(units.rows[QStringLiteral("u1")].synced);
    EXPECT_EQ(units.rows[QStringLiteral("u1")].version, 1);
    const auto stored = server->store().record(QStringLiteral("unit"), QStringLiteral("u1"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->data["name"], "Box");

    // Nothing is sent again by a later replay.
    waitForTask(manager->processPendingSyncs());
    EXPECT_EQ(requestsTo(QStringLiteral("/units/sync")), 1);
}

TEST_F(SyncReplayTest, FailedRowsStayAndUnknownTypesAreKept)
{
    server->addRoute("POST", QStringLiteral("/units/sync"), [](const testserver::ServerRequest&) {
        return testserver::ServerReply::failure(500, QStringLiteral("down"));
    });
    queue->insertSyncQueue(QStringLiteral("a"), QStringLiteral(R"({"unit":{"id":"u1","version":1}})"), QStringLiteral("unit"));
    queue->insertSyncQueue(QStringLiteral("b"), QStringLiteral("{broken"), QStringLiteral("unit"));
    queue->insertSyncQueue(QStringLiteral("c"), QStringLiteral(R"({"id":"x"})"), QStringLiteral("no_such_type"));
    queue->insertSyncQueue(QStringLiteral("d"), QStringLiteral(R"({"unit":{"id":"u2","version":1}})"), QStringLiteral("unit"));
    waitForTask(manager->processPendingSyncs());
    // A broken row does not hold up the rows after it; every refused row stays.
    EXPECT_EQ(requestsTo(QStringLiteral("/units/sync")), 2);
    EXPECT_EQ(queue->getAll().size(), 4u);
    EXPECT_FALSE(units.rows.value(QStringLiteral("u1")).synced);
}

TEST_F(SyncReplayTest, A409BecomesAPendingConflictAndBothResolutionsSettleIt)
{
    putServerUnit(QStringLiteral("u1"), QStringLiteral("Server box"), 3);
    putServerUnit(QStringLiteral("u2"), QStringLiteral("Server bag"), 5);
    NetworkHelper::setOverrideForTests(false);
    saveUnit(QStringLiteral("u1"), QStringLiteral("My box"), 1);
    saveUnit(QStringLiteral("u2"), QStringLiteral("My bag"), 2);
    NetworkHelper::setOverrideForTests(true);

    waitForTask(manager->processPendingSyncs());
    EXPECT_TRUE(queue->getAll().empty());
    EXPECT_TRUE(units.rows[QStringLiteral("u1")].hasConflict);
    EXPECT_TRUE(units.rows[QStringLiteral("u2")].hasConflict);
    auto pending = conflicts->getPending();
    ASSERT_EQ(pending.size(), 2u);

    ConflictService service(api, conflicts, database, queue);
    for (const auto& c : pending) {
        const QString strategy = c.entityId == QLatin1String("u1") ? QStringLiteral("server") : QStringLiteral("keep_mine");
        waitForTask(service.resolveConflict(c, strategy));
    }
    EXPECT_TRUE(conflicts->getPending().empty());
    const auto& u1 = units.rows[QStringLiteral("u1")];
    EXPECT_EQ(u1.data["name"], "Server box");
    EXPECT_EQ(u1.version, 3);
    EXPECT_FALSE(u1.hasConflict);
    const auto& u2 = units.rows[QStringLiteral("u2")];
    EXPECT_EQ(u2.data["name"], "My bag");
    EXPECT_EQ(u2.version, 6);
    EXPECT_FALSE(u2.hasConflict);
    // The device's copy won on the server too.
    EXPECT_EQ(server->store().record(QStringLiteral("unit"), QStringLiteral("u2"))->data["name"], "My bag");
}

TEST_F(SyncReplayTest, AFailedResolutionStaysPending)
{
    auto row = ConflictsCompanion::insert(QStringLiteral("missing"), QStringLiteral("unit"), QStringLiteral("u9"), 2, 1,
                                          QStringLiteral("{}"), QStringLiteral("{}"), QDateTime::currentDateTimeUtc());
    row.status = QStringLiteral("pending");
    conflicts->upsert(row);
    ConflictService service(api, conflicts, database, queue);
    const Conflict c = *conflicts->findById(QStringLiteral("missing"));
    EXPECT_THROW(waitForTask(service.resolveConflict(c, QStringLiteral("server"))), std::runtime_error);
    EXPECT_THROW(waitForTask(service.resolveConflict(c, QStringLiteral("whatever"))), std::invalid_argument);
    EXPECT_EQ(conflicts->findById(QStringLiteral("missing"))->status, QStringLiteral("pending"));

    // A winning record that cannot be stored keeps the conflict pending as well.
    putServerUnit(QStringLiteral("u1"), QStringLiteral("Server box"), 3);
    NetworkHelper::setOverrideForTests(false);
    saveUnit(QStringLiteral("u1"), QStringLiteral("My box"), 1);
    NetworkHelper::setOverrideForTests(true);
    waitForTask(manager->processPendingSyncs());
    ConflictTypeRegistry::instance().clearForTests();
    ConflictTypeHandler failing;
    failing.conflictType = QStringLiteral("unit");
    failing.applyResolved = [](const SyncJson&, qint64) { throw std::runtime_error("disk full"); };
    ConflictTypeRegistry::instance().add(failing);
    auto pending = conflicts->getPending();
    const auto it = std::find_if(pending.begin(), pending.end(), [](const Conflict& p) { return p.entityId == QLatin1String("u1"); });
    ASSERT_NE(it, pending.end());
    EXPECT_THROW(waitForTask(service.resolveConflict(*it, QStringLiteral("server"))), std::runtime_error);
    EXPECT_EQ(conflicts->findById(it->id)->status, QStringLiteral("pending"));
}

TEST_F(SyncReplayTest, TheServerListIsMergedIntoTheLocalTable)
{
    const SyncJson list = SyncJson::array({
        {{"conflict_id", "c1"}, {"entityType", "product"}, {"status", ""}},
        {{"entity_type", "unit"}},
        {{"id", "c3"}, {"status", "resolved_server"}, {"server_version", 4.6}},
    });
    const auto rows = ConflictService::extractConflicts(list);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id.value(), QStringLiteral("c1"));
    EXPECT_EQ(rows[0].entityType.value(), QStringLiteral("product"));
    EXPECT_EQ(rows[0].status.value(), QStringLiteral("pending"));
    EXPECT_EQ(rows[0].serverData.value(), QStringLiteral("{}"));
    EXPECT_EQ(rows[1].serverVersion.value(), 4);
    EXPECT_THROW(ConflictService::extractConflicts(SyncJson::array({{{"id", "x"}, {"client_version", "2"}}})),
                 std::invalid_argument);

    Conflict c;
    c.serverData = QStringLiteral(R"({"id":"p","name":"stored"})");
    c.clientData = QStringLiteral("not json");
    const SyncJson data = {{"resolved_record", SyncJson::object()}, {"product", {{"id", "p"}, {"name", "answer"}}}};
    EXPECT_EQ(ConflictService::extractEntityPayload(c, QStringLiteral("server"), data)["name"], "answer");
    EXPECT_EQ(ConflictService::extractEntityPayload(c, QStringLiteral("server"), SyncJson())["name"], "stored");
    EXPECT_EQ(ConflictService::extractEntityPayload(c, QStringLiteral("client"), SyncJson()), SyncJson::object());
}

namespace {

// A window that can carry toasts; counts the error toasts asked for.
class CountingUiHost : public UiHost {
public:
    bool hasCurrentScreen() const override { return true; }
    void showError(const QString& message, bool) override
    {
        ++errors;
        last = message;
    }
    int errors = 0;
    QString last;
};

} // namespace

TEST_F(SyncReplayTest, ManyRefusedRowsShowOneToast)
{
    CountingUiHost host;
    UiHost::install(&host);
    server->addRoute("POST", QStringLiteral("/units/sync"), [](const testserver::ServerRequest&) {
        return testserver::ServerReply::failure(500, QStringLiteral("down"));
    });
    for (int i = 0; i < 10; ++i)
        queue->insertSyncQueue(QStringLiteral("r%1").arg(i), QStringLiteral(R"({"unit":{"id":"u%1","version":1}})").arg(i),
                               QStringLiteral("unit"));
    waitForTask(manager->processPendingSyncs());
    UiHost::install(nullptr);
    EXPECT_EQ(host.errors, 1);
    EXPECT_EQ(host.last, QStringLiteral("Something went wrong. Please try again after some time."));
    EXPECT_EQ(queue->getAll().size(), 10u);
}
