#include "sync_test_fixture.h"

#include "services/conflict_service.h"
#include "sync/pending_bodies.h"
#include "sync/sync_conflict_support.h"
#include "sync/sync_manager.h"
#include "sync/sync_outbox.h"
#include "sync/sync_outbox_stage.h"

#include <QMap>

#include <tuple>

using testserver::ServerReply;
using testserver::ServerRequest;

// What the server ends up holding of a record is what the device saved last: the queue keeps one
// body per record and kind, versions only grow, answers count only when they name the record,
// the bodies of a record go in order, and the stand-in's routes keep one truth per record.
class OneTruthTest : public SyncTest {
protected:
    struct Unit {
        SyncJson data;
        qint64 version = 0;
        bool synced = false;
        bool hasConflict = false;
    };

    void SetUp() override
    {
        SyncTest::SetUp();
        SyncConfig unit;
        unit.applySyncSuccess = [this](const QString& id, std::optional<qint64> v) {
            units[id].synced = true;
            units[id].hasConflict = false;
            if (v)
                units[id].version = *v;
        };
        unit.conflictType = QStringLiteral("unit");
        unit.setConflictState = [this](const QString& id, bool on) { units[id].hasConflict = on; };
        registerUnitSync(unit);
        for (const char* type : {"payment", "payment_update"}) {
            SyncConfig payment;
            payment.endpoint = QStringLiteral("/payments/sync");
            SyncTypeRegistry::instance().add(QString::fromLatin1(type), payment);
        }
        SyncConfig sale;
        sale.endpoint = QStringLiteral("/sales/sync");
        sale.idPath = QStringLiteral("id");
        SyncTypeRegistry::instance().add(QStringLiteral("sale_order"), sale);
        sale.endpoint = QStringLiteral("/sales/sync-delete");
        SyncTypeRegistry::instance().add(QStringLiteral("sale_order_delete"), sale);
        SyncConfig party;
        party.endpoint = QStringLiteral("/parties/sync");
        party.idPath = QStringLiteral("party.id|id");
        party.wrapKey = QStringLiteral("party");
        party.applySyncSuccess = [this](const QString& id, std::optional<qint64> v) { accepted << id + QStringLiteral(" v%1").arg(v.value_or(0)); };
        party.conflictType = QStringLiteral("party");
        party.setConflictState = [this](const QString& id, bool) { flagged << id; };
        SyncTypeRegistry::instance().add(QStringLiteral("party"), party);

        ConflictTypeHandler handler;
        handler.conflictType = QStringLiteral("unit");
        handler.applyResolved = [this](const SyncJson& record, qint64 version) {
            Unit& u = units[QString::fromStdString(record.at("id").get<std::string>())];
            u.data = record;
            u.version = version;
        };
        handler.applySyncSuccess = [this](const QString& id, qint64 version) {
            units[id].version = version;
            units[id].synced = true;
            units[id].hasConflict = false;
        };
        handler.currentRecord = [this](const QString& id) -> std::optional<SyncJson> {
            if (!units.contains(id))
                return std::nullopt;
            return units[id].data;
        };
        ConflictTypeRegistry::instance().add(handler);
        manager = getIt().get<SyncManager>();
    }

    QString stage(const SyncJson& body, const QString& type)
    {
        return database->transaction([&] { return SyncOutbox::stage(body, type); });
    }

    StagedRecord unitSend(const QString& id)
    {
        StagedRecord send = unitOutboxSend(id);
        send.onAccepted = [this, id](std::optional<qint64> v) { accepted << id + QStringLiteral(" v%1").arg(v.value_or(0)); };
        send.setConflictState = [this, id](bool) { flagged << id; };
        return send;
    }

    // The bodies posted to `path`, in the order they arrived.
    std::vector<SyncJson> bodiesTo(const QString& path) const
    {
        std::vector<SyncJson> out;
        for (const auto& r : server->requests())
            if (r.path == QStringLiteral("/api") + path)
                out.push_back(SyncJson::parse(r.body.toStdString(), nullptr, false));
        return out;
    }

    int storedConflicts()
    {
        return int(server->store().records(QStringLiteral("conflict"), kCompanyId).size());
    }

    QMap<QString, Unit> units;
    QStringList accepted;
    QStringList flagged;
    std::shared_ptr<SyncManager> manager;
};

