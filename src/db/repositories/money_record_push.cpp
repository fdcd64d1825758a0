/*
 * Maps a money record onto the master record push, so both share one staging path.
 */
#include "db/repositories/money_record_push.h"

#include "db/app_database.h"
#include "service_locator.h"
#include "sync/master_record_push.h"

StagedSend stageMoneyRecord(const SyncJson& payload, MoneyRecordPush push)
{
    // Money records follow the same push pattern as master records.
    MasterRecordPush record;
    record.logTag = QStringLiteral("[Sync] push to ") + push.endpoint;
    record.endpoint = push.endpoint;
    record.queueType = push.queueType;
    record.conflictType = push.conflictType;
    record.recordId = push.recordId;
    record.payload = payload;
    record.onAccepted = std::move(push.onSuccess);
    record.setConflictState = std::move(push.setConflictState);
    return stageMasterRecord(std::move(record));
}

// Parameters are taken by value because the coroutine outlives the call that started it.
QCoro::Task<void> pushMoneyRecord(SyncJson payload, MoneyRecordPush push)
{
    auto database = getIt().get<AppDatabase>();
    // Staging is complete before the send below starts, so the network wait does not hold the
    // transaction open.
    StagedSend staged = database->transaction([&] { return stageMoneyRecord(payload, std::move(push)); });
    co_await SyncOutbox::sendStaged(std::move(staged));
}
