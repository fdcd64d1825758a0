#include "services/master_record_push.h"

#include "api/api_client.h"
#include "api/api_response.h"
#include "db/repositories/conflicts_repository.h"
#include "db/repositories/sync_queue_repository.h"
#include "db/table_base.h"
#include "platform/connectivity.h"
#include "service_locator.h"
#include "services/sync/sync_conflict_support.h"
#include "utils/logger/logger.h"

#include <exception>
#include <stdexcept>

QCoro::Task<void> pushMasterRecord(MasterRecordPush push)
{
    loggerDavuveZaz().info(push.logTag);
    const bool online = NetworkHelper::isOnline();
    auto queue = getIt().get<SyncQueueRepository>();
    auto api = getIt().get<ApiClient>();
    auto conflicts = getIt().get<ConflictsRepository>();
    const QString payloadText = QString::fromStdString(push.payload.dump());
    const auto enqueue = [&] { queue->insertSyncQueue(db::newUuidV4(), payloadText, push.queueType); };

    if (!online) {
        loggerDavuveZaz().info(push.logTag + QStringLiteral(" offline"));
        enqueue();
        co_return;
    }
    bool queueIt = false;
    try {
        const QString endpoint = push.endpoint;
        const SyncJson body = push.payload;
        const HttpResponse response = co_await api->post(endpoint, body);
        const auto decoded = decodeJsonBody(response.body);
        if (!decoded || !decoded->is_object())
            throw std::runtime_error("the answer is not a JSON object");
        const ApiResponse envelope = ApiResponse::fromJson(*decoded);
        const std::optional<SyncJson> data = envelope.data.is_object() ? std::optional<SyncJson>(envelope.data) : std::nullopt;
        if (envelope.status) {
            loggerDavuveZaz().info(push.logTag + QStringLiteral(" success"));
            push.onAccepted(data ? SyncConflictSupport::extractVersion(*data) : std::nullopt);
        } else if (response.statusCode == 409 && data && !push.conflictType.isEmpty()) {
            SyncConflictSupport::storeConflict(*conflicts, *data, push.recordId, push.conflictType, push.setConflictState);
        } else {
            loggerDavuveZaz().info(push.logTag + QStringLiteral(" failed"));
            queueIt = true;
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(push.logTag + QStringLiteral(" catch "), QString::fromUtf8(e.what()));
        queueIt = true;
    }
    if (queueIt)
        enqueue();
}