TEST_F(OneTruthTest, ANewerBodyReplacesTheQueuedBodyOfItsRecordAndKind)
{
    struct Staged {
        const char* type;
        SyncJson body;
    };
    struct Left {
        const char* type;
        std::optional<qint64> version;
        const char* name;
    };
    struct Case {
        const char* what;
        std::vector<Staged> staged;
        std::vector<Left> left;
    };
    const Case cases[] = {
        {"the same record and kind",
         {{"unit", unitBody("u1", "Box", 1)}, {"unit", unitBody("u1", "Crate", 1)}},
         {{"unit", 2, "Crate"}}},
        {"two records",
         {{"unit", unitBody("u1", "Box", 1)}, {"unit", unitBody("u2", "Bag", 1)}},
         {{"unit", 1, "Box"}, {"unit", 1, "Bag"}}},
        {"a party added offline and edited: the edit is above the body it replaces",
         {{"party", {{"party", {{"id", "p1"}, {"name", "Ravi"}, {"version", 2}}}}},
          {"party", {{"party", {{"id", "p1"}, {"name", "Ravi Traders"}, {"version", 2}}}}}},
         {{"party", 3, "Ravi Traders"}}},
        {"a deletion replaces the pending create and update",
         {{"sale_order", {{"id", "s1"}, {"name", "v1"}, {"version", 1}}},
          {"sale_order", {{"id", "s1"}, {"name", "v2"}, {"version", 2}}},
          {"sale_order_delete", {{"id", "s1"}, {"name", "gone"}, {"version", 3}}}},
         {{"sale_order_delete", 3, "gone"}}},
        {"other kinds of one record stay, in order",
         {{"payment", {{"id", "t1"}, {"name", "paid"}}}, {"payment_update", {{"id", "t1"}, {"name", "changed"}}}},
         {{"payment", std::nullopt, "paid"}, {"payment_update", std::nullopt, "changed"}}},
        {"a body queued before, with another kind between",
         {{"unit", unitBody("u1", "Box", 4)}, {"party", {{"party", {{"id", "p1"}, {"name", "Ravi"}, {"version", 1}}}}},
          {"unit", unitBody("u1", "Crate", 1)}},
         {{"party", 1, "Ravi"}, {"unit", 5, "Crate"}}},
        {"the same id in another family",
         {{"sale_order", {{"id", "x1"}, {"name", "bill"}, {"version", 1}}}, {"unit", unitBody("x1", "Box", 1)}},
         {{"sale_order", 1, "bill"}, {"unit", 1, "Box"}}},
    };
    // The bodies of a run written straight as text: the record's id and version told beside the
    // writer, which puts the version it is given into the record.
    const auto written = [](const std::vector<SyncJson>& run, const QString& type) {
        std::vector<sync_outbox::WrittenBody> bodies;
        for (const SyncJson& body : run)
            bodies.push_back({.id = PendingBodies::recordIdOf(type, body),
                              .version = PendingBodies::versionOf(body, type).value_or(0),
                              .write = [body, type](qint64 version, int& depth) {
                                  SyncJson copy = body;
                                  if (SyncJson* record = PendingBodies::recordOf(copy, type); record && record->contains("version"))
                                      (*record)["version"] = version;
                                  depth = 2;
                                  return copy.dump();
                              }});
        return bodies;
    };
    // Each case staged body by body, and staged in runs of one kind at once (as an import stages
    // its items), as JSON or written as text, ends with the same queue.
    enum class Way { oneByOne, together, togetherWritten };
    for (const Way way : {Way::oneByOne, Way::together, Way::togetherWritten}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (way == Way::together ? ", staged together" : way == Way::togetherWritten ? ", written together" : ""));
            database->customStatement(QStringLiteral("DELETE FROM sync_queue"), {}, {QStringLiteral("sync_queue")});
            for (std::size_t i = 0; i < c.staged.size();) {
                const QString type = QString::fromLatin1(c.staged[i].type);
                if (way == Way::oneByOne) {
                    stage(c.staged[i++].body, type);
                    continue;
                }
                std::vector<SyncJson> run;
                for (; i < c.staged.size() && type == QLatin1String(c.staged[i].type); ++i)
                    run.push_back(c.staged[i].body);
                const auto ids = database->transaction([&] {
                    return way == Way::together ? SyncOutbox::stageAll(run, type) : sync_outbox::stageAllWritten(written(run, type), type);
                });
                EXPECT_EQ(ids.size(), run.size());
            }
            const auto rows = queue->getAll();
            ASSERT_EQ(rows.size(), c.left.size());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const QString type = QString::fromLatin1(c.left[i].type);
                EXPECT_EQ(rows[i].type, type);
                const SyncJson body = SyncJson::parse(rows[i].payload.toStdString());
                EXPECT_EQ(rows[i].recordId.value_or(QString()), PendingBodies::recordIdOf(type, body).value_or(QString()));
                EXPECT_EQ(PendingBodies::versionOf(body, type), c.left[i].version);
                EXPECT_EQ((*PendingBodies::recordOf(body, type))["name"], c.left[i].name);
            }
        }
    }
}

