#include "services/money/record_handoff.h"

#include "sync/sync_outbox.h"

StagedRecord RecordHandoff::stage(const SyncJson& body, StagedRecord record)
{
    record.queueRowId = SyncOutbox::stage(body, record.queueType, record.file);
    return record;
}

QCoro::Task<void> RecordHandoff::send(std::vector<StagedRecord> records)
{
    for (auto& r : records) {
        OutboxSend send;
        send.endpoint = r.endpoint;
        send.queueType = r.queueType;
        send.conflictType = r.conflictType;
        send.recordId = r.recordId;
        send.file = r.file;
        send.onAccepted = r.onAccepted;
        send.setConflictState = r.setConflictState;
        co_await SyncOutbox::sendStaged(r.queueRowId, std::move(send));
    }
}
