#pragma once

#include "api/api_client.h"
#include "utils/startup_wait.h"
#include "db/app_database.h"
#include "db/conflicts_repository.h"
#include "db/sync_queue_repository.h"
#include "platform/connectivity.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "sync/sync_helper.h"
#include "sync/sync_outbox.h"
#include "sync/sync_registry.h"
#include "composition/sync_services.h"
#include "support/fresh_state.h"
#include "support/temp_app_folders.h"
#include "support/stand_in_device.h"
#include "support/stand_in_session.h"
#include "test_server/test_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

// One device against the in-process stand-in: its own folders, encrypted database, session (a
// token the stand-in issued for a test company) and the sync services in the registry.
class SyncTest : public StandInDeviceTest {
protected:
    static inline const QString kCompanyId = QStringLiteral("company-1");
    static inline const QString kUserId = QStringLiteral("user-1");

    void SetUp() override
    {
        test_support::startFresh();
        NetworkHelper::setOverrideForTests(true);
        ASSERT_NO_FATAL_FAILURE(startDevice(kUserId, kCompanyId));
        registerSyncServicesOver(test_support::standInApi(*server));
    }

    void TearDown() override
    {
        queue.reset();
        conflicts.reset();
        StandInDeviceTest::TearDown();
    }

    // The sync services in the registry over `client` from here on, in place of the stand-in's.
    void useApi(std::shared_ptr<ApiClient> client)
    {
        ServiceLocator::instance().resetForTests();
        registerSyncServicesOver(std::move(client));
    }

    // A client of `baseUrl` that gives up after `silenceMs` without a byte or `deadlineMs` in all.
    static std::shared_ptr<ApiClient> clientWithWaits(const QString& baseUrl, int silenceMs, int deadlineMs)
    {
        auto client = std::make_shared<ApiClient>(baseUrl);
        client->setTimeout(std::chrono::milliseconds(silenceMs));
        client->setDeadline(std::chrono::milliseconds(deadlineMs));
        return client;
    }

    static SyncJson unitBody(const QString& id, const QString& name, qint64 version)
    {
        return SyncJson{{"unit", {{"id", id.toStdString()}, {"name", name.toStdString()}, {"version", version}}}};
    }

    // Unit `id` ("Box", version 1) staged in the outbox in a transaction of its own; its queue row.
    QString stageUnit(const QString& id)
    {
        return database->transaction([&] { return SyncOutbox::stage(unitBody(id, QStringLiteral("Box"), 1), QStringLiteral("unit")); });
    }

    // Units sync to their own path, a queued unit's id at "unit.id"; what the device does with an
    // answer each test sets in `config` before it is registered for the "unit" rows.
    static void registerUnitSync(SyncConfig config)
    {
        config.endpoint = QStringLiteral("/units/sync");
        config.idPath = QStringLiteral("unit.id");
        SyncTypeRegistry::instance().add(QStringLiteral("unit"), std::move(config));
    }

    // The send of unit `id` from the outbox to the units' sync path; what it does on an answer each
    // test sets.
    static StagedRecord unitOutboxSend(const QString& id)
    {
        StagedRecord send{.endpoint = QStringLiteral("/units/sync"), .queueType = QStringLiteral("unit"),
                          .conflictType = QStringLiteral("unit"), .recordId = id};
        return send;
    }

    // `send` as the record of the staged queue row `rowId`.
    static StagedRecord onRow(const QString& rowId, StagedRecord send)
    {
        send.queueRowId = rowId;
        return send;
    }

    // A record already committed handed to the outbox as a repository does it
    // (SyncOutbox::stageAndSend): `body` queued under `type` (with `file`, the body's "logo"), then
    // sent to `endpoint`; `markSynced` runs when the server took it.
    static QCoro::Task<void> stageAndSend(QString endpoint, SyncJson body, QString type,
                                          std::optional<QString> file = std::nullopt, std::function<void()> markSynced = {})
    {
        StagedRecord record{.endpoint = std::move(endpoint), .queueType = type,
                            .recordId = SyncHelper::pluckId(body, type + QStringLiteral(".id|id")).value_or(QString()),
                            .file = std::move(file)};
        if (markSynced)
            record.onAccepted = [markSynced](std::optional<qint64>) { markSynced(); };
        std::function<StagedRecord()> stage = [body, record] { return SyncOutbox::stage(body, record); };
        auto sending = SyncOutbox::stageAndSend(std::move(stage));
        co_await std::move(sending);
    }

    // A unit of the company as the server holds it, at `version`.
    void putServerUnit(const QString& id, const QString& name, qint64 version)
    {
        testserver::ServerStore::Record r;
        r.type = QStringLiteral("unit");
        r.id = id;
        r.companyId = kCompanyId;
        r.data = {{"id", id.toStdString()}, {"name", name.toStdString()}, {"version", version}};
        r.version = version;
        server->store().putRecord(r);
    }

    std::shared_ptr<SyncQueueRepository> queue;
    std::shared_ptr<ConflictsRepository> conflicts;

private:
    void registerSyncServicesOver(std::shared_ptr<ApiClient> client)
    {
        registerDevice(std::move(client));
        queue = getIt().get<SyncQueueRepository>();
        conflicts = getIt().get<ConflictsRepository>();
    }
};
