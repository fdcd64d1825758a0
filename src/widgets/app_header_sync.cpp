#include "widgets/app_header_sync.h"

#include "cubit/master_data_sync/master_data_sync_cubit.h"
#include "platform/connectivity.h"
#include "composition/service_locator.h"
#include "services/activity_log_sync_service.h"
#include "session/session_manager.h"
#include "sync/sync_manager.h"
#include "platform/logger/logger.h"

#include <QStringList>

#include <exception>

namespace {

// Runs one pull on a new state holder and gives its failure text, if it failed.
template <typename Pull>
QCoro::Task<std::optional<QString>> runPull(Pull pull)
{
    std::shared_ptr<MasterDataSyncCubit> cubit(getIt().create<MasterDataSyncCubit>().release());
    co_await pull(*cubit);
    std::optional<QString> failure;
    if (const auto* f = std::get_if<MasterDataSyncFailure>(&cubit->state()))
        failure = f->message;
    else if (!std::holds_alternative<MasterDataSyncSuccess>(cubit->state()))
        failure = QStringLiteral("the pull did not finish");
    cubit->close();
    co_return failure;
}

std::optional<QString> storedLastSync()
{
    try {
        return SessionManager::getMasterLastSync();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Sync] Reading the last-sync time failed: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

} // namespace

QCoro::Task<AppHeaderSync::Outcome> AppHeaderSync::run()
{
    Outcome out;
    try {
        if (!NetworkHelper::isOnline()) {
            out.kind = Outcome::Kind::offline;
            out.lastSync = storedLastSync();
            co_return out;
        }
        QStringList pullFailures;
        const auto queuePull = [](MasterDataSyncCubit& c) { return c.syncMasterDataForSyncQueue(); };
        auto pullingQueue = runPull(queuePull);
        if (auto f = co_await std::move(pullingQueue))
            pullFailures << *f;
        const std::shared_ptr<SyncManager> manager = getIt().get<SyncManager>();
        auto pushing = manager->processPendingSyncs();
        co_await std::move(pushing);
        const auto masterPull = [](MasterDataSyncCubit& c) { return c.syncMasterData(); };
        auto pullingMaster = runPull(masterPull);
        if (auto f = co_await std::move(pullingMaster))
            pullFailures << *f;
        const std::shared_ptr<ActivityLogSyncService> logs = getIt().get<ActivityLogSyncService>();
        auto uploading = logs->syncPendingLogs();
        co_await std::move(uploading);
        out.lastSync = storedLastSync();
        if (!pullFailures.isEmpty()) {
            out.kind = Outcome::Kind::pullFailed;
            out.error = pullFailures.join(QStringLiteral("; "));
            loggerDavuveZaz().error(QStringLiteral("[Sync] Sync finished with failed pulls: ") + out.error);
        } else {
            out.kind = Outcome::Kind::succeeded;
        }
    } catch (const std::exception& e) {
        out.kind = Outcome::Kind::failed;
        out.error = QString::fromUtf8(e.what());
        out.lastSync = storedLastSync();
        loggerDavuveZaz().error(QStringLiteral("[Sync] Sync failed: ") + out.error);
    }
    co_return out;
}
