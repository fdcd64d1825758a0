/*
 * Wires queue replay, conflict handling and activity logging together through the registry.
 * Registration builds none of the services: stores and services are created at their first
 * request, cubits anew at each one, and both look up what they depend on at that moment. The sync
 * store and the activity logger receive small functions that fetch their parts when called. Last,
 * the start-up hooks are set to two coroutines, one run detached and one handed back to the
 * caller.
 */
#include "composition/sync_services.h"

#include "api/api_client.h"
#include "composition/app_startup.h"
#include "cubit/activity_log/activity_log_cubit.h"
#include "cubit/conflict/conflict_cubit.h"
#include "cubit/master_data_sync/master_data_sync_cubit.h"
#include "cubit/settings/sync_backlog_watch.h"
#include "db/app_database.h"
#include "db/conflicts_repository.h"
#include "repositories/local_activity_log_repository.h"
#include "db/sync_queue_repository.h"
#include "composition/service_locator.h"
#include "services/activity_log_sync_service.h"
#include "services/activity_logger.h"
#include "platform/device_info_service.h"
#include "repositories/activity_log_user_names.h"
#include "services/conflict_service.h"
#include "session/session_manager.h"
#include "sync/sync_helper.h"
#include "sync/sync_manager.h"
#include "sync/sync_store.h"
#include "platform/logger/logger.h"

#include <exception>

namespace {

// Runs one replay without anyone waiting for it; its failure is logged, never lost silently.
QCoro::Task<void> replayUnawaited()
{
    // The caller drops the task, so nobody could receive an exception from it; it has to be caught
    // inside the coroutine.
    try {
        // Kept in a local so that the coroutine shares ownership of the manager while it is
        // suspended in the replay.
        auto manager = getIt().get<SyncManager>();
        co_await manager->startListening();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[SyncManager] Replay failed"), QString::fromUtf8(e.what()));
    }
}

QCoro::Task<int> uploadLogs()
{
    // The local pointer lives in the coroutine's frame and keeps the service alive until the
    // upload has ended, even if the registry lets go of it meanwhile.
    const std::shared_ptr<ActivityLogSyncService> logs = getIt().get<ActivityLogSyncService>();
    auto uploading = logs->syncPendingLogs();
    co_return co_await std::move(uploading);
}

} // namespace

void registerSyncServices(ServiceLocator& locator)
{
    // The queue is handed the database object by reference, not a shared pointer, so it takes no
    // share in its ownership: the database has to outlive it. The conflicts and activity log
    // repositories below are built the same way.
    locator.registerLazySingleton<SyncQueueRepository>(
        [] { return std::make_shared<SyncQueueRepository>(*getIt().get<AppDatabase>(), &SyncHelper::carriedId); });
    locator.registerLazySingleton<ConflictsRepository>(
        [] { return std::make_shared<ConflictsRepository>(*getIt().get<AppDatabase>()); });
    locator.registerLazySingleton<LocalActivityLogRepository>(
        [] { return std::make_shared<LocalActivityLogRepository>(*getIt().get<AppDatabase>()); });
    locator.registerLazySingleton<SyncManager>([] {
        // The first request for the manager also creates the queue and conflicts repositories if
        // nobody has asked for them yet; later users get those same instances.
        return std::make_shared<SyncManager>(getIt().get<AppDatabase>(), getIt().get<ApiClient>(), getIt().get<SyncQueueRepository>(),
                                             getIt().get<ConflictsRepository>());
    });
    locator.registerLazySingleton<ActivityLogSyncService>([] {
        return std::make_shared<ActivityLogSyncService>(getIt().get<ApiClient>(), getIt().get<LocalActivityLogRepository>());
    });
    locator.registerLazySingleton<ConflictService>(
        [] {
            return std::make_shared<ConflictService>(getIt().get<ApiClient>(), getIt().get<ConflictsRepository>(), getIt().get<AppDatabase>(),
                                                     getIt().get<SyncQueueRepository>());
        });

    // The outbox and the queue helpers ask for these when they use them.
    SyncStoreParts parts;
    // Functions are passed instead of objects, so installing the parts does not create the
    // database during registration.
    parts.database = [] { return getIt().get<AppDatabase>(); };
    parts.queue = [] { return getIt().get<SyncQueueRepository>(); };
    parts.conflicts = [] { return getIt().get<ConflictsRepository>(); };
    parts.api = [] { return getIt().get<ApiClient>(); };
    sync_store::install(std::move(parts));

    // The activity logger asks for these when it writes a row.
    ActivityLogParts logParts;
    logParts.database = [] { return getIt().get<AppDatabase>(); };
    logParts.logs = [] { return getIt().get<LocalActivityLogRepository>(); };
    // DeviceInfoService is not registered in this function; it is looked up only when the logger
    // calls for it.
    logParts.device = [] { return getIt().get<DeviceInfoService>(); };
    ActivityLogger::install(std::move(logParts));

    locator.registerFactory<MasterDataSyncCubit>([] { return std::make_unique<MasterDataSyncCubit>(getIt().get<ApiClient>()); });
    locator.registerFactory<ConflictCubit>([] { return std::make_unique<ConflictCubit>(getIt().get<ConflictService>()); });
    locator.registerFactory<ConflictResolutionCubit>(
        [] { return std::make_unique<ConflictResolutionCubit>(getIt().get<ConflictService>()); });
    // A repository absent from the registry is passed as null instead of being requested, so the
    // watch can be built with either one missing.
    locator.registerFactory<SyncBacklogWatch>([] {
        auto& it = getIt();
        return std::make_unique<SyncBacklogWatch>(it.isRegistered<ConflictsRepository>() ? it.get<ConflictsRepository>() : nullptr,
                                                  it.isRegistered<LocalActivityLogRepository>() ? it.get<LocalActivityLogRepository>()
                                                                                                : nullptr);
    });
    locator.registerFactory<ActivityLogCubit>([] {
        // The name lookup below captures this shared pointer by value, which keeps the database
        // object alive for as long as the cubit holds the function. The company is read at each
        // call of that function, not here, so a change of company is followed; with no company the
        // id passed is an empty string.
        auto database = getIt().get<AppDatabase>();
        return std::make_unique<ActivityLogCubit>(ActivityLogCubit::Parts{
            getIt().get<LocalActivityLogRepository>(), getIt().get<ActivityLogSyncService>(), getIt().get<ApiClient>(), database,
            [database] { return activityLogUserNames(*database, SessionManager::getCompanyId().value_or(QString())); }});
    });

    AppStartup::SyncHooks hooks;
    // The returned task is discarded on purpose: start-up does not wait for the replay, which
    // reports its own failure.
    hooks.startSyncQueue = [] { replayUnawaited(); };
    // Here the task is returned, so the caller can await the upload and its count, and an
    // exception from it reaches whoever awaits.
    hooks.syncPendingLogs = [] { return uploadLogs(); };
    AppStartup::setSyncHooks(std::move(hooks));
}
