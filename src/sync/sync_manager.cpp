#include "sync/sync_manager.h"

#include "api/api_client.h"
#include "api/api_response.h"
#include "utils/bounded_json.h"
#include "platform/folder_lock.h"
#include "utils/next_end.h"
#include "db/app_database.h"
#include "db/conflicts_repository.h"
#include "db/sync_queue_repository.h"
#include "platform/app_paths.h"
#include "platform/connectivity.h"
#include "platform/ui_host.h"
#include "sync/sync_attachments.h"
#include "sync/sync_conflict_support.h"
#include "sync/sync_helper.h"
#include "sync/pending_bodies.h"
#include "sync/sync_outbox.h"
#include "platform/logger/logger.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QSet>
#include <QTimer>

#include <exception>

namespace {
const QString kToastText = QStringLiteral("Something went wrong. Please try again after some time.");
constexpr int kToastMs = 4000;
} // namespace

struct SyncManager::Flight {
    bool done = false;
    TaskEndSignal signal;
};

SyncManager::SyncManager(std::shared_ptr<AppDatabase> database, std::shared_ptr<ApiClient> api,
                         std::shared_ptr<SyncQueueRepository> queue, std::shared_ptr<ConflictsRepository> conflicts)
    : m_database(std::move(database))
    , m_api(std::move(api))
    , m_queue(std::move(queue))
    , m_conflicts(std::move(conflicts))
{
}

SyncManager::~SyncManager() = default;

bool SyncManager::isRunning() const
{
    return m_flight && !m_flight->done;
}

QCoro::Task<void> SyncManager::startListening()
{
    if (!NetworkHelper::isOnline())
        co_return;
    co_await processPendingSyncs();
}

QCoro::Task<void> SyncManager::processPendingSyncs()
{
    if (isRunning()) {
        // Join the running replay: it already holds every row queued before it started.
        auto running = m_flight;
        NextEnd end(&running->signal);
        co_await end;
        co_return;
    }
    auto flight = std::make_shared<Flight>();
    m_flight = flight;
    struct EndFlight {
        std::shared_ptr<Flight> f;
        ~EndFlight()
        {
            f->done = true;
            emit f->signal.ended();
        }
    } endFlight{flight};

    // Another program on this folder sends this queue itself: two replays would send each row
    // twice. The program holds its folder for its life; a replay without it takes it for its run.
    const FolderHold folder(AppPaths::applicationSupportDir());
    if (!folder.held) {
        loggerDavuveZaz().warning(QStringLiteral("[SyncManager] Another program has this folder's books open; it replays the queue"));
        co_return;
    }

    const QDeadlineTimer until(m_replayDeadline);
    // Bodies that a later row of their record replaces go unsent (queues of older builds).
    // The rows' heads only: each body is read as its row comes to be sent, so that a long queue
    // (days offline) does not hold the window while tens of megabytes are read at once.
    const auto rows = PendingBodies::collapse(m_queue->getAllWithoutBodies());
    // The rows go from the loop's next turn: the heads' read and the first row's send do not hold
    // the window in one turn.
    auto nextTurn = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await std::move(nextTurn);
    // Records whose earlier body did not get through: their later bodies wait, so that the
    // server never receives them out of order.
    QSet<QString> heldBack;
    for (std::size_t next = 0; next < rows.size(); ++next) {
        const auto& row = rows[next];
        if (until.hasExpired()) {
            loggerDavuveZaz().warning(QStringLiteral("[SyncManager] The replay reached its time limit; %1 queued rows wait for the next sync")
                                          .arg(rows.size() - next));
            break;
        }
        const SyncConfig* found = SyncTypeRegistry::instance().find(row.type);
        if (!found) {
            loggerDavuveZaz().error(QStringLiteral("[SyncManager] Unknown sync type ") + row.type);
            continue;
        }
        const SyncConfig config = *found; // the registry may change while we wait
        // A row being sent right after its commit is left to that send; a row it already
        // delivered is gone.
        SyncOutboxClaim claim(row.id);
        const std::optional<SyncQueueData> stored = claim.held ? m_queue->getById(row.id) : std::nullopt;
        if (!stored)
            continue;
        SyncJson body = bounded_json::parseOrDiscarded(stored->payload);
        if (body.is_discarded()) {
            // Kept for inspection; it must not hold up the rows queued after it.
            loggerDavuveZaz().error(QStringLiteral("[SyncManager] Skipping a queued row that is not JSON: ") + row.id);
            continue;
        }
        const auto key = PendingBodies::keyOf(row.type, body);
        const QString keyText = key ? key->text() : QString();
        if (heldBack.contains(keyText))
            continue;
        const QString recordId = SyncHelper::pluckId(body, config.idPath).value_or(QString());
        loggerDavuveZaz().info(QStringLiteral("[SyncManager] Syncing ") + row.type + QStringLiteral(" ") + recordId);
        loggerDavuveZaz().debug(QStringLiteral("[SyncManager] Queued body ") + SyncHelper::logText(body));
        if ((row.type == QLatin1String("sale_order") || row.type == QLatin1String("purchase_order")) && body.is_object()) {
            auto items = body.find("items");
            if (items != body.end() && items->is_array() && items->empty()) {
                m_queue->deleteSyncQueue(row.id);
                continue;
            }
        }
        // One send per record at a time; a row replaced while waiting is not sent.
        auto waiting = PendingBodies::acquire(keyText);
        co_await std::move(waiting);
        PendingRecordHold hold(keyText);
        if (!m_queue->getById(row.id))
            continue;
        auto sending = sendOne(config, body, until);
        const Outcome outcome = co_await std::move(sending);
        const SyncResult result = finish(outcome, row.id);
        if (result == SyncResult::Unreachable) {
            // Every later row would wait out the same silence: they are kept for the next sync.
            loggerDavuveZaz().warning(QStringLiteral("[SyncManager] No answer from the server; the replay stops and %1 queued rows wait for the next sync")
                                          .arg(rows.size() - next));
            break;
        }
        if (result == SyncResult::Failed && !keyText.isEmpty())
            heldBack.insert(keyText);
    }
}

