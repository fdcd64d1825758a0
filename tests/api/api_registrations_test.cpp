/*
 * Checks that registerApiServices() gives shared instances of the sign-in services and that
 * registering twice throws. The locator is shared by the whole process, so it is emptied before
 * and after the test.
 */
#include "api/api_client.h"
#include "composition/api_registrations.h"
#include "api/auth_repository.h"
#include "composition/service_locator.h"
#include "platform/device_info_service.h"

#include <gtest/gtest.h>

TEST(ApiRegistrationsTest, TheSignInServicesAreSharedSingletons)
{
    ServiceLocator::instance().resetForTests();
    registerApiServices(getIt());
    const auto auth = getIt().get<AuthRepository>();
    EXPECT_EQ(getIt().get<AuthRepository>(), auth);
    EXPECT_EQ(getIt().get<ApiClient>(), getIt().get<ApiClient>());
    EXPECT_EQ(getIt().get<DeviceInfoService>(), getIt().get<DeviceInfoService>());
    EXPECT_THROW(registerApiServices(getIt()), ServiceLocatorError);
    ServiceLocator::instance().resetForTests();
}