// A save while the record's previous body is on its way: the new body waits for that send, goes
// above its version, and the answer to the replaced body changes nothing on the device.
TEST_F(OneTruthTest, ARowReplacedWhileItIsBeingSentChangesNothingWhenItsSendEnds)
{
    const QString first = stage(unitBody(QStringLiteral("u1"), QStringLiteral("Box"), 1), QStringLiteral("unit"));
    auto sendingFirst = SyncOutbox::sendStaged(onRow(first, unitSend(QStringLiteral("u1")))); // now waits for its answer
    const QString second = stage(unitBody(QStringLiteral("u1"), QStringLiteral("Crate"), 1), QStringLiteral("unit"));
    auto sendingSecond = SyncOutbox::sendStaged(onRow(second, unitSend(QStringLiteral("u1"))));
    waitForTask(std::move(sendingFirst));
    waitForTask(std::move(sendingSecond));

    const auto bodies = bodiesTo(QStringLiteral("/units/sync"));
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0]["unit"]["name"], "Box");
    EXPECT_EQ(bodies[1]["unit"]["name"], "Crate");
    EXPECT_EQ(bodies[1]["unit"]["version"], 2);
    EXPECT_EQ(accepted, QStringList{QStringLiteral("u1 v2")}) << "the replaced body's answer marked the record";
    EXPECT_TRUE(flagged.isEmpty());
    EXPECT_TRUE(queue->getAll().empty());
    EXPECT_TRUE(conflicts->getPending().empty());
    EXPECT_EQ(storedConflicts(), 0);
    const auto held = server->store().record(QStringLiteral("unit"), QStringLiteral("u1"));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->data["name"], "Crate");
    EXPECT_EQ(held->version, 2);
}

// Both the send after a save and the replay take an answer only when it is a 2xx with status
// true whose data names the record; anything else leaves the row for the next replay.
TEST_F(OneTruthTest, OnlyA2xxAnswerThatNamesTheRecordIsAnAcceptance)
{
    struct Case {
        const char* what;
        int status;
        const char* body; // "ID" stands for the record's id
        bool accepted;
    };
    const Case cases[] = {
        {"no data", 200, R"({"status":true,"data":null})", false},
        {"status alone", 200, R"({"status":true})", false},
        {"data without an id", 200, R"({"status":true,"data":{"version":3}})", false},
        {"another record", 200, R"({"status":true,"data":{"id":"someone-else","version":3}})", false},
        {"a server error naming it", 500, R"({"status":true,"data":{"id":"ID","version":3}})", false},
        {"a refusal naming it", 200, R"({"status":false,"data":{"id":"ID","version":3}})", false},
        {"its id", 200, R"({"status":true,"data":{"id":"ID","version":3}})", true},
        {"its id in a member", 200, R"({"status":true,"data":{"unit":{"id":"ID","version":3}}})", true},
        {"its id among synced_ids", 200, R"({"status":true,"data":{"synced_ids":["other","ID"]}})", true},
        {"created", 201, R"({"status":true,"data":{"id":"ID","version":3}})", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        for (const bool replay : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (replay ? " (replay)" : " (send after the save)"));
            const QString id = QStringLiteral("u%1").arg(++n);
            server->addRoute("POST", QStringLiteral("/units/sync"), [c, id](const ServerRequest&) {
                ServerReply reply;
                reply.status = c.status;
                reply.rawBody = QString::fromLatin1(c.body).replace(QStringLiteral("ID"), id).toUtf8();
                return reply;
            });
            const QString row = stage(unitBody(id, QStringLiteral("Box"), 1), QStringLiteral("unit"));
            if (replay)
                waitForTask(manager->processPendingSyncs());
            else
                waitForTask(SyncOutbox::sendStaged(onRow(row, unitSend(id))));
            EXPECT_EQ(!queue->getById(row).has_value(), c.accepted);
            const bool marked = replay ? units.value(id).synced : !accepted.filter(id + QLatin1Char(' ')).isEmpty();
            EXPECT_EQ(marked, c.accepted);
            database->customStatement(QStringLiteral("DELETE FROM sync_queue"), {}, {QStringLiteral("sync_queue")});
        }
    }
}

