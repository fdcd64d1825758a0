/*
 * Registers the sync queue, the conflicts store and the manager built on both as lazy singletons,
 * then gives app startup a hook that starts a replay. Registering builds nothing: each factory
 * runs on the first get of its type, so the database and API client need to be registered by then,
 * not before this call.
 */
#include "services/sync/sync_services.h"

#include "api/api_client.h"
#include "app_startup/app_startup.h"
#include "db/app_database.h"
#include "db/repositories/conflicts_repository.h"
#include "db/repositories/sync_queue_repository.h"
#include "service_locator.h"
#include "services/sync/sync_manager.h"
#include "utils/logger/logger.h"

#include <exception>

namespace {

// Runs one replay without anyone waiting for it; its failure is logged, never lost silently.
QCoro::Task<void> replayUnawaited()
{
    try {
        // Resolved inside the try, so a failure while building the manager is logged too.
        auto manager = getIt().get<SyncManager>();
        co_await manager->startListening();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[SyncManager] Replay failed"), QString::fromUtf8(e.what()));
    }
}

} // namespace

void registerSyncServices(ServiceLocator& locator)
{
    locator.registerLazySingleton<SyncQueueRepository>(
        [] { return std::make_shared<SyncQueueRepository>(*getIt().get<AppDatabase>()); });
    locator.registerLazySingleton<ConflictsRepository>(
        [] { return std::make_shared<ConflictsRepository>(*getIt().get<AppDatabase>()); });
    locator.registerLazySingleton<SyncManager>([] {
        return std::make_shared<SyncManager>(getIt().get<ApiClient>(), getIt().get<SyncQueueRepository>(),
                                             getIt().get<ConflictsRepository>());
    });

    AppStartup::SyncHooks hooks;
    // The returned task is dropped: a QCoro task starts at once and runs on detached.
    hooks.startSyncQueue = [] { replayUnawaited(); };
    AppStartup::setSyncHooks(std::move(hooks));
}
