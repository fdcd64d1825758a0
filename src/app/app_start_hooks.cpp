#include "app/app_start_hooks.h"

#include "app/master_data_pull_adapter.h"
#include "app/start_hooks.h"
#include "platform/connectivity.h"

void installAppStartHooks()
{
    StartHooks& hooks = StartHooks::instance();
    hooks.isOnline = []() -> QCoro::Task<bool> { co_return NetworkHelper::isOnline(); };
    hooks.createMasterDataPull = [] { return MasterDataPullAdapter::create(); };
}
