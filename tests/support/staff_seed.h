#pragma once

// The signed-in user as the tests store it: the owner, or a staff member whose role grants only
// the module keys a test names. The ids and names are the fixture's to choose, since some tests
// sign in again under a new role.

#include "app_startup/startup_wait.h"
#include "db/app_database.h"
#include "db/repositories/module_group_repository.h"
#include "db/repositories/module_repository.h"
#include "db/repositories/role_permission_repository.h"
#include "db/repositories/role_repository.h"
#include "db/repositories/staff_repository.h"
#include "db/repositories/user_repository.h"
#include "service_locator.h"
#include "services/staff_permission_service.h"

#include <QDateTime>
#include <QStringList>

namespace test_support {

struct StaffGrant {
    QString company;
    QString user;
    QDateTime at = QDateTime::currentDateTimeUtc();
    QString group = QStringLiteral("g1");
    QString groupName = QStringLiteral("All");
    QString role = QStringLiteral("counter");
    QString roleName = QStringLiteral("Counter");
    QString staff = QStringLiteral("s1");
    // The ids of each key's module and grant, "%1" filled with the key's number from firstKey on.
    QString moduleId = QStringLiteral("m%1");
    QString permissionId = QStringLiteral("p%1");
    int firstKey = 1;
    QString name = QStringLiteral("Ravi");
    QString phone = QStringLiteral("9123456780");
    // A staff row for the user (one at a time: the earlier rows go first when asked).
    bool staffRow = true;
    bool replacesStaff = false;
};

// The user's row: `type` "admin" for the owner, "staff" for a staff member.
inline void storeUser(const QString& company, const QString& user, const QString& type, const QString& name = QStringLiteral("Ravi"),
                      const QString& phone = QStringLiteral("9123456780"))
{
    UserModel u;
    u.id = user;
    u.userType = type;
    u.name = name;
    u.phone = phone;
    u.companyId = company;
    getIt().get<UserRepository>()->upsertUser(u);
}

// The group, the role granting only `keys` (each key a module of its own) and the staff row.
inline void grantOnly(const StaffGrant& g, const QStringList& keys)
{
    getIt().get<ModuleGroupRepository>()->insertModuleGroup({g.group, g.groupName, true, true, g.at, g.at, std::nullopt});
    RoleModel r;
    r.roleId = g.role;
    r.name = g.roleName;
    r.companyId = g.company;
    r.isActive = true;
    r.createdAt = g.at;
    r.updatedAt = g.at;
    getIt().get<RoleRepository>()->insertRoleAndReturn(r);
    int n = g.firstKey;
    for (const QString& key : keys) {
        const QString module = g.moduleId.arg(n);
        getIt().get<ModuleRepository>()->insertModule({module, g.group, key, key, true, true, g.at, g.at, std::nullopt});
        getIt().get<RolePermissionRepository>()->insertRolePermission({g.permissionId.arg(n), g.role, module, true, true, g.at, g.at, std::nullopt});
        ++n;
    }
    if (!g.staffRow)
        return;
    if (g.replacesStaff)
        getIt().get<AppDatabase>()->customStatement(QStringLiteral("DELETE FROM staffs"), {}, {QStringLiteral("staffs")});
    StaffModel s;
    s.staffId = g.staff;
    s.userId = g.user;
    s.name = g.name;
    s.phone = g.phone;
    s.roleId = g.role;
    s.companyId = g.company;
    s.isActive = true;
    s.createdAt = g.at;
    s.updatedAt = g.at;
    getIt().get<StaffRepository>()->insertStaffAndReturn(s);
}

// The permissions read again from the stored rows, as a new sign-in does.
inline void reloadPermissions()
{
    auto service = getIt().get<StaffPermissionService>();
    service->clear();
    waitForTask(service->initialize());
}

} // namespace test_support
