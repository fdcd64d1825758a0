#include "services/money/record_handoff.h"

#include "services/sync/sync_helper.h"

StagedRecord RecordHandoff::stage(const SyncJson& body, StagedRecord record)
{
    SyncJson queued = body;
    // A queued body keeps the path of the file that goes with it.
    if (record.file && queued.is_object())
        queued["logo"] = record.file->toStdString();
    record.queueRowId = SyncHelper::enqueue(queued, record.queueType);
    return record;
}

QCoro::Task<void> RecordHandoff::send(std::vector<StagedRecord> records)
{
    // The queued rows are delivered by the replay of the sync manager.
    (void)records;
    co_return;
}
