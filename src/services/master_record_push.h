#pragma once

#include "services/sync/sync_registry.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// One master record on its way to the server: the payload is posted as built and, on any failure,
// queued exactly as built under `queueType`.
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

// Sends the record when online. Ends in one local outcome: accepted (onAccepted), a pending
// conflict (409 with a data object), or one new sync-queue row (offline, refused, or any failure
// while sending, decoding or marking). Never throws for network failures or refusals; the
// connectivity check, registry look-ups and the queue insert itself may throw.
QCoro::Task<void> pushMasterRecord(MasterRecordPush push);
