#include "db/repositories/money_record_push.h"

#include "services/master_record_push.h"

QCoro::Task<void> pushMoneyRecord(SyncJson payload, MoneyRecordPush push)
{
    // Money records follow the same push pattern as master records.
    MasterRecordPush record;
    record.logTag = QStringLiteral("[Sync] push to ") + push.endpoint;
    record.endpoint = push.endpoint;
    record.queueType = push.queueType;
    record.conflictType = push.conflictType;
    record.recordId = push.recordId;
    record.payload = std::move(payload);
    record.onAccepted = std::move(push.onSuccess);
    record.setConflictState = std::move(push.setConflictState);
    co_await pushMasterRecord(std::move(record));
}
