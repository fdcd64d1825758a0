#pragma once

#include "sync/sync_conflict_support.h"
#include "sync/sync_outbox.h"
#include "sync/sync_registry.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// One master record on its way to the server: the payload is queued exactly as built under
// `queueType` and posted as built.
struct MasterRecordPush {
    QString logTag;       // e.g. "[Warehouse] WarehouseRepository trySyncWarehouse"
    QString endpoint;     // e.g. "/warehouses/sync"
    QString queueType;    // e.g. "warehouse"
    QString conflictType; // entity type of a 409 conflict row
    QString recordId;
    SyncJson payload;
    // Runs on an envelope status of true, with the server's version when its data carries one.
    std::function<void(std::optional<qint64> serverVersion)> onAccepted;
    // Flags the local record after a 409 with conflict data.
    std::function<void(bool hasConflict)> setConflictState;
};

// Call inside the transaction that writes the record: queues the payload (SyncOutbox::stage) and
// returns what the send after the commit needs (SyncOutbox::sendStaged). Throws on database failures.
StagedSend stageMasterRecord(MasterRecordPush push);

// The push of a master record whose repository marks the outcome on the record's row: accepted,
// it takes the server's version (`repository->applySyncSuccess`); refused with a version clash, it
// is flagged (`repository->setConflictState`). `type` names both its queue rows and its conflicts;
// the record is sent under `payloadKey` with its next version (SyncConflictSupport::versionedPayload).
template <class Repository>
StagedSend stageVersionedRecord(Repository* repository, QString logTag, QString endpoint, const QString& type, QString recordId,
                                const QString& payloadKey, const SyncJson& record)
{
    MasterRecordPush push;
    push.logTag = std::move(logTag);
    push.endpoint = std::move(endpoint);
    push.queueType = type;
    push.conflictType = type;
    push.recordId = std::move(recordId);
    push.payload = SyncConflictSupport::versionedPayload(payloadKey, record);
    const QString id = push.recordId;
    push.onAccepted = [repository, id](std::optional<qint64> version) { repository->applySyncSuccess(id, version); };
    push.setConflictState = [repository, id](bool flag) { repository->setConflictState(id, flag); };
    return stageMasterRecord(std::move(push));
}

// For a record already committed: stages its queue row in a transaction of its own, then sends it.
// Ends in one local outcome: accepted (row removed, onAccepted), a pending conflict (409 with a data
// object; row removed), or the row left queued (offline, refused, or any failure while sending,
// decoding or marking). Never throws for network failures or refusals; the registry look-ups and
// the queue insert itself may throw.
QCoro::Task<void> pushMasterRecord(MasterRecordPush push);
