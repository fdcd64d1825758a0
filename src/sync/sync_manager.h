#pragma once

#include "sync/sync_registry.h"

#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ApiClient;
class AppDatabase;
class ConflictsRepository;
class SyncQueueRepository;
struct SyncConfig;

// Replays the sync queue: every queued body is sent again through the type's entry of the
// SyncTypeRegistry, in queue order; rows that end accepted or as a stored conflict are deleted,
// every other row stays for the next replay. One replay at a time: a replay asked for while one
// runs joins it (waits for its end) instead of walking the queue a second time, so no row is
// sent twice. A row that gets no answer at all (time-out, refused connection) ends the replay:
// the rows after it wait for the next one, and no replay runs longer than its deadline, so a
// server that stops answering holds up a sync for one request's wait, not one per row.
class SyncManager {
public:
    // Failed: answered but not accepted. Unreachable: no answer came; the row stays either way.
    enum class SyncResult { Synced, Conflict, Failed, Unreachable };

    // The longest one replay takes; a row still on its way then is cut off and kept.
    static constexpr std::chrono::milliseconds kReplayDeadline{120000};

    SyncManager(std::shared_ptr<AppDatabase> database, std::shared_ptr<ApiClient> api, std::shared_ptr<SyncQueueRepository> queue,
                std::shared_ptr<ConflictsRepository> conflicts);
    ~SyncManager();

    // Online: one replay (processPendingSyncs); offline: nothing.
    QCoro::Task<void> startListening();
    // One replay of the whole queue, or the end of the replay already running. A queue that
    // cannot be read fails the replay; a row that cannot be decoded is logged and kept.
    QCoro::Task<void> processPendingSyncs();
    bool isRunning() const;
    void setReplayDeadline(std::chrono::milliseconds deadline) { m_replayDeadline = deadline; }

    // A wrapped body: as it is when it is no object or already has `key`, else
    // SyncConflictSupport::versionedPayload(key, body).
    static SyncJson normalizeWrappedPayload(const SyncJson& body, const QString& key);

private:
    // What one send ended in, and the local marks it asks for (run with the row's removal).
    struct Outcome {
        SyncResult result = SyncResult::Failed;
        std::function<void()> apply;
    };
    QCoro::Task<Outcome> sendOne(const SyncConfig& config, SyncJson body, QDeadlineTimer until);
    // Runs the outcome's marks and removes `rowId` in one transaction; nothing changes when the
    // row was replaced by a newer body meanwhile. A failing mark gives Failed and keeps the row.
    SyncResult finish(const Outcome& outcome, const QString& rowId);
    void showSyncErrorToast();

    struct Flight;
    std::shared_ptr<AppDatabase> m_database;
    std::shared_ptr<ApiClient> m_api;
    std::shared_ptr<SyncQueueRepository> m_queue;
    std::shared_ptr<ConflictsRepository> m_conflicts;
    std::shared_ptr<Flight> m_flight;
    std::chrono::milliseconds m_replayDeadline = kReplayDeadline;
    // True while a sync error toast is on screen; shared with its reset timer.
    std::shared_ptr<bool> m_toastShown = std::make_shared<bool>(false);
};
