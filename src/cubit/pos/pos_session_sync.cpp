#include "cubit/pos/pos_session_sync.h"

#include "api/api_client.h"
#include "api/api_endpoints.h"
#include "api/api_response.h"
#include "db/app_database.h"
#include "repositories/pos_terminal_session_repository.h"
#include "db/sync_queue_repository.h"
#include "platform/connectivity.h"
#include "services/money/holder_permissions.h"
#include "sync/sync_helper.h"
#include "sync/sync_outbox.h"
#include "platform/logger/logger.h"

#include <QDeadlineTimer>

#include <cmath>

namespace pos_session_sync {

namespace {

constexpr int kSendTimeoutMs = 20000;

SyncJson bodyOf(const PosTerminalSessionModel& session)
{
    SyncJson record = session.toJson();
    record.erase("is_synced");
    SyncJson payload = SyncJson::object();
    payload["pos_terminal_session"] = record;
    return payload;
}

} // namespace

QCoro::Task<std::optional<QString>> tillRefusal(double cash, QString cashName)
{
    auto allowed = holder_permissions::allows(ModuleKey::pos);
    if (!co_await allowed)
        co_return holder_permissions::refusedText();
    if (!NetworkHelper::isOnline())
        co_return QStringLiteral("No internet connection");
    if (!std::isfinite(cash) || cash < 0)
        co_return cashName + QStringLiteral(" must be a number of 0 or more");
    co_return std::nullopt;
}

} // namespace pos_session_sync

PosSessionSync::PosSessionSync(Parts parts)
    : m_parts(std::move(parts))
{
}

QString PosSessionSync::stage(const PosTerminalSessionModel& session) const
{
    const auto& sessions = m_parts.sessions;
    return m_parts.database->transaction([&] {
        // The newest body of a session carries all of it: older queued ones go.
        sessions->dropQueuedSends(session.id);
        return SyncHelper::enqueue(pos_session_sync::bodyOf(session), QStringLiteral("terminal_session"));
    });
}

QCoro::Task<SessionSyncResult> PosSessionSync::send(PosTerminalSessionModel session) const
{
    // Staged first: a lost answer or a crash leaves the row for the replay.
    const QString rowId = stage(session);
    auto task = sendStaged(std::move(session), rowId);
    const SessionSyncResult result = co_await task;
    co_return result;
}

QCoro::Task<SessionSyncResult> PosSessionSync::sendStaged(PosTerminalSessionModel session, QString rowId) const
{
    auto& log = loggerDavuveZaz();
    log.info(QStringLiteral("[POS] POSCubit _trySync"));
    const SyncJson payload = pos_session_sync::bodyOf(session);
    // Kept for the length of the send: the holder that asked may close meanwhile.
    const auto database = m_parts.database;
    const auto sessions = m_parts.sessions;
    const auto queue = m_parts.queue;
    const auto apiOf = m_parts.api;
    SessionSyncResult result;
    if (!NetworkHelper::isOnline()) {
        log.info(QStringLiteral("[POS] Session queued (offline): ") + session.id);
        co_return result;
    }
    SyncOutboxClaim claim(rowId);
    if (!claim.held)
        co_return result;
    try {
        const auto api = apiOf();
        auto task = api->post(ApiEndpoints::posTerminalSessionsSync, payload, QDeadlineTimer(pos_session_sync::kSendTimeoutMs));
        const HttpResponse response = co_await task;
        const auto decoded = decodeJsonBody(response.body);
        if (!decoded || !decoded->is_object()) {
            log.error(QStringLiteral("[POS] Session send got no usable answer (HTTP %1); queued").arg(response.statusCode));
            co_return result;
        }
        const ApiResponse envelope = ApiResponse::fromJson(*decoded);
        if (envelope.status) {
            database->transaction([&] {
                queue->deleteSyncQueue(rowId);
                sessions->markPosSessionSynced(session.id);
            });
            result.outcome = SessionSyncOutcome::accepted;
            log.info(QStringLiteral("[POS] POSCubit _trySync success"));
            co_return result;
        }
        // A refusal the server gave for this session (4xx): sending it again would be refused as
        // well, so the queue row goes. An opening the server refused leaves no active row here.
        if (response.statusCode >= 400 && response.statusCode < 500) {
            result.outcome = SessionSyncOutcome::refused;
            result.message = envelope.message.value_or(QStringLiteral("The server refused the session"));
            database->transaction([&] {
                queue->deleteSyncQueue(rowId);
                if (session.isOpen())
                    sessions->discardUnacceptedSession(session.id);
            });
            log.warning(QStringLiteral("[POS] Session refused by the server: ") + result.message);
            co_return result;
        }
        log.warning(QStringLiteral("[POS] Session send failed (HTTP %1); queued").arg(response.statusCode));
    } catch (const std::exception& e) {
        log.error(QStringLiteral("[POS] Session send failed; queued: ") + QString::fromUtf8(e.what()));
    }
    log.info(QStringLiteral("[POS] POSCubit _trySync success"));
    co_return result;
}
