#include "services/documents/document_sync.h"

#include "sync/sync_outbox.h"
#include "sync/sync_outbox_stage.h"

namespace document_sync {

QString stage(SyncJson body, const QString& type)
{
    return sync_outbox::stageTaken(std::move(body), type);
}

QCoro::Task<void> send(DocumentSend send)
{
    OutboxSend out;
    out.endpoint = send.endpoint;
    out.queueType = send.type;
    out.conflictType = send.conflictType;
    out.recordId = send.recordId;
    out.onAccepted = send.onAccepted;
    out.setConflictState = send.setConflictState;
    out.logTag = QStringLiteral("[Documents]");
    co_await SyncOutbox::sendStaged(send.rowId, std::move(out));
}

} // namespace document_sync
