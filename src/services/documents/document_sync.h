#pragma once

#include "sync/sync_registry.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// One body of a document change waiting to be sent: its queue row was written in the change's
// own transaction, the send happens after the commit.
struct DocumentSend {
    QString rowId;
    QString endpoint;
    QString type;
    QString recordId;
    std::function<void(std::optional<qint64>)> onAccepted;
    QString conflictType;                        // empty: the server keeps no versions of it
    std::function<void(bool)> setConflictState;  // marks the record when the server reports a conflict
};

namespace document_sync {

// Writes the queue row of `body` under `type`; call inside the change's transaction. Throws
// when the row cannot be written, so the change rolls back with it.
QString stage(SyncJson body, const QString& type);
// After the commit: sends the staged body; an accepted send removes the row and runs
// onAccepted, anything else leaves the row for the replay. Never throws.
QCoro::Task<void> send(DocumentSend send);

} // namespace document_sync
