#include "services/money/record_handoff.h"

#include "sync/sync_outbox.h"

StagedRecord RecordHandoff::stage(const SyncJson& body, StagedRecord record)
{
    record.queueRowId = SyncOutbox::stage(body, record.queueType, record.file);
    return record;
}

OutboxSend RecordHandoff::outboxSend(StagedRecord record)
{
    OutboxSend send;
    send.endpoint = std::move(record.endpoint);
    send.queueType = std::move(record.queueType);
    send.conflictType = std::move(record.conflictType);
    send.recordId = std::move(record.recordId);
    send.file = std::move(record.file);
    send.onAccepted = std::move(record.onAccepted);
    send.setConflictState = std::move(record.setConflictState);
    return send;
}

QCoro::Task<void> RecordHandoff::send(std::vector<StagedRecord> records)
{
    for (auto& r : records) {
        const QString row = r.queueRowId;
        OutboxSend out = outboxSend(std::move(r));
        auto sending = SyncOutbox::sendStaged(row, std::move(out));
        co_await std::move(sending);
    }
}
