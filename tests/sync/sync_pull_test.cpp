#include "sync_test_fixture.h"

#include "cubit/master_data_sync/master_data_sync_cubit.h"
#include "sync/sync_helper.h"

#include <QMap>

using testserver::ServerStore;

class SyncPullTest : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        PullListHandler units;
        units.key = QStringLiteral("unitUpdated");
        units.order = 1;
        units.queueTypes = {QStringLiteral("unit")};
        // The upsert rule of a versioned repository: the larger version wins.
        units.store = [this](const SyncJson& record) {
            const QString id = QString::fromStdString(record.at("id").get<std::string>());
            const qint64 incoming = record.value("version", 0);
            if (local.contains(id) && local[id].value("version", 0) > incoming)
                return;
            local[id] = record;
        };
        CompanyPullRegistry::instance().add(units);
    }

    // Another device sends a unit through the stand-in.
    void otherDeviceSends(const QString& id, const QString& name, qint64 version)
    {
        const QString otherToken = server->issueToken(testserver::AuthContext{kUserId, kCompanyId, QStringLiteral("OTHER")});
        SessionManager::saveSession(otherToken, kCompanyId, kUserId, QStringLiteral("Test Co"));
        const SyncJson body = {{"unit", {{"id", id.toStdString()}, {"name", name.toStdString()}, {"version", version}}}};
        const QString path = QStringLiteral("/units/sync");
        const auto response = waitForTask(api->post(path, body));
        ASSERT_EQ(response.statusCode, 200) << response.body.toStdString();
        SessionManager::saveSession(token, kCompanyId, kUserId, QStringLiteral("Test Co"));
    }

    std::vector<MasterDataSyncState> pull()
    {
        auto cubit = std::make_shared<MasterDataSyncCubit>(getIt().get<ApiClient>());
        std::vector<MasterDataSyncState> states;
        QObject::connect(cubit.get(), &CubitBase::changed, [&] { states.push_back(cubit->state()); });
        waitForTask(cubit->syncMasterData());
        return states;
    }

    QMap<QString, SyncJson> local;
};

TEST_F(SyncPullTest, APullAppliesRecordsOfAnotherDeviceAndMovesTheStamp)
{
    otherDeviceSends(QStringLiteral("u1"), QStringLiteral("Box"), 1);
    otherDeviceSends(QStringLiteral("u2"), QStringLiteral("Bag"), 1);
    // This device already holds a newer copy of u2.
    local[QStringLiteral("u2")] = SyncJson{{"id", "u2"}, {"name", "Bag (mine)"}, {"version", 4}};

    const auto states = pull();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0], MasterDataSyncState(MasterDataSyncLoading{QStringLiteral("Syncing Master Data...")}));
    EXPECT_EQ(states[1], MasterDataSyncState(MasterDataSyncSuccess{}));
    EXPECT_EQ(local[QStringLiteral("u1")]["name"], "Box");
    EXPECT_EQ(local[QStringLiteral("u2")]["name"], "Bag (mine)");
    const auto stamp = SessionManager::getMasterLastSync();
    ASSERT_TRUE(stamp);

    // The next pull asks only for what changed since: an unchanged record is not sent again.
    local.clear();
    otherDeviceSends(QStringLiteral("u3"), QStringLiteral("Tin"), 1);
    pull();
    EXPECT_FALSE(local.contains(QStringLiteral("u1")));
    EXPECT_TRUE(local.contains(QStringLiteral("u3")));
}

TEST_F(SyncPullTest, AnUnsentLocalEditSurvivesAPull)
{
    otherDeviceSends(QStringLiteral("u1"), QStringLiteral("Box from elsewhere"), 1);
    local[QStringLiteral("u1")] = SyncJson{{"id", "u1"}, {"name", "Box edited here"}, {"version", 0}};
    NetworkHelper::setOverrideForTests(false);
    waitForTask(stageAndSend(QStringLiteral("/units/sync"), SyncJson{{"unit", local[QStringLiteral("u1")]}},
                             QStringLiteral("unit")));
    NetworkHelper::setOverrideForTests(true);

    pull();
    EXPECT_EQ(local[QStringLiteral("u1")]["name"], "Box edited here");
    EXPECT_EQ(queue->getAll().size(), 1u);
}

TEST_F(SyncPullTest, RefusalsAndBadAnswersFailThePullAndKeepTheStamp)
{
    server->addRoute("POST", QStringLiteral("/sync"), [](const testserver::ServerRequest&) {
        return testserver::ServerReply::failure(401, QStringLiteral("no"));
    });
    auto states = pull();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1], MasterDataSyncState(MasterDataSyncFailure{QStringLiteral("Exception: Sync failed")}));
    EXPECT_FALSE(SessionManager::getMasterLastSync());

    server->addRoute("POST", QStringLiteral("/sync"), [](const testserver::ServerRequest&) {
        return testserver::ServerReply::ok(QStringLiteral("ok"),
                                           {{"unitUpdated", {{{"id", "u5"}, {"version", 1}}}}, {"last_update", 12}});
    });
    states = pull();
    EXPECT_TRUE(std::holds_alternative<MasterDataSyncFailure>(states.back()));
    EXPECT_TRUE(local.contains(QStringLiteral("u5"))); // stored before the error stays
    EXPECT_FALSE(SessionManager::getMasterLastSync());
}

