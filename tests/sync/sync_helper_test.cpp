#include "sync_test_fixture.h"

#include "sync/sync_attachments.h"
#include "sync/sync_conflict_support.h"
#include "sync/sync_helper.h"

#include <QFile>

using testserver::ServerReply;
using testserver::ServerRequest;

namespace {

SyncJson payloadOf(const SyncQueueData& row)
{
    return SyncJson::parse(row.payload.toStdString());
}

} // namespace

class SyncHelperTest : public SyncTest {};

TEST_F(SyncHelperTest, OfflineQueuesTheBodyAndDoesNotMark)
{
    NetworkHelper::setOverrideForTests(false);
    bool marked = false;
    const SyncJson body = {{"unit", {{"id", "u1"}, {"version", 2}}}};
    waitForTask(stageAndSend(QStringLiteral("/units/sync"), body, QStringLiteral("unit"), std::nullopt,
                             [&] { marked = true; }));
    const auto rows = queue->getAll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].type, QStringLiteral("unit"));
    EXPECT_EQ(payloadOf(rows[0]), body);
    EXPECT_FALSE(marked);
    EXPECT_EQ(requestsTo(QStringLiteral("/units/sync")), 0);
}

// A 2xx answer with envelope status true that names the record is an acceptance; anything else
// (a refusal, status true with an error code or without naming the record, an error page) is
// queued like a refusal.
TEST_F(SyncHelperTest, TheEnvelopeStatusDecides)
{
    struct Case {
        const char* name;
        int httpStatus;
        QByteArray raw; // empty: JSON reply below
        bool status;
        bool expectMarked;
        bool namesRecord = true;
    };
    const Case cases[] = {
        {"refused with 200", 200, {}, false, false},
        {"accepted with 500", 500, {}, true, false},
        {"accepted with 200", 200, {}, true, true},
        {"accepted without naming the record", 200, {}, true, false, false},
        {"html error page", 502, "<html>Bad gateway</html>", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        database->deleteAll(database->syncQueue());
        server->addRoute("POST", QStringLiteral("/t/sync"), [c](const ServerRequest&) {
            ServerReply reply;
            reply.status = c.httpStatus;
            reply.body = {{"status", c.status}, {"message", "m"}};
            if (c.namesRecord)
                reply.body["data"] = {{"id", "x"}};
            return reply;
        });
        bool marked = false;
        waitForTask(stageAndSend(QStringLiteral("/t/sync"), SyncJson{{"id", "x"}}, QStringLiteral("t"),
                                 std::nullopt, [&] { marked = true; }));
        EXPECT_EQ(marked, c.expectMarked);
        EXPECT_EQ(queue->getAll().size(), c.expectMarked ? 0u : 1u);
    }
}

TEST_F(SyncHelperTest, ANoConnectionSendIsQueuedWithItsAttachment)
{
    // A port nobody listens on: the send fails on the way.
    useApi(std::make_shared<ApiClient>(QStringLiteral("http://127.0.0.1:1/api")));

    const QString picked = folders.root() + QStringLiteral("/picked-logo.png");
    QFile f(picked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("png-bytes");
    f.close();

    // A file outside the attachment folder is never named in a body, however it arrives.
    waitForTask(stageAndSend(QStringLiteral("/companies/sync"),
                             SyncJson{{"id", "c0"}, {"expense", {{"attachment", picked.toStdString()}}}},
                             QStringLiteral("company"), picked));
    // The user's pick, imported into the attachment folder first, travels with the queued body.
    const auto adopted = SyncAttachments::adopt(picked);
    ASSERT_TRUE(adopted);
    waitForTask(stageAndSend(QStringLiteral("/companies/sync"), SyncJson{{"id", "c1"}},
                             QStringLiteral("company"), *adopted));
    const auto rows = queue->getAll();
    ASSERT_EQ(rows.size(), 2u);
    const auto refused = payloadOf(rows[0]);
    EXPECT_FALSE(refused.contains("logo"));
    EXPECT_FALSE(refused["expense"].contains("attachment"));
    const auto body = payloadOf(rows[1]);
    ASSERT_TRUE(body.contains("logo"));
    const QString logo = QString::fromStdString(body["logo"].get<std::string>());
    EXPECT_TRUE(SyncAttachments::isInsideFolder(logo));
    QFile copy(logo);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("png-bytes"));
}

TEST_F(SyncHelperTest, QueueKeepsInsertionOrderAndDeletesChequeRowsOfOneCheque)
{
    queue->insertSyncQueue(QStringLiteral("z"), QStringLiteral(R"({"cheque":{"id":"ch1"}})"), QStringLiteral("cheque"));
    queue->insertSyncQueue(QStringLiteral("a"), QStringLiteral(R"({"cheque":{"id":"ch2"}})"), QStringLiteral("cheque"));
    queue->insertSyncQueue(QStringLiteral("m"), QStringLiteral("not json"), QStringLiteral("cheque"));
    queue->insertSyncQueue(QStringLiteral("b"), QStringLiteral(R"({"cheque":{"id":"ch1"}})"), QStringLiteral("payment"));
    queue->insertSyncQueue(QStringLiteral("c"), QStringLiteral(R"({"cheque":{"id":"ch1"}})"), QStringLiteral("cheque"));

    queue->deleteChequeQueueEntries(QStringLiteral("ch1"));
    QStringList ids;
    for (const auto& r : queue->getAll())
        ids << r.id;
    EXPECT_EQ(ids, (QStringList{QStringLiteral("a"), QStringLiteral("m"), QStringLiteral("b")}));
}

TEST_F(SyncHelperTest, HasUnsentChangesFindsTheRecordByTheTypesIdPath)
{
    SyncConfig config;
    config.endpoint = QStringLiteral("/parties/sync");
    config.idPath = QStringLiteral("party.id|id");
    SyncTypeRegistry::instance().add(QStringLiteral("party"), config);
    queue->insertSyncQueue(QStringLiteral("q1"), QStringLiteral(R"({"party":{"id":"p1"}})"), QStringLiteral("party"));
    queue->insertSyncQueue(QStringLiteral("q2"), QStringLiteral(R"({"id":"p2"})"), QStringLiteral("party"));
    queue->insertSyncQueue(QStringLiteral("q3"), QStringLiteral(R"({"item":{"id":"i1"}})"), QStringLiteral("item"));

    EXPECT_TRUE(SyncHelper::hasUnsentChanges(QStringLiteral("party"), QStringLiteral("p1")));
    EXPECT_TRUE(SyncHelper::hasUnsentChanges(QStringLiteral("party"), QStringLiteral("p2")));
    EXPECT_FALSE(SyncHelper::hasUnsentChanges(QStringLiteral("party"), QStringLiteral("p3")));
    // An unregistered type falls back to "<type>.id|id".
    EXPECT_TRUE(SyncHelper::hasUnsentChanges(QStringList{QStringLiteral("item_delete"), QStringLiteral("item")},
                                             QStringLiteral("i1")));
}

TEST(SyncConflictSupportTest, VersionsAreReadAndRaised)
{
    EXPECT_EQ(SyncConflictSupport::versionedPayload(QStringLiteral("unit"), SyncJson{{"id", "u1"}, {"version", "4"}}),
              (SyncJson{{"unit", {{"id", "u1"}, {"version", 5}}}}));
    EXPECT_EQ(SyncConflictSupport::versionedPayload(QStringLiteral("unit"), SyncJson{{"id", "u1"}})["unit"]["version"], 1);
    EXPECT_EQ(SyncConflictSupport::nextVersion(SyncJson(2.7)), 3);
    EXPECT_EQ(SyncConflictSupport::nextVersion(SyncJson("x")), 1);
    EXPECT_EQ(SyncConflictSupport::nextVersion(SyncJson()), 1);
    EXPECT_EQ(SyncConflictSupport::extractVersion(SyncJson{{"version", 3.9}}), 3);
    EXPECT_EQ(SyncConflictSupport::extractVersion(SyncJson{{"version", "12"}}), 12);
    EXPECT_EQ(SyncConflictSupport::extractVersion(SyncJson{{"version", "x"}}), std::nullopt);
    EXPECT_EQ(SyncConflictSupport::extractVersion(SyncJson()), std::nullopt);
}

TEST_F(SyncHelperTest, StoreConflictWritesAPendingRowAndAlwaysFlags)
{
    int flagged = 0;
    auto mark = [&](bool on) { flagged += on ? 1 : 0; };
    SyncConflictSupport::storeConflict(*conflicts, SyncJson{{"message", "no id"}}, QStringLiteral("u1"),
                                       QStringLiteral("unit"), mark);
    EXPECT_EQ(conflicts->pendingCount(), 0);
    EXPECT_EQ(flagged, 1);

    const SyncJson data = {{"conflict_id", "cf1"}, {"server_version", 4}, {"server_data", {{"id", "u1"}, {"name", "Box"}}}};
    SyncConflictSupport::storeConflict(*conflicts, data, QStringLiteral("u1"), QStringLiteral("unit"), mark);
    EXPECT_EQ(flagged, 2);
    const auto pending = conflicts->getPending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, QStringLiteral("cf1"));
    EXPECT_EQ(pending[0].entityType, QStringLiteral("unit"));
    EXPECT_EQ(pending[0].serverVersion, 4);
    EXPECT_EQ(pending[0].clientVersion, 1);
    EXPECT_EQ(pending[0].clientData, QStringLiteral("{}"));
    EXPECT_EQ(SyncJson::parse(pending[0].serverData.toStdString())["name"], "Box");

    EXPECT_THROW(SyncConflictSupport::storeConflict(*conflicts, SyncJson{{"conflict_id", "cf2"}, {"client_version", "7"}},
                                                    QStringLiteral("u1"), QStringLiteral("unit"), mark),
                 std::invalid_argument);
}

