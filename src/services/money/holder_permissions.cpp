#include "services/money/holder_permissions.h"

namespace holder_permissions {

namespace {

ServiceSource& installedSource()
{
    static ServiceSource source;
    return source;
}

} // namespace

void install(ServiceSource source)
{
    installedSource() = std::move(source);
}

std::shared_ptr<StaffPermissionService> service()
{
    const ServiceSource& source = installedSource();
    return source ? source() : nullptr;
}

QCoro::Task<bool> allows(ModuleKey key)
{
    auto check = allows(service(), key);
    const bool allowed = co_await std::move(check);
    co_return allowed;
}

QCoro::Task<bool> allows(std::shared_ptr<StaffPermissionService> service, ModuleKey key)
{
    if (!service)
        co_return true;
    auto loading = service->initialize();
    co_await std::move(loading);
    co_return service->isOwner() || service->hasModulePermissionByKey(moduleKeyValue(key));
}

QString refusedText()
{
    return QStringLiteral("You do not have permission for this action");
}

} // namespace holder_permissions
