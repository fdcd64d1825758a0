#include "services/activity_log_sync_service.h"
#include "utils/bounded_json.h"

#include "api/api_client.h"
#include "api/api_response.h"
#include "repositories/local_activity_log_repository.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

// Decoded JSON when the text holds JSON, else the text itself; null for none or empty.
Json decodeJson(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return nullptr;
    const auto decoded = bounded_json::parse(text->toUtf8());
    if (!decoded)
        return text->toStdString();
    return *decoded;
}

Json optionalText(const std::optional<QString>& v)
{
    return v ? Json(v->toStdString()) : Json();
}

std::string isoUtc(const QDateTime& t)
{
    return t.toUTC().toString(Qt::ISODateWithMs).toStdString();
}

Json toPayload(const LocalActivityLog& row)
{
    return Json{{"id", row.id.toStdString()},
                {"company_id", row.companyId.toStdString()},
                {"user_id", optionalText(row.userId)},
                {"entity_type", row.entityType.toStdString()},
                {"entity_id", optionalText(row.entityId)},
                {"action", row.action.toStdString()},
                {"old_data", decodeJson(row.oldData)},
                {"new_data", decodeJson(row.newData)},
                {"device_id", optionalText(row.deviceId)},
                {"performed_at", isoUtc(row.performedAt)},
                {"created_at", isoUtc(row.createdAt)}};
}

} // namespace

ActivityLogSyncService::ActivityLogSyncService(std::shared_ptr<ApiClient> api, std::shared_ptr<LocalActivityLogRepository> logs)
    : m_api(std::move(api))
    , m_logs(std::move(logs))
{
}

QCoro::Task<int> ActivityLogSyncService::syncPendingLogs()
{
    // Single flight: the rows of a running upload must not be sent a second time.
    while (m_running) {
        QTimer tick;
        tick.setSingleShot(true);
        tick.start(20);
        co_await tick;
    }
    m_running = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_running};
    co_return co_await upload();
}

QCoro::Task<int> ActivityLogSyncService::upload()
{
    const auto rows = m_logs->getUnsynced();
    if (rows.empty())
        co_return 0;
    Json logs = Json::array();
    QStringList sentIds;
    for (const auto& row : rows) {
        logs.push_back(toPayload(row));
        sentIds << row.id;
    }
    const Json body = {{"logs", std::move(logs)}};
    const QString path = QStringLiteral("/activity-logs/sync");
    const HttpResponse response = co_await m_api->post(path, body);
    const ApiResponse envelope = ApiResponse::fromBody(response.body);
    if (!envelope.status)
        throw std::runtime_error(envelope.message.value_or(QStringLiteral("Failed to sync activity logs")).toStdString());

    QStringList confirmed;
    if (envelope.data.is_object() && envelope.data.contains("synced_ids") && envelope.data["synced_ids"].is_array()) {
        for (const auto& v : envelope.data["synced_ids"])
            confirmed << (v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump()));
    }
    const QStringList toMark = confirmed.isEmpty() ? sentIds : confirmed;
    m_logs->markSynced(toMark);
    co_return static_cast<int>(toMark.size());
}
