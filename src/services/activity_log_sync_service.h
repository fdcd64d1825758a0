#pragma once

#include <QCoro/QCoroTask>

#include <memory>

class ApiClient;
class LocalActivityLogRepository;

// Uploads the activity-log rows not sent yet, all in one request. One upload at a time: an upload
// asked for while one runs waits for it and then sends what is still unsent.
class ActivityLogSyncService {
public:
    ActivityLogSyncService(std::shared_ptr<ApiClient> api, std::shared_ptr<LocalActivityLogRepository> logs);

    // Posts the unsynced rows to "/activity-logs/sync" and marks those the server confirmed (all
    // sent rows when it lists none); returns how many were confirmed, 0 without a request when
    // nothing is pending. Throws std::runtime_error with the server's message (or "Failed to sync
    // activity logs") when refused; transport and decoding failures reach the caller. Nothing is
    // marked on failure.
    QCoro::Task<int> syncPendingLogs();

private:
    QCoro::Task<int> upload();

    std::shared_ptr<ApiClient> m_api;
    std::shared_ptr<LocalActivityLogRepository> m_logs;
    bool m_running = false;
};