// A record that cannot be stored is skipped: the others are stored, the pull fails and the stamp stays.
TEST_F(SyncPullTest, ARecordThatCannotBeStoredIsSkippedAndThePullFails)
{
    PullListHandler broken;
    broken.key = QStringLiteral("categoryUpdated");
    broken.order = 2;
    QStringList stored;
    broken.store = [&stored](const SyncJson& record) {
        const QString id = QString::fromStdString(record.at("id").get<std::string>());
        if (id == QStringLiteral("c2"))
            throw std::runtime_error("constraint failed");
        stored << id;
    };
    CompanyPullRegistry::instance().add(broken);
    server->addRoute("POST", QStringLiteral("/sync"), [](const testserver::ServerRequest&) {
        return testserver::ServerReply::ok(
            QStringLiteral("ok"),
            {{"unitUpdated", {{{"id", "u7"}, {"version", 1}}}},
             {"categoryUpdated", {{{"id", "c1"}}, {{"id", "c2"}}, {{"id", "c3"}}}},
             {"last_update", 99}});
    });

    const auto states = pull();
    ASSERT_FALSE(states.empty());
    EXPECT_TRUE(std::holds_alternative<MasterDataSyncFailure>(states.back()));
    EXPECT_EQ(stored, (QStringList{QStringLiteral("c1"), QStringLiteral("c3")}));
    EXPECT_TRUE(local.contains(QStringLiteral("u7")));
    EXPECT_FALSE(SessionManager::getMasterLastSync());
}

TEST_F(SyncPullTest, NoCompanyMeansNoRequest)
{
    SessionManager::setCompanyId(QString());
    const auto states = pull();
    EXPECT_EQ(states.back(), MasterDataSyncState(MasterDataSyncSuccess{}));
    EXPECT_EQ(requestsTo(QStringLiteral("/sync")), 0);
}

TEST_F(SyncPullTest, TheReferencePullStoresItsListsInOrder)
{
    QStringList stored;
    PullListHandler fy;
    fy.key = QStringLiteral("financialYears");
    fy.singleObject = true;
    fy.required = true;
    fy.store = [&](const SyncJson& r) { stored << QStringLiteral("fy:") + QString::fromStdString(r.at("year").get<std::string>()); };
    ReferencePullRegistry::instance().add(fy);
    PullListHandler categories;
    categories.key = QStringLiteral("businessCategories");
    categories.order = 7;
    categories.store = [&](const SyncJson& r) { stored << QString::fromStdString(r.at("name").get<std::string>()); };
    ReferencePullRegistry::instance().add(categories);

    auto cubit = std::make_shared<MasterDataSyncCubit>(getIt().get<ApiClient>());
    waitForTask(cubit->syncMasterDataForSyncQueue());
    EXPECT_EQ(cubit->state(), MasterDataSyncState(MasterDataSyncSuccess{}));
    ASSERT_GE(stored.size(), 2);
    EXPECT_TRUE(stored[0].startsWith(QStringLiteral("fy:")));
    EXPECT_TRUE(stored.contains(QStringLiteral("Retail Shop")));
}

TEST(ImageCacheTest, OnlyHttpsIsFetchedAndNamesAreHashes)
{
    TempAppFolders folders;
    EXPECT_EQ(waitForTask(MasterDataSyncCubit::downloadAndCacheCompanyLogo(QStringLiteral("http://example.com/logo.jpg"))),
              std::nullopt);
    EXPECT_EQ(waitForTask(MasterDataSyncCubit::downloadAndCacheCompanyLogo(QStringLiteral("file:///etc/passwd"))), std::nullopt);
    const QString a = MasterDataSyncCubit::cachePathFor(QStringLiteral("https://x.test/a/../../logo.jpg?v=1"));
    EXPECT_FALSE(a.contains(QStringLiteral("..")));
    EXPECT_TRUE(a.endsWith(QStringLiteral(".jpg")));
    EXPECT_NE(a, MasterDataSyncCubit::cachePathFor(QStringLiteral("https://y.test/logo.jpg")));
    EXPECT_TRUE(MasterDataSyncCubit::cachePathFor(QStringLiteral("https://x.test/")).endsWith(QStringLiteral(".png")));
}

// The server's stamp comes back exactly as it was given, microseconds and all.
TEST_F(SyncPullTest, TheServerStampIsSentBackWithItsMicroseconds)
{
    const std::string stamp = "2026-12-15T10:20:30.123456Z";
    std::vector<std::string> asked;
    server->addRoute("POST", QStringLiteral("/sync"), [&](const testserver::ServerRequest& r) {
        asked.push_back(r.json ? r.json->value("last_sync", std::string()) : std::string());
        return testserver::ServerReply::ok(QStringLiteral("Synced"), {{"last_update", stamp}});
    });
    pull();
    EXPECT_EQ(SessionManager::getMasterLastSync(), QString::fromStdString(stamp));
    pull();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], stamp);
}
