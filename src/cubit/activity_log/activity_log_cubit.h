#pragma once

#include "cubit/cubit.h"
#include "services/activity_log_entry.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class ApiClient;
class AppDatabase;
class ActivityLogSyncService;
class LocalActivityLogRepository;

struct ActivityLogInitial {
    bool operator==(const ActivityLogInitial&) const = default;
};
struct ActivityLogLoading {
    bool operator==(const ActivityLogLoading&) const = default;
};
struct ActivityLogLoaded {
    std::vector<ActivityLogEntry> logs; // newest first
    int pendingCount = 0;               // unsent local rows of every company
    bool isSyncing = false;
    std::optional<QString> message;
    bool operator==(const ActivityLogLoaded&) const = default;
    // Keeps logs and pendingCount; takes isSyncing when given; the message is the given one.
    ActivityLogLoaded copyWith(std::optional<QString> newMessage = std::nullopt, std::optional<bool> syncing = std::nullopt) const;
};
struct ActivityLogFailure {
    QString message;
    bool operator==(const ActivityLogFailure&) const = default;
};
using ActivityLogState = std::variant<ActivityLogInitial, ActivityLogLoading, ActivityLogLoaded, ActivityLogFailure>;

// The activity-log viewer's state: this device's rows merged with the server's entries of the
// current company (the local entry wins for one id), and the manual upload. Never throws.
class ActivityLogCubit : public Cubit<ActivityLogState>, public std::enable_shared_from_this<ActivityLogCubit> {
public:
    using UserNames = std::function<QList<QPair<QString, QString>>()>;

    // The rows, their upload, the server's entries, the database the "View" check reads, and the
    // names of the company's users.
    struct Parts {
        std::shared_ptr<LocalActivityLogRepository> logs;
        std::shared_ptr<ActivityLogSyncService> sync;
        std::shared_ptr<ApiClient> api;
        std::shared_ptr<AppDatabase> database;
        UserNames userNames;
    };

    explicit ActivityLogCubit(Parts parts);

    QCoro::Task<void> loadLogs();
    // Whether the party an entry names is still stored (the "View" action's check). Never throws.
    bool partyExists(const QString& partyId) const;
    QCoro::Task<void> syncPending();
    // The company's staff as (user id, name) pairs, for the screen's pick list; read on the calling
    // thread; a database failure propagates.
    QList<QPair<QString, QString>> staffNames() const;

    static std::vector<ActivityLogEntry> mergeLogs(const std::vector<LocalActivityLog>& local,
                                                   const std::vector<ActivityLogEntry>& remote,
                                                   const QList<QPair<QString, QString>>& userNames);

private:
    QCoro::Task<std::vector<ActivityLogEntry>> fetchRemoteLogs();

    const std::shared_ptr<LocalActivityLogRepository> m_logs;
    const std::shared_ptr<ActivityLogSyncService> m_sync;
    const std::shared_ptr<ApiClient> m_api;
    const std::shared_ptr<AppDatabase> m_database;
    const UserNames m_userNames;
};
