#pragma once

#include "services/staff_permission_service.h"

#include <memory>
#include <vector>

// The permission checks a screen mixes in. The answers come from the program's
// StaffPermissionService (the one holder_permissions is given); the mixin never loads permissions
// itself (the menu and the dashboard do), so before a load every check answers false.
class PermissionMixin {
public:
    virtual ~PermissionMixin() = default;

    // The program's service; a new, unloaded one when there is none (checks then fail).
    std::shared_ptr<StaffPermissionService> permissionService() const;
    // By the module's key alone (name and id are not consulted).
    bool hasPermissionFor(const AppModule& module) const;
    // The same check by a module key, for code without a mixin of its own.
    static bool hasRightFor(const QString& key);
    // False for an empty list, else canAccessAny (key, id, then name).
    bool hasPermissionForAny(const std::vector<AppModule>& modules) const;
};

// The same checks for screens without state of their own; the access-denied page itself is
// AccessDeniedPage (screens/access_denied).
class StatelessPermissionMixin : public PermissionMixin {
};
