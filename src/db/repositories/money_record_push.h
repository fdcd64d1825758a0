#pragma once

#include "services/sync/sync_registry.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// The push of one money record or quotation: online, POST the payload; status true runs
// `onSuccess` with the server's version; HTTP 409 with a data object stores a conflict and flags
// the record; anything else, an error inside, or offline leaves one queue row (its own new id)
// with the payload as built. Only the connectivity check, the registry look-ups and the queue
// insert raise.
struct MoneyRecordPush {
    QString endpoint;
    QString queueType;
    QString conflictType;
    QString recordId;
    std::function<void(std::optional<qint64> serverVersion)> onSuccess;
    std::function<void(bool hasConflict)> setConflictState;
};

QCoro::Task<void> pushMoneyRecord(SyncJson payload, MoneyRecordPush push);
