#include "garbage_server.h"

#include "sync/sync_test_fixture.h"

#include "sync/sync_manager.h"
#include "sync/sync_outbox.h"

#include <QElapsedTimer>
#include <QThread>

using Answer = GarbageServer::Answer;
using testserver::ServerReply;
using testserver::ServerRequest;

namespace {

// Slack for a loaded test machine.
constexpr int kDeadlineSlackMs = 2000;

} // namespace

// A server that stops answering holds a replay up for one request's wait, not one per row, and
// no replay runs past its own deadline; the rows not sent wait, in their order, for the next
// replay, which sends each of them once.
class ReplayDeadlineTest : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        SyncConfig config;
        config.onSynced = [this](const QString& id) { synced << id; };
        registerUnitSync(config);
        // The stand-in takes every unit and names it in its answer; `answerDelayMs` slows it down.
        server->addRoute("POST", QStringLiteral("/units/sync"), [this](const ServerRequest& r) {
            if (answerDelayMs > 0)
                QThread::msleep(answerDelayMs);
            const std::string id = r.json->at("unit").at("id").get<std::string>();
            received << QString::fromStdString(id);
            return ServerReply::ok(QStringLiteral("Unit saved"), SyncJson{{"id", id}, {"version", 2}});
        });
    }

    // The program's client, pointed at `baseUrl`, with short waits.
    void useServerAt(const QString& baseUrl, int silenceMs = kSilenceMs, int deadlineMs = kDeadlineMs)
    {
        client = clientWithWaits(baseUrl, silenceMs, deadlineMs);
        useApi(client);
    }

    // Queues units u0 .. u<n-1> while offline, in that order.
    QStringList queueUnits(int n)
    {
        QStringList ids;
        NetworkHelper::setOverrideForTests(false);
        for (int i = 0; i < n; ++i) {
            const QString id = QStringLiteral("u%1").arg(i);
            stageUnit(id);
            ids << id;
        }
        NetworkHelper::setOverrideForTests(true);
        return ids;
    }

    // The unit ids of the queue, in queue order.
    QStringList queuedUnits() const
    {
        QStringList ids;
        for (const auto& row : queue->getAll())
            ids << QString::fromStdString(SyncJson::parse(row.payload.toStdString()).at("unit").at("id").get<std::string>());
        return ids;
    }

    // One replay; its time in milliseconds.
    qint64 replay(std::optional<std::chrono::milliseconds> deadline = std::nullopt)
    {
        auto manager = getIt().get<SyncManager>();
        if (deadline)
            manager->setReplayDeadline(*deadline);
        QElapsedTimer clock;
        clock.start();
        waitForTask(manager->processPendingSyncs());
        return clock.elapsed();
    }

    std::shared_ptr<ApiClient> client;
    QStringList synced;
    QStringList received;
    int answerDelayMs = 0;
};

TEST_F(ReplayDeadlineTest, TheReplayStopsAtTheFirstRowThatGetsNoAnswer)
{
    struct Case {
        const char* name;
        Answer answer;
        int waitMs; // what one row waits before it gives up
    };
    const Case cases[] = {
        {"a silent server", Answer::Silent, kSilenceMs},
        {"a server dripping a byte every half second", Answer::Drip, kDeadlineMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        database->deleteAll(database->syncQueue());
        received.clear();
        synced.clear();
        GarbageServer garbage(c.answer);
        useServerAt(garbage.baseUrl());
        const QStringList ids = queueUnits(6);

        const qint64 elapsed = replay();
        EXPECT_EQ(garbage.requests(), 1) << "the rows after the first wait for the next replay";
        EXPECT_GE(elapsed, c.waitMs - 100) << "the first row had its full wait";
        EXPECT_LT(elapsed, c.waitMs + kDeadlineSlackMs);
        EXPECT_EQ(queuedUnits(), ids) << "every row is kept, in its order";
        EXPECT_TRUE(synced.isEmpty());

        // Back online: the next replay sends every row once, in queue order.
        useServerAt(server->baseUrl());
        replay();
        EXPECT_EQ(received, ids);
        EXPECT_EQ(synced, ids);
        EXPECT_TRUE(queue->getAll().empty());
    }
}

TEST_F(ReplayDeadlineTest, OneDeadlineBoundsTheWholeReplay)
{
    // A row still on its way when the replay's time is up is cut off, however long the request
    // itself could wait.
    {
        GarbageServer drip(Answer::Drip);
        useServerAt(drip.baseUrl(), 10000, 20000);
        const QStringList ids = queueUnits(3);
        const qint64 elapsed = replay(std::chrono::milliseconds(800));
        EXPECT_GE(elapsed, 700);
        EXPECT_LT(elapsed, 800 + kDeadlineSlackMs);
        EXPECT_EQ(drip.requests(), 1);
        EXPECT_EQ(queuedUnits(), ids);
    }

    // A server that answers, but slowly: the replay ends at its deadline with the rest kept, and
    // the following replays go on where it stopped until everything is accepted, in order. (The
    // row cut off at the deadline may have reached the server: it is sent again, like any row
    // whose answer was lost.)
    database->deleteAll(database->syncQueue());
    useServerAt(server->baseUrl());
    answerDelayMs = 250;
    const QStringList ids = queueUnits(12);
    const qint64 first = replay(std::chrono::milliseconds(1000));
    EXPECT_LT(first, 1000 + answerDelayMs + kDeadlineSlackMs);
    EXPECT_GE(synced.size(), 1);
    EXPECT_LT(synced.size(), ids.size()) << "the deadline ended the replay";
    EXPECT_EQ(queuedUnits(), ids.mid(synced.size())) << "what was not accepted is kept, in order";
    for (int round = 0; round < 12 && !queue->getAll().empty(); ++round)
        replay();
    EXPECT_EQ(synced, ids);
    EXPECT_TRUE(queue->getAll().empty());
    QStringList distinct;
    for (const QString& id : received)
        if (distinct.isEmpty() || distinct.back() != id)
            distinct << id;
    EXPECT_EQ(distinct, ids) << "the rows reached the server in queue order";
    EXPECT_LE(received.size(), ids.size() + 12) << "at most the row in flight at each deadline is sent twice";
}
