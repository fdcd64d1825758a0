#pragma once

#include "sync/sync_outbox.h"
#include "sync/sync_registry.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// The push of one money record or quotation through the outbox: the payload as built is queued
// under `queueType`; sent after the commit, status true runs `onSuccess` with the server's version
// (and removes the row), HTTP 409 with a data object stores a conflict and flags the record (and
// removes the row); anything else, an error inside, or offline leaves the row for the replay.
struct MoneyRecordPush {
    QString endpoint;
    QString queueType;
    QString conflictType;
    QString recordId;
    std::function<void(std::optional<qint64> serverVersion)> onSuccess;
    std::function<void(bool hasConflict)> setConflictState;
};

// Call inside the transaction that writes the record; throws on database failures.
StagedSend stageMoneyRecord(const SyncJson& payload, MoneyRecordPush push);
// For a record already committed: stages in a transaction of its own, then sends. Only the
// registry look-ups and the queue insert raise.
QCoro::Task<void> pushMoneyRecord(SyncJson payload, MoneyRecordPush push);
