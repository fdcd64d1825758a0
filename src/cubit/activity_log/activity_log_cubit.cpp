/*
 * Shows the activity log as one list built from the device's rows and the server's, and sends the
 * unsent rows on request. loadLogs reads the local rows, awaits fetchRemoteLogs and joins both in
 * mergeLogs. syncPending sends first and then runs loadLogs, so the list reflects the result.
 * Failures end as states with a message rather than as exceptions.
 */
#include "cubit/activity_log/activity_log_cubit.h"

#include "api/api_client.h"
#include "api/api_response.h"
#include "db/app_database.h"
#include "repositories/local_activity_log_repository.h"
#include "repositories/activity_log_user_names.h"
#include "services/activity_log_sync_service.h"
#include "session/session_manager.h"

#include <QHash>

#include <algorithm>
#include <exception>
#include <stdexcept>

// The two arguments treat an empty optional differently: an omitted message clears the old one,
// while an omitted syncing flag keeps its value.
ActivityLogLoaded ActivityLogLoaded::copyWith(std::optional<QString> newMessage, std::optional<bool> syncing) const
{
    ActivityLogLoaded copy = *this;
    copy.isSyncing = syncing.value_or(isSyncing);
    copy.message = std::move(newMessage);
    return copy;
}

ActivityLogCubit::ActivityLogCubit(Parts parts)
    : Cubit<ActivityLogState>(ActivityLogInitial{})
    , m_logs(std::move(parts.logs))
    , m_sync(std::move(parts.sync))
    , m_api(std::move(parts.api))
    , m_database(std::move(parts.database))
    , m_userNames(std::move(parts.userNames))
{
}

// A database error counts as "does not exist", so a caller cannot tell the two apart.
bool ActivityLogCubit::partyExists(const QString& partyId) const
{
    try {
        return activityLogPartyExists(*m_database, partyId);
    } catch (const std::exception&) {
        return false;
    }
}

QCoro::Task<std::vector<ActivityLogEntry>> ActivityLogCubit::fetchRemoteLogs()
{
    const QString path = QStringLiteral("/activity-logs");
    const FormFields query{{QStringLiteral("company_id"), SessionManager::getCompanyId().value_or(QString())}};
    const HttpResponse response = co_await m_api->get(path, query);
    // Without any answer this throws, and loadLogs then shows a failure instead of the local rows.
    // An answer with a false status or no array gives an empty list, so the local rows are still
    // shown.
    if (!response.hasAnswer())
        throw std::runtime_error(response.transportError.toStdString());
    const ApiResponse envelope = ApiResponse::fromBody(response.body);
    std::vector<ActivityLogEntry> out;
    if (envelope.status && envelope.data.is_array()) {
        for (const auto& e : envelope.data)
            if (e.is_object())
                out.push_back(ActivityLogEntry::fromApi(e));
    }
    co_return out;
}

std::vector<ActivityLogEntry> ActivityLogCubit::mergeLogs(const std::vector<LocalActivityLog>& local,
                                                          const std::vector<ActivityLogEntry>& remote,
                                                          const QList<QPair<QString, QString>>& userNames)
{
    QHash<QString, QString> names;
    for (const auto& [id, name] : userNames)
        names.insert(id, name);
    std::vector<ActivityLogEntry> merged;
    // Maps an id to its position in merged. Positions hold because entries are only replaced or
    // appended until the sort, after which the map is no longer used.
    QHash<QString, size_t> index;
    auto put = [&](ActivityLogEntry e) {
        auto it = index.find(e.id);
        if (it != index.end()) {
            merged[*it] = std::move(e);
        } else {
            index.insert(e.id, merged.size());
            merged.push_back(std::move(e));
        }
    };
    for (const auto& e : remote)
        put(e);
    // Local rows go in last so that they win over a remote entry with the same id. Remote A and B
    // with local B and C give A, the local B, and C.
    for (const auto& row : local) {
        std::optional<QString> name;
        if (row.userId && names.contains(*row.userId))
            name = names.value(*row.userId);
        put(ActivityLogEntry::fromLocal(row, name));
    }
    // Newest first. The stable sort leaves entries of equal time in the order they were put in.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const ActivityLogEntry& a, const ActivityLogEntry& b) { return a.performedAt > b.performedAt; });
    return merged;
}

QCoro::Task<void> ActivityLogCubit::loadLogs()
{
    // Holds the cubit alive across the await, in case its last owner lets go while the request
    // runs.
    auto keep = weak_from_this().lock();
    emitState(ActivityLogLoading{});
    try {
        const auto local = m_logs->getAll();
        const auto remote = co_await fetchRemoteLogs();
        const auto names = m_userNames ? m_userNames() : QList<QPair<QString, QString>>{};
        ActivityLogLoaded loaded;
        loaded.logs = mergeLogs(local, remote, names);
        // Counts from the same local snapshot as the list; rows written during the request appear
        // in neither until the next load.
        loaded.pendingCount = static_cast<int>(std::count_if(local.begin(), local.end(), [](const auto& r) { return !r.isSynced; }));
        emitState(std::move(loaded));
    } catch (const std::exception& e) {
        emitState(ActivityLogFailure{QString::fromUtf8(e.what())});
    }
}

QList<QPair<QString, QString>> ActivityLogCubit::staffNames() const
{
    return m_userNames ? m_userNames() : QList<QPair<QString, QString>>{};
}

QCoro::Task<void> ActivityLogCubit::syncPending()
{
    auto keep = weak_from_this().lock();
    // A copy, not a reference: emitState replaces the current state, and the pointers taken into
    // start must survive that and the await.
    const ActivityLogState start = state();
    if (const auto* loaded = std::get_if<ActivityLogLoaded>(&start))
        emitState(loaded->copyWith(std::nullopt, true));
    int sent = 0;
    try {
        sent = co_await m_sync->syncPendingLogs();
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        // Puts the earlier list back with the error text and the syncing flag off, so a failed
        // sync does not cost the user the logs on screen.
        if (const auto* loaded = std::get_if<ActivityLogLoaded>(&start))
            emitState(loaded->copyWith(text, false));
        else
            emitState(ActivityLogFailure{text});
        co_return;
    }
    co_await loadLogs();
    // loadLogs reports its own failure as a state, so the count is added only when the reload
    // succeeded; otherwise its failure stays visible.
    if (const auto* loaded = std::get_if<ActivityLogLoaded>(&state()))
        emitState(loaded->copyWith(QString::number(sent) + QStringLiteral(" activity logs synced")));
}
