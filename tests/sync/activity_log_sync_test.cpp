#include "sync_test_fixture.h"

#include "cubit/activity_log/activity_log_cubit.h"
#include "repositories/local_activity_log_repository.h"
#include "services/activity_log_sync_service.h"
#include "services/activity_logger.h"
#include "platform/device_info_service.h"

class ActivityLogSyncTest : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        getIt().registerLazySingleton<DeviceInfoService>([] { return std::make_shared<DeviceInfoService>(); });
        logs = getIt().get<LocalActivityLogRepository>();
        service = getIt().get<ActivityLogSyncService>();
    }

    std::shared_ptr<LocalActivityLogRepository> logs;
    std::shared_ptr<ActivityLogSyncService> service;
};

TEST_F(ActivityLogSyncTest, RowsAreUploadedOnceAndMarked)
{
    database->customStatement(QStringLiteral("INSERT INTO parties (id, company_id, party_group_id, name, type, created_at) VALUES ('c1', ?, 'g1', 'Asha Traders', 1, 0)"),
                              {kCompanyId}, {QStringLiteral("parties")});
    waitForTask(ActivityLogger::logSafely(QStringLiteral("create"), QStringLiteral("s1"), QStringLiteral("sale"),
                                          SyncJson{{"id", "s1"}, {"customer_id", "c1"}, {"company_id", "x"}}));
    waitForTask(ActivityLogger::logSafely(QStringLiteral("delete"), QStringLiteral("p1"), QStringLiteral("product"),
                                          std::nullopt, SyncJson{{"id", "p1"}, {"item_id", "unknown"}}));
    auto rows = logs->getUnsynced();
    ASSERT_EQ(rows.size(), 2u);
    const auto newData = SyncJson::parse(rows[0].newData->toStdString());
    EXPECT_EQ(newData["customer_name"], "Asha Traders");
    EXPECT_FALSE(newData.contains("company_name"));
    EXPECT_EQ(rows[0].companyId, kCompanyId);
    EXPECT_FALSE(rows[0].deviceId.value_or(QString()).isEmpty());

    int pendingSeen = -1;
    auto sub = logs->watchUnsyncedCount([&](int n) { pendingSeen = n; });
    EXPECT_EQ(pendingSeen, 2);

    // Two uploads started together send each row once.
    auto first = service->syncPendingLogs();
    auto second = service->syncPendingLogs();
    EXPECT_EQ(waitForTask(std::move(first)), 2);
    EXPECT_EQ(waitForTask(std::move(second)), 0);
    EXPECT_EQ(requestsTo(QStringLiteral("/activity-logs/sync")), 1);
    EXPECT_TRUE(logs->getUnsynced().empty());
    EXPECT_EQ(pendingSeen, 0);
    EXPECT_TRUE(server->store().record(QStringLiteral("activity_log"), rows[0].id));
}

TEST_F(ActivityLogSyncTest, OnlyConfirmedIdsAreMarkedAndRefusalsMarkNothing)
{
    waitForTask(ActivityLogger::logSafely(QStringLiteral("create"), QStringLiteral("a"), QStringLiteral("unit"), SyncJson{{"id", "a"}}));
    waitForTask(ActivityLogger::logSafely(QStringLiteral("create"), QStringLiteral("b"), QStringLiteral("unit"), SyncJson{{"id", "b"}}));
    const auto rows = logs->getUnsynced();
    ASSERT_EQ(rows.size(), 2u);

    server->addRoute("POST", QStringLiteral("/activity-logs/sync"), [](const testserver::ServerRequest&) {
        return testserver::ServerReply::ok(QStringLiteral("no"), nullptr);
    });
    server->addRoute("POST", QStringLiteral("/activity-logs/sync"), [](const testserver::ServerRequest&) {
        testserver::ServerReply r;
        r.body = {{"status", false}, {"message", "x"}};
        return r;
    });
    try {
        waitForTask(service->syncPendingLogs());
        FAIL() << "expected a refusal";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "x");
    }
    EXPECT_EQ(logs->getUnsynced().size(), 2u);

    const std::string firstId = rows[0].id.toStdString();
    server->addRoute("POST", QStringLiteral("/activity-logs/sync"), [firstId](const testserver::ServerRequest&) {
        return testserver::ServerReply::ok(QStringLiteral("ok"), {{"synced_ids", {firstId}}});
    });
    EXPECT_EQ(waitForTask(service->syncPendingLogs()), 1);
    ASSERT_EQ(logs->getUnsynced().size(), 1u);
    EXPECT_EQ(logs->getUnsynced()[0].id, rows[1].id);
}

TEST_F(ActivityLogSyncTest, TheViewerMergesLocalAndServerEntriesLocalWinning)
{
    waitForTask(ActivityLogger::logSafely(QStringLiteral("create"), QStringLiteral("a"), QStringLiteral("unit"), SyncJson{{"id", "a"}}));
    const QString localId = logs->getAll()[0].id;
    const std::string lid = localId.toStdString();
    server->addRoute("GET", QStringLiteral("/activity-logs"), [lid](const testserver::ServerRequest&) {
        return testserver::ServerReply::ok(
            QStringLiteral("ok"), SyncJson::array({{{"id", lid}, {"action", "update"}, {"performed_at", "2020-01-01T00:00:00Z"}},
                                                   {{"id", "srv"}, {"entityType", "sale"}, {"userName", "Ravi"},
                                                    {"performed_at", "2020-01-02T00:00:00Z"}},
                                                   42}));
    });
    auto cubit = std::shared_ptr<ActivityLogCubit>(getIt().create<ActivityLogCubit>().release());
    waitForTask(cubit->loadLogs());
    const auto* loaded = std::get_if<ActivityLogLoaded>(&cubit->state());
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->logs.size(), 2u);
    EXPECT_EQ(loaded->logs[0].id, localId); // newest first
    EXPECT_EQ(loaded->logs[0].source, QStringLiteral("local"));
    EXPECT_FALSE(loaded->logs[0].isSynced);
    EXPECT_EQ(loaded->logs[1].userName, QStringLiteral("Ravi"));
    EXPECT_EQ(loaded->pendingCount, 1);

    waitForTask(cubit->syncPending());
    loaded = std::get_if<ActivityLogLoaded>(&cubit->state());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->message, QStringLiteral("1 activity logs synced"));
    EXPECT_EQ(loaded->pendingCount, 0);

    const auto entry = ActivityLogEntry::fromApi(SyncJson{{"id", 5}, {"performedAt", "bad"}});
    EXPECT_EQ(entry.id, QStringLiteral("5"));
    EXPECT_EQ(entry.entityType, QStringLiteral("unknown"));
    EXPECT_EQ(entry.action, QStringLiteral("unknown"));
    EXPECT_EQ(entry.source, QStringLiteral("server"));
}

TEST_F(ActivityLogSyncTest, AnUnreachableServerFailsTheLoad)
{
    waitForTask(ActivityLogger::logSafely(QStringLiteral("create"), QStringLiteral("a"), QStringLiteral("unit"), SyncJson{{"id", "a"}}));
    auto offline = std::make_shared<ApiClient>(QStringLiteral("http://127.0.0.1:1/api"));
    auto cubit = std::make_shared<ActivityLogCubit>(
        ActivityLogCubit::Parts{logs, service, offline, getIt().get<AppDatabase>(), [] { return QList<QPair<QString, QString>>{}; }});
    waitForTask(cubit->loadLogs());
    EXPECT_TRUE(std::holds_alternative<ActivityLogFailure>(cubit->state()));
}
