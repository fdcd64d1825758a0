#include "db/repositories/money_record_push.h"

#include "api/api_client.h"
#include "api/api_response.h"
#include "db/repositories/conflicts_repository.h"
#include "db/repositories/sync_queue_repository.h"
#include "models/json_rules.h"
#include "platform/connectivity.h"
#include "service_locator.h"
#include "services/sync/sync_conflict_support.h"
#include "utils/logger/logger.h"

QCoro::Task<void> pushMoneyRecord(SyncJson payload, MoneyRecordPush push)
{
    const bool online = NetworkHelper::isOnline();
    auto queue = getIt().get<SyncQueueRepository>();
    auto api = getIt().get<ApiClient>();
    auto conflicts = getIt().get<ConflictsRepository>();
    const QString payloadText = QString::fromStdString(payload.dump());
    if (online) {
        bool queued = false;
        try {
            QString endpoint = push.endpoint;
            SyncJson body = payload;
            const HttpResponse response = co_await api->post(endpoint, body);
            const ApiResponse envelope = ApiResponse::fromBody(response.body);
            const SyncJson data = envelope.data.is_object() ? envelope.data : SyncJson();
            if (envelope.status) {
                push.onSuccess(SyncConflictSupport::extractVersion(data));
                co_return;
            }
            if (response.statusCode == 409 && data.is_object()) {
                SyncConflictSupport::storeConflict(*conflicts, data, push.recordId, push.conflictType, push.setConflictState);
                co_return;
            }
            queued = true;
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("[Sync] push to ") + push.endpoint + QStringLiteral(" failed: ") + QString::fromUtf8(e.what()));
            queued = true;
        }
        if (!queued)
            co_return;
    }
    queue->insertSyncQueue(newUuid(), payloadText, push.queueType);
}