SyncManager::SyncResult SyncManager::finish(const Outcome& outcome, const QString& rowId)
{
    // The marks and the removal of the row commit together; a failing mark keeps the row.
    try {
        bool replaced = false;
        m_database->transaction([&] {
            if (!m_queue->getById(rowId)) {
                // A newer body of the record replaced this one while it was on its way.
                replaced = true;
                return;
            }
            if (outcome.result == SyncResult::Failed || outcome.result == SyncResult::Unreachable)
                return;
            if (outcome.apply)
                outcome.apply();
            m_queue->deleteSyncQueue(rowId);
        });
        if (replaced)
            loggerDavuveZaz().info(QStringLiteral("[SyncManager] A queued row was replaced while being sent: ") + rowId);
        return outcome.result;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[SyncManager] Sync failed: ") + QString::fromUtf8(e.what()));
        return SyncResult::Failed;
    }
}

SyncJson SyncManager::normalizeWrappedPayload(const SyncJson& body, const QString& key)
{
    if (!body.is_object() || body.contains(key.toStdString()))
        return body;
    return SyncConflictSupport::versionedPayload(key, body);
}

QCoro::Task<SyncManager::Outcome> SyncManager::sendOne(const SyncConfig& config, SyncJson body, QDeadlineTimer until)
{
    // Log lines of the file name the record by its endpoint and id, never by its content.
    const QString what = config.endpoint + QStringLiteral(" ") + SyncHelper::pluckId(body, config.idPath).value_or(QString());
    try {
        SyncJson sent = config.wrapKey.isEmpty() ? body : normalizeWrappedPayload(body, config.wrapKey);
        if (config.buildBody)
            sent = config.buildBody(sent);
        // Files are only ever uploaded from the program's own attachment folder.
        SyncAttachments::stripForeignFiles(sent);
        const QString method = config.method.toLower();
        const QString path = config.endpointFor ? config.endpointFor(body) : config.endpoint;
        loggerDavuveZaz().debug(QStringLiteral("[SyncManager] Syncing (") + method + QStringLiteral(")") + path
                                + QStringLiteral(" with body ") + SyncHelper::logText(sent));

        HttpResponse response;
        if (method == QLatin1String("put"))
            response = co_await m_api->put(path, sent, until);
        else if (method == QLatin1String("delete"))
            response = co_await m_api->del(path, until);
        else
            response = co_await m_api->post(path, sent, until);

        const ApiResponse envelope = ApiResponse::fromBody(response.body);
        const auto id = SyncHelper::pluckId(body, config.idPath);
        const SyncJson data = envelope.data.is_object() ? envelope.data : SyncJson();

        const int status = response.statusCode;
        // Only a 2xx answer that names the record says the server took it.
        const QStringList ids = PendingBodies::idsOf(config.idPath.isEmpty() ? QStringLiteral("id") : config.idPath, body);
        if (PendingBodies::isAcceptance(status, envelope.status, data, ids)) {
            std::function<void()> apply;
            if (id && config.applySyncSuccess && data.is_object())
                apply = [config, recordId = *id, version = SyncConflictSupport::extractVersion(data)] { config.applySyncSuccess(recordId, version); };
            else if (id && config.onSynced)
                apply = [config, recordId = *id] { config.onSynced(recordId); };
            else if (id && config.applySyncSuccess)
                apply = [config, recordId = *id] { config.applySyncSuccess(recordId, std::nullopt); };
            co_return Outcome{SyncResult::Synced, apply};
        }
        if (envelope.status)
            loggerDavuveZaz().warning(QStringLiteral("[SyncManager] Answer to ") + what
                                      + QStringLiteral(" does not confirm the record (HTTP %1)").arg(status));

        if (status == 422) {
            const auto errors = envelope.allErrors();
            if (!errors.empty()) {
                showSyncErrorToast();
                QStringList messages;
                for (const auto& e : errors)
                    messages << e;
                // The errors may echo what was sent: the file gets the status and message only.
                loggerDavuveZaz().error(QStringLiteral("[SyncManager] Sync of ") + what + QStringLiteral(" refused with status code 422: ")
                                        + envelope.message.value_or(QString()));
                // The messages may quote what was sent (a name, a number): the fields they concern only.
                QStringList fields;
                if (envelope.errors && envelope.errors->is_object())
                    for (auto it = envelope.errors->begin(); it != envelope.errors->end(); ++it)
                        fields << QString::fromStdString(it.key());
                loggerDavuveZaz().debug(QStringLiteral("[SyncManager] %1 validation errors, fields: ").arg(messages.size())
                                        + fields.join(QStringLiteral(", ")));
                co_return Outcome{SyncResult::Failed, {}};
            }
        } else if (status == 409) {
            if (data.is_object() && id && SyncOutbox::isResendOfHeldRecord(data, sent, *id)) {
                // An earlier send reached the server but its answer (or the row's removal) was lost.
                const auto version = SyncConflictSupport::extractVersion(SyncJson{{"version", data["server_version"]}});
                loggerDavuveZaz().info(QStringLiteral("[SyncManager] Server already holds ") + *id);
                co_return Outcome{SyncResult::Synced, [config, recordId = *id, version] {
                                      if (config.applySyncSuccess)
                                          config.applySyncSuccess(recordId, version);
                                      else if (config.onSynced)
                                          config.onSynced(recordId);
                                  }};
            }
            if (data.is_object() && id && config.setConflictState && !config.conflictType.isEmpty()) {
                loggerDavuveZaz().warning(QStringLiteral("[SyncManager] Conflict detected for ") + config.endpoint
                                          + QStringLiteral(" and stored locally"));
                auto conflicts = m_conflicts;
                co_return Outcome{SyncResult::Conflict, [conflicts, config, data, recordId = *id] {
                                      auto mark = config.setConflictState;
                                      SyncConflictSupport::storeConflict(*conflicts, data, recordId, config.conflictType,
                                                                         [mark, recordId](bool on) { mark(recordId, on); });
                                  }};
            }
        } else if (status != 200) {
            showSyncErrorToast();
        }
        loggerDavuveZaz().error(QStringLiteral("[SyncManager] Sync of ") + what + QStringLiteral(" failed with status code ")
                                + QString::number(status) + QStringLiteral(": ") + envelope.message.value_or(response.transportError));
        loggerDavuveZaz().debug(QStringLiteral("[SyncManager] Answer ") + SyncHelper::responseLogText(response.body));
        co_return Outcome{response.hasAnswer() ? SyncResult::Failed : SyncResult::Unreachable, {}};
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[SyncManager] Sync of ") + what + QStringLiteral(" failed: ") + QString::fromUtf8(e.what()));
        co_return Outcome{SyncResult::Failed, {}};
    }
}

void SyncManager::showSyncErrorToast()
{
    if (*m_toastShown || !UiHost::instance().hasCurrentScreen())
        return;
    *m_toastShown = true;
    UiHost::instance().showError(kToastText);
    // The host has no close notification; the flag falls back when the toast has gone.
    std::weak_ptr<bool> flag = m_toastShown;
    QTimer::singleShot(kToastMs, [flag] {
        if (auto f = flag.lock())
            *f = false;
    });
}