// The bodies of one record reach the server in the order they were queued: a send does not
// overtake an older body of its record, and the replay holds back the later bodies of a record
// whose earlier body did not get through.
TEST_F(OneTruthTest, TheBodiesOfARecordGoInTheOrderTheyWereQueued)
{
    server->addRoute("POST", QStringLiteral("/payments/sync"), [](const ServerRequest& r) {
        const SyncJson body = r.json ? *r.json : SyncJson();
        if (body.value("id", std::string()) == "t1" && body.value("name", std::string()) == "paid")
            return ServerReply::failure(500, QStringLiteral("down"));
        return ServerReply::ok(QStringLiteral("Synced"), SyncJson{{"id", body.value("id", std::string())}});
    });
    NetworkHelper::setOverrideForTests(false);
    stage({{"id", "t1"}, {"name", "paid"}}, QStringLiteral("payment"));
    stage({{"id", "t2"}, {"name", "paid"}}, QStringLiteral("payment"));
    NetworkHelper::setOverrideForTests(true);
    const QString update = stage({{"id", "t2"}, {"name", "changed"}}, QStringLiteral("payment_update"));
    StagedRecord send;
    send.endpoint = QStringLiteral("/payments/sync");
    send.queueType = QStringLiteral("payment_update");
    send.recordId = QStringLiteral("t2");
    waitForTask(SyncOutbox::sendStaged(onRow(update, send)));
    EXPECT_TRUE(bodiesTo(QStringLiteral("/payments/sync")).empty()) << "the change overtook the creation it follows";
    stage({{"id", "t1"}, {"name", "changed"}}, QStringLiteral("payment_update"));

    waitForTask(manager->processPendingSyncs());
    QStringList sent;
    for (const auto& b : bodiesTo(QStringLiteral("/payments/sync")))
        sent << QString::fromStdString(b["id"].get<std::string>() + " " + b["name"].get<std::string>());
    EXPECT_EQ(sent, (QStringList{QStringLiteral("t1 paid"), QStringLiteral("t2 paid"), QStringLiteral("t2 changed")}));
    const auto rows = queue->getAll();
    ASSERT_EQ(rows.size(), 2u) << "t1's creation and its change wait for the next replay";
    EXPECT_EQ(rows[0].type, QStringLiteral("payment"));
    EXPECT_EQ(rows[1].type, QStringLiteral("payment_update"));
}

