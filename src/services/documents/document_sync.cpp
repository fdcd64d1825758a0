#include "services/documents/document_sync.h"

#include "services/sync/sync_helper.h"
#include "utils/logger/logger.h"

namespace document_sync {

QString stage(const SyncJson& body, const QString& type)
{
    return SyncHelper::enqueue(body, type);
}

QCoro::Task<void> send(DocumentSend send)
{
    // The queued row is sent by the replay of the sync queue.
    loggerDavuveZaz().info(QStringLiteral("[Documents] queued ") + send.type + QStringLiteral(" ") + send.recordId);
    co_return;
}

} // namespace document_sync