TEST_F(SyncHelperTest, PendingCountIsLiveAndResolveOfAMissingRowDoesNothing)
{
    std::vector<int> counts;
    auto sub = conflicts->watchPendingCount([&](int n) { counts.push_back(n); });
    auto row = ConflictsCompanion::insert(QStringLiteral("c1"), QStringLiteral("unit"), QStringLiteral("u1"), 2, 1,
                                          QStringLiteral("{}"), QStringLiteral("{}"), QDateTime::currentDateTimeUtc());
    conflicts->upsert(row);
    conflicts->resolve(QStringLiteral("c1"), QStringLiteral("resolved_server"));
    conflicts->resolve(QStringLiteral("nope"), QStringLiteral("resolved_server"));
    ASSERT_GE(counts.size(), 3u);
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[2], 0);
    EXPECT_EQ(conflicts->findById(QStringLiteral("c1"))->status, QStringLiteral("resolved_server"));
}

TEST(SyncLogTest, SecretsAreNotLogged)
{
    const SyncJson body = {{"user", {{"id", "u-7"}, {"name", "A"}, {"access_token", "abc"}, {"password", "pw"}}}, {"otp", "123456"}};
    const QString text = SyncHelper::logText(body);
    EXPECT_FALSE(text.contains(QStringLiteral("abc")));
    EXPECT_FALSE(text.contains(QStringLiteral("pw\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("123456")));
    EXPECT_FALSE(text.contains(QStringLiteral("\"A\""))) << "a person's name is kept out too";
    EXPECT_TRUE(text.contains(QStringLiteral("\"u-7\"")));
}
