#include "composition/frame_registrations.h"
#include "composition/registry_reads.h"

#include "api/api_client.h"
#include "cubit/company_switch/company_switch_cubit.h"
#include "cubit/update/app_update_cubit.h"
#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "repositories/company_repository.h"
#include "repositories/party_repository.h"
#include "repositories/pos_terminal_session_repository.h"
#include "composition/service_locator.h"
#include "services/update/app_update_repository.h"

void registerFrameServices(ServiceLocator& locator)
{
    locator.registerLazySingleton<WorkspaceTabsCubit>([] {
        return std::make_shared<WorkspaceTabsCubit>([]() -> std::shared_ptr<TerminalSessionService> {
            return registeredOrNull<TerminalSessionService>();
        });
    });
    locator.registerFactory<CompanySwitchCubit>([] {
        auto& it = getIt();
        return std::make_unique<CompanySwitchCubit>(it.get<CompanyRepository>(),
                                                    it.isRegistered<PartyRepository>() ? it.get<PartyRepository>() : nullptr);
    });
    locator.registerLazySingleton<AppUpdateRepository>([] { return std::make_shared<AppUpdateRepository>(getIt().get<ApiClient>()); });
    locator.registerFactory<AppUpdateCubit>([] { return std::make_unique<AppUpdateCubit>(getIt().get<AppUpdateRepository>()); });
}
