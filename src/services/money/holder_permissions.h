#pragma once

#include "services/staff_permission_service.h"

#include <QCoro/QCoroTask>

namespace holder_permissions {

// True when the signed-in user may use `key`: the owner always, staff by their role. A program
// without the permission service (a headless tool) allows everything.
QCoro::Task<bool> allows(ModuleKey key);

// The failure text of a refused action.
QString refusedText();

} // namespace holder_permissions