// A queue written by an older build may hold several bodies of one record: only the newest goes,
// above the versions of those it replaces.
TEST_F(OneTruthTest, AQueueOfAnOlderBuildSendsOnlyTheNewestBodyOfARecord)
{
    queue->insertSyncQueue(QStringLiteral("a"), QStringLiteral(R"({"party":{"id":"p1","name":"Ravi","version":2}})"), QStringLiteral("party"));
    queue->insertSyncQueue(QStringLiteral("b"), QStringLiteral(R"({"party":{"id":"p2","name":"Meena","version":2}})"), QStringLiteral("party"));
    queue->insertSyncQueue(QStringLiteral("c"), QStringLiteral(R"({"party":{"id":"p1","name":"Ravi Traders","version":2}})"), QStringLiteral("party"));
    queue->insertSyncQueue(QStringLiteral("d"), QStringLiteral(R"({"id":"s1","version":1})"), QStringLiteral("sale_order"));
    queue->insertSyncQueue(QStringLiteral("e"), QStringLiteral(R"({"id":"s1","version":2,"deleted_at":"2026-05-01T10:00:00.000Z"})"),
                           QStringLiteral("sale_order_delete"));
    waitForTask(manager->processPendingSyncs());

    const auto parties = bodiesTo(QStringLiteral("/parties/sync"));
    ASSERT_EQ(parties.size(), 2u);
    EXPECT_EQ(parties[1]["party"]["name"], "Ravi Traders");
    EXPECT_EQ(parties[1]["party"]["version"], 3);
    EXPECT_EQ(bodiesTo(QStringLiteral("/sales/sync")).size(), 0u) << "the deleted bill's creation was sent";
    EXPECT_EQ(bodiesTo(QStringLiteral("/sales/sync-delete")).size(), 1u);
    EXPECT_TRUE(flagged.isEmpty());
    EXPECT_EQ(storedConflicts(), 0);
    EXPECT_TRUE(queue->getAll().empty());
    EXPECT_EQ(server->store().record(QStringLiteral("party"), QStringLiteral("p1"))->data["name"], "Ravi Traders");
    const auto bill = server->store().record(QStringLiteral("sale"), QStringLiteral("s1"));
    ASSERT_TRUE(bill);
    EXPECT_TRUE(bill->deletedAt.has_value());
}

// "Keep mine" puts the device's copy as it is now on the server, never the copy kept with the
// conflict; a body of the record still queued goes again above the resolved version.
TEST_F(OneTruthTest, KeepingMineSendsTheDevicesCurrentCopy)
{
    for (const bool queuedEdit : {false, true}) {
        SCOPED_TRACE(queuedEdit ? "with the later edit still queued" : "with the later edit on file");
        const QString id = queuedEdit ? QStringLiteral("u2") : QStringLiteral("u1");
        putServerUnit(id, QStringLiteral("Their box"), 5);
        units[id] = Unit{{{"id", id.toStdString()}, {"name", "My box"}}, 1};
        const QString row = stage(unitBody(id, QStringLiteral("My box"), 2), QStringLiteral("unit"));
        waitForTask(SyncOutbox::sendStaged(onRow(row, unitSend(id))));
        ASSERT_EQ(flagged.count(id), 1);

        // The user changes the record again before settling the conflict.
        units[id].data["name"] = "My bigger box";
        NetworkHelper::setOverrideForTests(!queuedEdit);
        if (queuedEdit)
            stage(unitBody(id, QStringLiteral("My bigger box"), 2), QStringLiteral("unit"));
        NetworkHelper::setOverrideForTests(true);

        Conflict pending;
        for (const auto& c : conflicts->getPending())
            if (c.entityId == id)
                pending = c;
        ASSERT_EQ(pending.entityId, id);
        ConflictService service(api, conflicts, database, queue);
        waitForTask(service.resolveConflict(pending, QStringLiteral("client")));

        const auto held = server->store().record(QStringLiteral("unit"), id);
        ASSERT_TRUE(held);
        EXPECT_EQ(held->data["name"], "My bigger box");
        EXPECT_EQ(held->version, 6);
        EXPECT_EQ(units[id].version, 6);
        EXPECT_EQ(units[id].data["name"], "My bigger box");
        EXPECT_TRUE(conflicts->getPending().empty());

        // What is still queued of the record goes above the resolved version: no new conflict.
        waitForTask(manager->processPendingSyncs());
        EXPECT_TRUE(queue->getAll().empty());
        EXPECT_TRUE(conflicts->getPending().empty());
        EXPECT_EQ(server->store().record(QStringLiteral("unit"), id)->data["name"], "My bigger box");
    }
}

