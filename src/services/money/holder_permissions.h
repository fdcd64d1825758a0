#pragma once

#include "services/staff_permission_service.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace holder_permissions {

// Where the checks below find the permission service: it gives the service, or null in a program
// without one (a headless tool). Composition installs it once, where it registers the service
// (registerAuthServices); that is the one place it is filled. It is asked at each check, so a
// service registered after the installation is the one used. Nothing installed: no service.
using ServiceSource = std::function<std::shared_ptr<StaffPermissionService>()>;
void install(ServiceSource source);

// The installed source's service, null when there is none.
std::shared_ptr<StaffPermissionService> service();

// True when the signed-in user may use `key`: the owner always, staff by their role. A program
// without the permission service (a headless tool) allows everything.
QCoro::Task<bool> allows(ModuleKey key);
// The same through `service` (a holder handed it; null allows everything).
QCoro::Task<bool> allows(std::shared_ptr<StaffPermissionService> service, ModuleKey key);

// The failure text of a refused action.
QString refusedText();

} // namespace holder_permissions
