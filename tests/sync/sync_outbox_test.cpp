#include "sync_test_fixture.h"

#include "db/database_opener.h"
#include "sync/sync_conflict_support.h"
#include "sync/sync_outbox.h"

#include <QFile>

#include <limits>

#include <stdexcept>

using testserver::ServerReply;
using testserver::ServerRequest;
using testserver::ServerStore;

// A unit written the way a state holder writes a record: the row and its queue row in one
// transaction, the send after the commit.
class SyncOutboxTest : public SyncTest {
protected:
    QString saveUnit(const QString& id, const QString& name, qint64 version)
    {
        return database->transaction([&] {
            database->customStatement(QStringLiteral("INSERT OR REPLACE INTO \"units\" (\"id\", \"company_id\", \"name\", \"short_name\", "
                                                     "\"created_at\", \"is_synced\", \"version\") VALUES (?, ?, ?, ?, 0, 0, ?)"),
                                      {id, kCompanyId, name, name, version}, {QStringLiteral("units")});
            return SyncOutbox::stage(unitBody(id, name, version), QStringLiteral("unit"));
        });
    }

    StagedRecord sendOf(const QString& id)
    {
        StagedRecord send = unitOutboxSend(id);
        send.onAccepted = [this, id](std::optional<qint64> version) {
            acceptedVersion = version;
            database->customStatement(QStringLiteral("UPDATE \"units\" SET \"is_synced\" = 1 WHERE \"id\" = ?"), {id},
                                      {QStringLiteral("units")});
        };
        send.setConflictState = [this](bool on) { conflictFlag = on; };
        return send;
    }

    bool unitSynced(const QString& id)
    {
        const auto rows = database->customSelect(QStringLiteral("SELECT \"is_synced\" FROM \"units\" WHERE \"id\" = ?"), {id});
        return !rows.empty() && rows.front().readInt(QStringLiteral("is_synced")) == 1;
    }

    qint64 unitCount()
    {
        return database->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM \"units\""))
            .front()
            .readInt(QStringLiteral("n"));
    }

    std::optional<qint64> acceptedVersion;
    std::optional<bool> conflictFlag;
};

TEST_F(SyncOutboxTest, AFailingWriteLeavesNeitherRecordNorQueueRow)
{
    EXPECT_THROW(database->transaction([&] {
        database->customStatement(QStringLiteral("INSERT INTO \"units\" (\"id\", \"company_id\", \"name\", \"short_name\", \"created_at\") "
                                                 "VALUES ('u1', 'c', 'Box', 'Box', 0)"),
                                  {}, {QStringLiteral("units")});
        SyncOutbox::stage(unitBody(QStringLiteral("u1"), QStringLiteral("Box"), 1), QStringLiteral("unit"));
        throw std::runtime_error("a later step of the save fails");
    }),
                 std::runtime_error);
    EXPECT_EQ(unitCount(), 0);
    EXPECT_TRUE(queue->getAll().empty());
}

TEST_F(SyncOutboxTest, AnAcceptedSendRemovesTheRowAndMarksTheRecord)
{
    const QString row = saveUnit(QStringLiteral("u1"), QStringLiteral("Box"), 1);
    ASSERT_EQ(queue->getAll().size(), 1u);
    waitForTask(SyncOutbox::sendStaged(onRow(row, sendOf(QStringLiteral("u1")))));
    EXPECT_TRUE(queue->getAll().empty());
    EXPECT_TRUE(unitSynced(QStringLiteral("u1")));
    EXPECT_EQ(acceptedVersion, std::optional<qint64>(1));
    ASSERT_TRUE(server->store().record(QStringLiteral("unit"), QStringLiteral("u1")));
    // The row is gone: a second send of it sends nothing.
    waitForTask(SyncOutbox::sendStaged(onRow(row, sendOf(QStringLiteral("u1")))));
    EXPECT_EQ(requestsTo(QStringLiteral("/units/sync")), 1);
}