// The stand-in's record routes: a deleted record keeps its version check, a deletion of a record
// it never saw leaves a tombstone that older bodies cannot revive (and that no pull hands out),
// a resend of exactly what it holds is taken again without a conflict, and a resolution keeping
// the device's copy stores the copy the device sends.
TEST_F(OneTruthTest, TheStandInsRoutesKeepOneTruthPerRecord)
{
    auto post = [&](const char* path, const SyncJson& body) {
        const HttpResponse r = waitForTask(api->post(QString::fromLatin1(path), body));
        return std::make_pair(r.statusCode, r.jsonObject());
    };
    // A deleted record keeps its version check.
    EXPECT_EQ(post("/units/sync", unitBody(QStringLiteral("a1"), QStringLiteral("Box"), 1)).first, 200);
    EXPECT_EQ(post("/units/sync-delete", {{"id", "a1"}}).first, 200);
    EXPECT_EQ(post("/units/sync", unitBody(QStringLiteral("a1"), QStringLiteral("Box"), 1)).first, 409);
    EXPECT_TRUE(server->store().record(QStringLiteral("unit"), QStringLiteral("a1"))->deletedAt.has_value());

    // A deletion of a record never seen leaves a tombstone.
    EXPECT_EQ(post("/sales/sync-delete", {{"id", "s9"}, {"version", 2}, {"deleted_at", "2026-05-01T10:00:00.000Z"}}).first, 200);
    const auto older = post("/sales/sync", {{"id", "s9"}, {"version", 1}, {"order_no", "INV-9"}, {"items", SyncJson::array()}});
    EXPECT_EQ(older.first, 200);
    EXPECT_EQ(older.second["data"]["id"], "s9");
    EXPECT_TRUE(server->store().record(QStringLiteral("sale"), QStringLiteral("s9"))->deletedAt.has_value()) << "an older body revived it";
    const auto pulled = post("/sync", {{"last_sync", nullptr}});
    EXPECT_FALSE(pulled.second["data"].contains("saleUpdated")) << pulled.second.dump();

    // A resend of exactly what is held: taken again, no conflict recorded.
    EXPECT_EQ(post("/units/sync", unitBody(QStringLiteral("a3"), QStringLiteral("Bag"), 1)).first, 200);
    const auto again = post("/units/sync", unitBody(QStringLiteral("a3"), QStringLiteral("Bag"), 1));
    EXPECT_EQ(again.first, 200);
    EXPECT_EQ(again.second["data"]["id"], "a3");
    const int before = storedConflicts();
    EXPECT_EQ(post("/units/sync", unitBody(QStringLiteral("a3"), QStringLiteral("Sack"), 1)).first, 409) << "a different body of the same version";
    EXPECT_EQ(storedConflicts(), before + 1);

    // Keeping the device's copy stores the copy the device sends.
    putServerUnit(QStringLiteral("a4"), QStringLiteral("Their box"), 2);
    const auto conflict = post("/units/sync", unitBody(QStringLiteral("a4"), QStringLiteral("My old box"), 1));
    ASSERT_EQ(conflict.first, 409);
    const std::string conflictId = conflict.second["data"]["conflict_id"].get<std::string>();
    const auto resolved = post(("/conflicts/" + conflictId + "/resolve").c_str(),
                               {{"resolution", "client"}, {"client_data", {{"id", "a4"}, {"name", "My box now"}}}});
    EXPECT_EQ(resolved.first, 200);
    EXPECT_EQ(resolved.second["data"]["resolved_record"]["name"], "My box now");
    const auto held = server->store().record(QStringLiteral("unit"), QStringLiteral("a4"));
    EXPECT_EQ(held->data["name"], "My box now");
    EXPECT_EQ(held->version, 3);
    EXPECT_EQ(post(("/conflicts/" + conflictId + "/resolve").c_str(), {{"resolution", "client"}, {"client_data", {{"id", "other"}}}}).first,
              422);
}

