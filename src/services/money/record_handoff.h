#pragma once

#include "sync/sync_registry.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// One record body written to the sync queue inside the record's own transaction, and what to do
// once the server accepts it.
struct StagedRecord {
    QString queueRowId;
    QString endpoint;
    QString queueType;
    QString conflictType;
    QString recordId;
    std::optional<QString> file;
    std::function<void(std::optional<qint64>)> onAccepted;
    std::function<void(bool)> setConflictState;
};

// The hand-off of the state holders' records to synchronisation: `stage` runs inside the open
// transaction (the queue row commits or rolls back with the record), `send` after the commit.
class RecordHandoff {
public:
    // Writes the queue row of `body`; throws when it cannot be written (the caller's transaction
    // then rolls back).
    static StagedRecord stage(const SyncJson& body, StagedRecord record);
    // Sends each staged record now, in order; one the server does not take stays queued for the
    // replay, an accepted one leaves the queue and runs its onAccepted. Never throws.
    static QCoro::Task<void> send(std::vector<StagedRecord> records);
    // Sends one staged record as `send` does, its log lines after `logTag` when given.
    static QCoro::Task<void> sendOne(StagedRecord record, QString logTag = {});
};