// Whatever goes wrong after the commit, the record keeps its queue row for the replay.
TEST_F(SyncOutboxTest, EveryFailureLeavesTheRowQueued)
{
    struct Case {
        const char* name;
        bool online;
        int status;
        QByteArray raw;
        bool throwOnAccept;
    };
    const Case cases[] = {
        {"offline", false, 200, {}, false},
        {"refused", true, 422, R"({"status":false,"message":"bad"})", false},
        {"server error", true, 500, "<html>oops</html>", false},
        {"not an envelope", true, 200, "[1,2,3]", false},
        {"truncated", true, 200, R"({"status":tr)", false},
        {"status of the wrong type", true, 200, R"({"status":"yes"})", false},
        {"marking fails", true, 200, R"({"status":true,"data":{"version":1}})", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("u%1").arg(++n);
        NetworkHelper::setOverrideForTests(c.online);
        server->addRoute("POST", QStringLiteral("/units/sync"), [c](const ServerRequest&) {
            ServerReply reply;
            reply.status = c.status;
            if (!c.raw.isEmpty())
                reply.rawBody = c.raw;
            return reply;
        });
        const QString row = saveUnit(id, QStringLiteral("Box"), 1);
        StagedRecord send = sendOf(id);
        if (c.throwOnAccept)
            send.onAccepted = [this, id](std::optional<qint64>) {
                database->customStatement(QStringLiteral("UPDATE \"units\" SET \"is_synced\" = 1 WHERE \"id\" = ?"), {id},
                                          {QStringLiteral("units")});
                throw std::runtime_error("cannot mark");
            };
        waitForTask(SyncOutbox::sendStaged(onRow(row, send)));
        EXPECT_TRUE(queue->getById(row).has_value());
        EXPECT_FALSE(unitSynced(id));
        EXPECT_FALSE(conflictFlag.has_value());
    }
}

TEST_F(SyncOutboxTest, NothingIsSentFromInsideATransaction)
{
    database->transaction([&] {
        const QString row = SyncOutbox::stage(unitBody(QStringLiteral("u1"), QStringLiteral("Box"), 1), QStringLiteral("unit"));
        waitForTask(SyncOutbox::sendStaged(onRow(row, sendOf(QStringLiteral("u1")))));
    });
    EXPECT_EQ(requestsTo(QStringLiteral("/units/sync")), 0);
    EXPECT_EQ(queue->getAll().size(), 1u);
}

TEST_F(SyncOutboxTest, AConflictIsStoredAndTheRowRemoved)
{
    ServerStore::Record r;
    r.type = QStringLiteral("unit");
    r.id = QStringLiteral("u1");
    r.companyId = kCompanyId;
    r.data = {{"id", "u1"}, {"name", "Crate"}, {"version", 3}};
    r.version = 3;
    server->store().putRecord(r);

    const QString row = saveUnit(QStringLiteral("u1"), QStringLiteral("Box"), 2);
    waitForTask(SyncOutbox::sendStaged(onRow(row, sendOf(QStringLiteral("u1")))));
    EXPECT_TRUE(queue->getAll().empty());
    EXPECT_EQ(conflictFlag, std::optional<bool>(true));
    EXPECT_EQ(conflicts->getPending().size(), 1u);
    EXPECT_FALSE(unitSynced(QStringLiteral("u1")));
}

// A send whose answer was lost (the program killed before the row was removed) is sent again;
// the server's 409 then shows its own copy is the very record sent.
TEST_F(SyncOutboxTest, AResendTheServerAlreadyHoldsCountsAsAccepted)
{
    const QString first = saveUnit(QStringLiteral("u1"), QStringLiteral("Box"), 2);
    const SyncJson body = SyncJson::parse(queue->getById(first)->payload.toStdString());
    ASSERT_TRUE(waitForTask(api->post(QStringLiteral("/units/sync"), body)).jsonObject()["status"] == true);

    waitForTask(SyncOutbox::sendStaged(onRow(first, sendOf(QStringLiteral("u1")))));
    EXPECT_TRUE(queue->getAll().empty());
    EXPECT_TRUE(unitSynced(QStringLiteral("u1")));
    EXPECT_EQ(acceptedVersion, std::optional<qint64>(2));
    EXPECT_FALSE(conflictFlag.has_value());
    EXPECT_TRUE(conflicts->getPending().empty());
}

// What is sent is the queue row's text as the row holds it at the send, whatever was staged.
TEST_F(SyncOutboxTest, TheSendPostsTheQueueRowsTextAsItStands)
{
    const auto numbers = [](const char* id) {
        return SyncJson{{"unit",
                         {{"id", id},
                          {"name", "Box"},
                          {"version", 1},
                          {"below", -4},
                          {"whole", 3.0},
                          {"rate", 2.5},
                          {"none", std::numeric_limits<double>::quiet_NaN()}}}};
    };
    struct Case {
        const char* name;
        const char* id;
        SyncJson staged;
        std::optional<SyncJson> rewritten; // the row's text changed after the commit
    };
    const Case cases[] = {
        {"as staged", "u1", numbers("u1"), std::nullopt},
        {"rewritten", "u2", numbers("u2"), unitBody(QStringLiteral("u2"), QStringLiteral("Crate"), 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearRequests();
        const QString row = database->transaction([&] { return SyncOutbox::stage(c.staged, QStringLiteral("unit")); });
        if (c.rewritten)
            database->customStatement(QStringLiteral("UPDATE sync_queue SET payload = ? WHERE id = ?"),
                                      {QString::fromStdString(c.rewritten->dump()), row}, {QStringLiteral("sync_queue")});
        const QString payload = queue->getById(row)->payload;
        waitForTask(SyncOutbox::sendStaged(onRow(row, sendOf(QString::fromLatin1(c.id)))));
        const auto sent = server->requests();
        ASSERT_EQ(sent.size(), 1);
        // The client adds the session's company to what it posts.
        SyncJson posted = SyncJson::parse(sent.front().body.toStdString());
        posted.erase("company_id");
        EXPECT_EQ(posted.dump(), payload.toStdString());
        EXPECT_TRUE(queue->getAll().empty());
    }
}

// A number the text cannot hold (not finite) is written as null: the server's copy of a record
// sent before holds null there, and its 409 for a resend still shows the very record sent.
TEST_F(SyncOutboxTest, AResendOfARecordWithANumberTheTextCannotHoldCountsAsAccepted)
{
    server->addRoute("POST", QStringLiteral("/units/sync"), [](const ServerRequest&) {
        ServerReply reply;
        reply.status = 409;
        reply.rawBody = R"({"status":false,"message":"Version conflict","data":{"server_version":2,)"
                        R"("server_data":{"id":"u1","name":"Box","version":2,"rate":null}}})";
        return reply;
    });
    SyncJson body = unitBody(QStringLiteral("u1"), QStringLiteral("Box"), 2);
    body["unit"]["rate"] = std::numeric_limits<double>::infinity();
    const QString row = database->transaction([&] { return SyncOutbox::stage(body, QStringLiteral("unit")); });

    waitForTask(SyncOutbox::sendStaged(onRow(row, sendOf(QStringLiteral("u1")))));
    EXPECT_TRUE(queue->getAll().empty());
    EXPECT_EQ(acceptedVersion, std::optional<qint64>(2));
    EXPECT_FALSE(conflictFlag.has_value());
    EXPECT_TRUE(conflicts->getPending().empty());
}

TEST_F(SyncOutboxTest, ResendRecognitionNeedsTheSameVersionAndContent)
{
    const SyncJson sent = unitBody(QStringLiteral("u1"), QStringLiteral("Box"), 2);
    struct Case {
        const char* name;
        SyncJson data;
        bool resend;
    };
    const Case cases[] = {
        {"same", {{"server_version", 2}, {"server_data", {{"id", "u1"}, {"name", "Box"}, {"version", 2}, {"company_id", "c"}}}}, true},
        {"other version", {{"server_version", 3}, {"server_data", {{"id", "u1"}, {"name", "Box"}, {"version", 3}}}}, false},
        {"other content", {{"server_version", 2}, {"server_data", {{"id", "u1"}, {"name", "Crate"}, {"version", 2}}}}, false},
        {"member missing", {{"server_version", 2}, {"server_data", {{"id", "u1"}, {"version", 2}}}}, false},
        {"no server data", {{"server_version", 2}}, false},
        {"version as text", {{"server_version", "x"}, {"server_data", {{"id", "u1"}, {"name", "Box"}}}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SyncOutbox::isResendOfHeldRecord(c.data, sent, QStringLiteral("u1")), c.resend);
    }
}

TEST_F(SyncOutboxTest, ARowBeingSentIsNotSentAgainAtTheSameTime)
{
    const QString row = saveUnit(QStringLiteral("u1"), QStringLiteral("Box"), 1);
    ASSERT_TRUE(SyncOutbox::claim(row));
    waitForTask(SyncOutbox::sendStaged(onRow(row, sendOf(QStringLiteral("u1")))));
    EXPECT_EQ(requestsTo(QStringLiteral("/units/sync")), 0);
    SyncOutbox::release(row);
    waitForTask(SyncOutbox::sendStaged(onRow(row, sendOf(QStringLiteral("u1")))));
    EXPECT_EQ(requestsTo(QStringLiteral("/units/sync")), 1);
    EXPECT_TRUE(queue->getAll().empty());
}

TEST_F(SyncOutboxTest, AStageThatOpensAFileItCannotUseTakesNoRowAndLeavesTheFileAsItWas)
{
    // The file of a newer program: the opening falls back to a database in memory.
    database->customStatement(QStringLiteral("PRAGMA user_version = 1000;"));
    const QString path = DatabaseOpenOptions::standard().path;
    database = std::make_shared<AppDatabase>();
    useApi(test_support::standInApi(*server));
    auto fileBytes = [&path] {
        QByteArray all;
        for (const QString& name : {path, path + QStringLiteral("-wal")}) {
            QFile f(name);
            if (f.open(QIODevice::ReadOnly))
                all += f.readAll();
        }
        return all;
    };
    const QByteArray before = fileBytes();

    // The stage is the first use of the database: it opens it, finds it in memory and refuses.
    try {
        SyncOutbox::stage(unitBody(QStringLiteral("u1"), QStringLiteral("Box"), 1), QStringLiteral("unit"));
        ADD_FAILURE() << "a body was staged into a database in memory";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), SyncOutbox::notSavedInMemoryText());
    }
    ASSERT_TRUE(database->connectionKind().has_value());
    EXPECT_EQ(*database->connectionKind(), DatabaseConnectionKind::InMemory);
    EXPECT_TRUE(database->customSelect(QStringLiteral("SELECT 1 FROM sync_queue")).empty());
    EXPECT_EQ(fileBytes(), before) << "the user's file is not touched";
}

// Queue rows hold the time they were staged as the table's own default gives it: whole seconds
// since 1970 in UTC, one row staged alone and rows staged many to a statement alike.
TEST_F(SyncOutboxTest, QueueRowsHoldTheirStagingTimeInWholeSecondsLikeTheTablesDefault)
{
    const auto sqlNow = [&] {
        return database->customSelect(QStringLiteral("SELECT CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER) AS t"))
            .front()
            .readInt(QStringLiteral("t"));
    };
    const qint64 before = sqlNow();
    database->transaction([&] { return SyncOutbox::stage(unitBody(QStringLiteral("u0"), QStringLiteral("Box"), 1), QStringLiteral("unit")); });
    std::vector<SyncJson> bodies;
    for (int i = 1; i <= 300; ++i)
        bodies.push_back(unitBody(QStringLiteral("u%1").arg(i), QStringLiteral("Box"), 1));
    database->transaction([&] { return SyncOutbox::stageAll(bodies, QStringLiteral("unit")); });
    const qint64 after = sqlNow();
    const auto rows = database->customSelect(QStringLiteral("SELECT typeof(created_at) AS kind, created_at AS t FROM sync_queue"));
    ASSERT_EQ(rows.size(), 301u);
    for (const auto& r : rows) {
        EXPECT_EQ(r.readText(QStringLiteral("kind")), QStringLiteral("integer"));
        EXPECT_GE(r.readInt(QStringLiteral("t")), before);
        EXPECT_LE(r.readInt(QStringLiteral("t")), after);
    }
}