// The queue finds a record's bodies by the record id kept with each row. Rows of a file made
// before that column existed (the column added when the file is opened, the rows without an id)
// are given theirs at the first look-up and are replaced like any other.
TEST_F(OneTruthTest, RowsQueuedBeforeTheQueueKeptRecordIdsAreFoundByTheirRecord)
{
    // A file of the earlier layout: the queue without its record column.
    database->customStatement(QStringLiteral("DROP INDEX IF EXISTS idx_sync_queue_record"));
    database->customStatement(QStringLiteral("ALTER TABLE sync_queue DROP COLUMN record_id"));
    for (const auto& [id, type, payload] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"a", "party", R"({"party":{"id":"p1","name":"Ravi","version":2}})"},
             {"b", "party", R"({"id":"p2","name":"Meena","version":1})"},
             {"c", "sale_order", R"({"id":"s1","version":1})"},
             {"d", "unit", R"({"unit":{"id":"p1","name":"Box","version":1}})"},
             {"e", "party", "{broken"},
             {"f", "payment", R"({"note":"names no record"})"}})
        database->customStatement(QStringLiteral("INSERT INTO sync_queue (id, type, payload) VALUES (?, ?, ?)"),
                                  {db::toSql(QString::fromLatin1(id)), db::toSql(QString::fromLatin1(type)), db::toSql(QString::fromLatin1(payload))});
    {
        // The file opened again, as at the next start.
        AppDatabase reopened;
        EXPECT_EQ(reopened.customSelect(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'idx_sync_queue_record'")).size(), 1u);
    }
    EXPECT_EQ(database->customSelect(QStringLiteral("SELECT 1 FROM pragma_table_info('sync_queue') WHERE name = 'record_id'")).size(), 1u);

    stage({{"party", {{"id", "p1"}, {"name", "Ravi Traders"}, {"version", 2}}}}, QStringLiteral("party"));
    stage({{"id", "s1"}, {"version", 2}}, QStringLiteral("sale_order_delete"));

    QStringList left;
    for (const auto& row : database->customSelect(QStringLiteral("SELECT id, type, record_id FROM sync_queue ORDER BY rowid")))
        left << (row.readText(QStringLiteral("id")).size() == 1 ? row.readText(QStringLiteral("id")) : QStringLiteral("new"))
                    + QLatin1Char(' ') + row.readText(QStringLiteral("type")) + QLatin1Char(' ')
                    + (row.isNull(QStringLiteral("record_id")) ? QStringLiteral("NULL") : row.readText(QStringLiteral("record_id")));
    EXPECT_EQ(left, (QStringList{QStringLiteral("b party p2"), QStringLiteral("d unit p1"), QStringLiteral("e party "),
                                 QStringLiteral("f payment "), QStringLiteral("new party p1"), QStringLiteral("new sale_order_delete s1")}))
        << left.join(QStringLiteral(" | ")).toStdString();
    const auto rows = queue->getAll();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(PendingBodies::versionOf(SyncJson::parse(rows[4].payload.toStdString()), QStringLiteral("party")), 3)
        << "the new body goes above the one it replaced";
    EXPECT_FALSE(PendingBodies::olderRowWaits(rows[5].id, QStringLiteral("sale_order_delete"), SyncJson{{"id", "s1"}}))
        << "the bill's earlier body was replaced by its deletion";
    EXPECT_EQ(PendingBodies::rowsOf({QStringLiteral("party"), QStringLiteral("p2")}, {QStringLiteral("party")}).size(), 1u);
}

// A queued row is read as its text now stands when a newer body of its record replaces it, also
// right after it was staged: a row rewritten since (its version raised, its text broken) counts
// as rewritten, not as staged.
TEST_F(OneTruthTest, AReplacedRowIsReadAsItsTextNowStands)
{
    struct Case {
        const char* what;
        std::optional<const char*> rewrittenTo; // none: the row as staged
        std::size_t rowsLeft;
        qint64 newVersion;
    };
    const std::vector<Case> cases{
        {"as staged", std::nullopt, 1, 5},
        {"version raised since", R"({"unit":{"id":"u1","name":"Box","version":9}})", 1, 10},
        {"text broken since", "{broken", 2, 1},
        {"now names another record", R"({"unit":{"id":"u2","name":"Box","version":9}})", 2, 1},
    };
    for (const Case& c : cases) {
        database->customStatement(QStringLiteral("DELETE FROM sync_queue"));
        const QString first = stage(unitBody(QStringLiteral("u1"), QStringLiteral("Box"), 4), QStringLiteral("unit"));
        if (c.rewrittenTo)
            database->customStatement(QStringLiteral("UPDATE sync_queue SET payload = ? WHERE id = ?"),
                                      {db::toSql(QString::fromLatin1(*c.rewrittenTo)), db::toSql(first)});
        const QString second = stage(unitBody(QStringLiteral("u1"), QStringLiteral("Crate"), 1), QStringLiteral("unit"));
        const auto rows = queue->getAll();
        ASSERT_EQ(rows.size(), c.rowsLeft) << c.what;
        EXPECT_EQ(rows.back().id, second) << c.what;
        EXPECT_EQ(PendingBodies::versionOf(SyncJson::parse(rows.back().payload.toStdString()), QStringLiteral("unit")), c.newVersion)
            << c.what;
    }
}
