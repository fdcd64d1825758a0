#include "services/money/record_handoff.h"

#include "sync/sync_outbox.h"

StagedRecord RecordHandoff::stage(const SyncJson& body, StagedRecord record)
{
    record.queueRowId = SyncOutbox::stage(body, record.queueType, record.file);
    return record;
}

QCoro::Task<void> RecordHandoff::sendOne(StagedRecord record, QString logTag)
{
    OutboxSend send;
    send.endpoint = std::move(record.endpoint);
    send.queueType = std::move(record.queueType);
    send.conflictType = std::move(record.conflictType);
    send.recordId = std::move(record.recordId);
    send.file = std::move(record.file);
    send.onAccepted = std::move(record.onAccepted);
    send.setConflictState = std::move(record.setConflictState);
    send.logTag = std::move(logTag);
    auto sending = SyncOutbox::sendStaged(std::move(record.queueRowId), std::move(send));
    co_await std::move(sending);
}

QCoro::Task<void> RecordHandoff::send(std::vector<StagedRecord> records)
{
    for (auto& r : records) {
        auto sending = sendOne(std::move(r));
        co_await std::move(sending);
    }
}
