#include "services/money/record_handoff.h"

#include "services/sync/sync_helper.h"

StagedRecord RecordHandoff::stage(const SyncJson& body, StagedRecord record)
{
    record.queueRowId = SyncHelper::enqueue(body, record.queueType);
    return record;
}

QCoro::Task<void> RecordHandoff::send(std::vector<StagedRecord> records)
{
    // The queued rows are delivered by the replay of the sync manager.
    (void)records;
    co_return;
}
