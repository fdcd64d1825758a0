#pragma once

#include "services/sync/sync_outbox.h"
#include "services/sync/sync_registry.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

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

// For a record already committed: stages its queue row in a transaction of its own, then sends it.
// Ends in one local outcome: accepted (row removed, onAccepted), a pending conflict (409 with a data
// object; row removed), or the row left queued (offline, refused, or any failure while sending,
// decoding or marking). Never throws for network failures or refusals; the registry look-ups and
// the queue insert itself may throw.
QCoro::Task<void> pushMasterRecord(MasterRecordPush push);
