#pragma once

#include "sync/sync_outbox.h"
#include "sync/sync_registry.h"

#include <QString>

#include <optional>
#include <utility>

// Call inside the transaction that writes a record of a versioned table: stages `body` (the
// record with its next version, e.g. SyncConflictSupport::versionedPayload) for `endpoint`, queued
// and told apart in conflicts as `kind`. The server's answer reaches the record through
// `repository` (a pointer or a shared pointer): accepted, it takes the server's version
// (applySyncSuccess); refused with a version clash, it is flagged (setConflictState). Returns the
// record for the send after the commit (SyncOutbox::sendStaged); throws as SyncOutbox::stage does.
template <class RepositoryPointer>
StagedRecord stageVersionedRecord(RepositoryPointer repository, const SyncJson& body, QString endpoint, const QString& kind,
                                  QString recordId, QString logTag = {})
{
    StagedRecord r;
    r.endpoint = std::move(endpoint);
    r.queueType = kind;
    r.conflictType = kind;
    r.recordId = recordId;
    r.onAccepted = [repository, recordId](std::optional<qint64> version) { repository->applySyncSuccess(recordId, version); };
    r.setConflictState = [repository, recordId](bool flag) { repository->setConflictState(recordId, flag); };
    r.logTag = std::move(logTag);
    return SyncOutbox::stage(body, std::move(r));
}
