/*
 * Turns a master record's push into an outbox row and the send that follows it, staged in the
 * caller's transaction or in one of its own.
 */
#include "sync/master_record_push.h"

#include "db/app_database.h"
#include "service_locator.h"

StagedSend stageMasterRecord(MasterRecordPush push)
{
    StagedSend staged;
    staged.queueRowId = SyncOutbox::stage(push.payload, push.queueType);
    staged.send.endpoint = push.endpoint;
    staged.send.queueType = push.queueType;
    staged.send.conflictType = push.conflictType;
    staged.send.recordId = push.recordId;
    staged.send.onAccepted = std::move(push.onAccepted);
    staged.send.setConflictState = std::move(push.setConflictState);
    staged.send.logTag = push.logTag;
    return staged;
}

QCoro::Task<void> pushMasterRecord(MasterRecordPush push)
{
    auto database = getIt().get<AppDatabase>();
    // Staging ends with the transaction, so the network wait below does not hold it open.
    StagedSend staged = database->transaction([&] { return stageMasterRecord(std::move(push)); });
    co_await SyncOutbox::sendStaged(std::move(staged));
}
