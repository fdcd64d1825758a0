#include "app/app_start_hooks.h"

#include "app/master_data_pull_adapter.h"
#include "composition/start_hooks.h"
#include "app/my_app.h"
#include "cubit/update/app_update_cubit.h"
#include "platform/connectivity.h"
#include "composition/service_locator.h"
#include "widgets/app_header.h"

void installAppStartHooks()
{
    StartHooks& hooks = StartHooks::instance();
    hooks.isOnline = []() -> QCoro::Task<bool> { co_return NetworkHelper::isOnline(); };
    hooks.createMasterDataPull = [] { return MasterDataPullAdapter::create(); };
    // The header above every page after sign-in, with an update state holder of its own.
    MyApp::setHeaderFactory([]() -> QWidget* {
        std::shared_ptr<AppUpdateCubit> cubit(getIt().create<AppUpdateCubit>().release());
        return new AppHeader(cubit);
    });
}
