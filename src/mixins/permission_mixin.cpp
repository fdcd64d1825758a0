#include "mixins/permission_mixin.h"

#include "services/money/holder_permissions.h"

std::shared_ptr<StaffPermissionService> PermissionMixin::permissionService() const
{
    if (std::shared_ptr<StaffPermissionService> service = holder_permissions::service())
        return service;
    static auto unloaded = std::make_shared<StaffPermissionService>(nullptr, nullptr, nullptr, nullptr, nullptr);
    return unloaded;
}

bool PermissionMixin::hasPermissionFor(const AppModule& module) const
{
    return permissionService()->hasModulePermissionByKey(module.key);
}

bool PermissionMixin::hasRightFor(const QString& key)
{
    struct Check : PermissionMixin {};
    AppModule m;
    m.key = key;
    m.name = key;
    return Check().hasPermissionFor(m);
}

bool PermissionMixin::hasPermissionForAny(const std::vector<AppModule>& modules) const
{
    if (modules.empty())
        return false;
    return permissionService()->canAccessAny(modules);
}
