#include "composition/api_registrations.h"

#include "api/api_client.h"
#include "api/auth_repository.h"
#include "composition/service_locator.h"
#include "platform/device_info_service.h"

void registerApiServices(ServiceLocator& locator)
{
    locator.registerLazySingleton<ApiClient>([] { return std::make_shared<ApiClient>(); });
    locator.registerLazySingleton<DeviceInfoService>([] { return std::make_shared<DeviceInfoService>(); });
    locator.registerLazySingleton<AuthRepository>([&locator] {
        return std::make_shared<AuthRepository>(locator.get<ApiClient>(), locator.get<DeviceInfoService>());
    });
}
