#include "services/money/holder_permissions.h"

#include "service_locator.h"

namespace holder_permissions {

QCoro::Task<bool> allows(ModuleKey key)
{
    if (!getIt().isRegistered<StaffPermissionService>())
        co_return true;
    auto service = getIt().get<StaffPermissionService>();
    co_await service->initialize();
    co_return service->isOwner() || service->hasModulePermissionByKey(moduleKeyValue(key));
}

QString refusedText()
{
    return QStringLiteral("You do not have permission for this action");
}

} // namespace holder_permissions
