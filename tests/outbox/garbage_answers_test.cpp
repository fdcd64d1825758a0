#include "garbage_server.h"

#include "sync/sync_test_fixture.h"

#include "api/auth_repository.h"
#include "utils/bounded_json.h"
#include "cubit/master_data_sync/master_data_sync_cubit.h"
#include "platform/device_info_service.h"
#include "sync/sync_manager.h"
#include "sync/sync_outbox.h"

#include <QElapsedTimer>

using Answer = GarbageServer::Answer;

namespace {

struct AnswerCase {
    const char* name;
    Answer answer;
};

const AnswerCase kAnswers[] = {
    {"not JSON", Answer::NotJson},       {"truncated JSON", Answer::Truncated}, {"wrong types", Answer::WrongTypes},
    {"deep nesting", Answer::DeepNesting}, {"HTTP 500", Answer::Http500},     {"cut off", Answer::CutOff},
    {"one byte every half second", Answer::Drip}, {"no answer at all", Answer::Silent},
};

// Slack for a loaded test machine on top of the deadline.
constexpr int kSlackMs = 2500;

} // namespace

// Every path that talks to the server, against a server that answers garbage: no crash, no hang
// past the deadline, a clear failure, and nothing lost.
class GarbageAnswersTest : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        SyncConfig config;
        config.conflictType = QStringLiteral("unit");
        config.applySyncSuccess = [this](const QString& id, std::optional<qint64>) { synced << id; };
        config.setConflictState = [this](const QString& id, bool) { conflicted << id; };
        registerUnitSync(config);
    }

    // Points the program's client at a garbage server answering `answer`.
    void useGarbage(Answer answer)
    {
        garbage = std::make_unique<GarbageServer>(answer);
        garbageApi = clientWithWaits(garbage->baseUrl(), kSilenceMs, kDeadlineMs);
        useApi(garbageApi);
    }

    std::unique_ptr<GarbageServer> garbage;
    std::shared_ptr<ApiClient> garbageApi;
    QStringList synced;
    QStringList conflicted;
};

TEST_F(GarbageAnswersTest, SignInFailsClearly)
{
    for (const auto& c : kAnswers) {
        SCOPED_TRACE(c.name);
        useGarbage(c.answer);
        AuthRepository auth(garbageApi, std::make_shared<DeviceInfoService>());
        QElapsedTimer clock;
        clock.start();
        const HttpResponse sent = waitForTask(auth.sendOtp(QStringLiteral("9876543210")));
        const ApiResponse login = waitForTask(auth.loginRequest(QStringLiteral("9876543210"), QStringLiteral("123456")));
        EXPECT_LT(clock.elapsed(), 2 * kDeadlineMs + kSlackMs);
        const auto sentObject = sent.jsonObject();
        EXPECT_FALSE(sentObject.contains("status") && sentObject["status"] == true);
        EXPECT_FALSE(login.status);
        EXPECT_TRUE(login.message.has_value());
    }
}

TEST_F(GarbageAnswersTest, APushLeavesTheRecordQueued)
{
    for (const auto& c : kAnswers) {
        SCOPED_TRACE(c.name);
        useGarbage(c.answer);
        const QString row = stageUnit(QStringLiteral("u-%1").arg(int(c.answer)));
        StagedRecord send = unitOutboxSend(QStringLiteral("u-%1").arg(int(c.answer)));
        bool accepted = false;
        send.onAccepted = [&](std::optional<qint64>) { accepted = true; };
        QElapsedTimer clock;
        clock.start();
        waitForTask(SyncOutbox::sendStaged(onRow(row, send)));
        EXPECT_LT(clock.elapsed(), kDeadlineMs + kSlackMs);
        EXPECT_FALSE(accepted);
        EXPECT_TRUE(queue->getById(row).has_value());
        EXPECT_EQ(garbage->requests(), 1);
    }
}

// A garbled answer to one row does not hold up the next: each row gets its own try. A row that
// gets no answer in time ends the replay (the next rows would only wait out the same silence).
// Either way every row is kept.
TEST_F(GarbageAnswersTest, TheReplayGoesOnWithTheNextRowAndKeepsEveryRow)
{
    for (const auto& c : kAnswers) {
        SCOPED_TRACE(c.name);
        database->deleteAll(database->syncQueue());
        useGarbage(c.answer);
        NetworkHelper::setOverrideForTests(false);
        stageUnit(QStringLiteral("a"));
        stageUnit(QStringLiteral("b"));
        NetworkHelper::setOverrideForTests(true);
        QElapsedTimer clock;
        clock.start();
        waitForTask(getIt().get<SyncManager>()->processPendingSyncs());
        const bool answered = c.answer != Answer::Drip && c.answer != Answer::Silent;
        EXPECT_LT(clock.elapsed(), (answered ? 2 : 1) * kDeadlineMs + kSlackMs);
        EXPECT_EQ(garbage->requests(), answered ? 2 : 1);
        EXPECT_EQ(queue->getAll().size(), 2u);
        EXPECT_TRUE(synced.isEmpty());
        EXPECT_TRUE(conflicted.isEmpty());
        EXPECT_TRUE(conflicts->getPending().empty());
    }
}

TEST_F(GarbageAnswersTest, APullFailsAndKeepsItsStamp)
{
    for (const auto& c : kAnswers) {
        SCOPED_TRACE(c.name);
        useGarbage(c.answer);
        auto cubit = std::make_shared<MasterDataSyncCubit>(getIt().get<ApiClient>());
        QElapsedTimer clock;
        clock.start();
        waitForTask(cubit->syncMasterData());
        EXPECT_LT(clock.elapsed(), kDeadlineMs + kSlackMs);
        EXPECT_TRUE(std::holds_alternative<MasterDataSyncFailure>(cubit->state()));
        EXPECT_FALSE(SessionManager::getMasterLastSync());
    }
}

TEST(BoundedJsonTest, NestingAndSizeLimits)
{
    struct Case {
        const char* name;
        QByteArray text;
        bool decoded;
    };
    const Case cases[] = {
        {"flat", R"({"a":[1,2,{"b":"["}]})", true},
        {"64 levels", QByteArray(64, '[') + QByteArray(64, ']'), true},
        {"65 levels", QByteArray(65, '[') + QByteArray(65, ']'), false},
        {"brackets inside a string do not count", "[\"" + QByteArray(500, '[') + "\"]", true},
        {"escaped quote keeps the string open", R"(["\"[[[["])", true},
        {"200 KB of brackets", GarbageServer::deepBrackets(), false},
        {"empty", "", false},
        {"not JSON", "<html>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bounded_json::parse(c.text).has_value(), c.decoded);
    }
    EXPECT_FALSE(bounded_json::parse(QByteArray("[1,2,3]"), 64, std::size_t(6)).has_value());
    EXPECT_TRUE(bounded_json::parse(QByteArray("[1,2,3]"), 64, std::size_t(7)).has_value());
}
