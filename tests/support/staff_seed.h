#pragma once

// The signed-in user as the tests store it: the owner, or a staff member whose role grants only
// the module keys a test names. The ids and names are the fixture's to choose, since some tests
// sign in again under a new role.

#include "api/api_client.h"
#include "utils/startup_wait.h"
#include "db/app_database.h"
#include "repositories/company_repository.h"
#include "repositories/firm_repository.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_company_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/user_repository.h"
#include "composition/service_locator.h"
#include "services/money/holder_permissions.h"
#include "services/staff_permission_service.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>

namespace test_support {

template <typename T, typename Make>
void registerIfMissing(Make make)
{
    if (!getIt().isRegistered<T>())
        getIt().registerLazySingleton<T>(std::function<std::shared_ptr<T>()>(std::move(make)));
}

// The records a sign-in reads the user's rights from, and (unless a test plays a headless tool,
// which has none) the permission service over them; what the fixture registered already stays.
// Lets the holders' and screens' permission checks find the registry's service, as the
// program's composition does, for fixtures that register it themselves.
inline void installPermissionChecks()
{
    holder_permissions::install([]() -> std::shared_ptr<StaffPermissionService> {
        return getIt().isRegistered<StaffPermissionService>() ? getIt().get<StaffPermissionService>() : nullptr;
    });
}

inline void registerRights(bool withPermissionService = true)
{
    installPermissionChecks();
    auto db = [] { return getIt().get<AppDatabase>(); };
    registerIfMissing<UserRepository>([db] { return std::make_shared<UserRepository>(db()); });
    registerIfMissing<CompanyRepository>([db] { return std::make_shared<CompanyRepository>(db()); });
    registerIfMissing<FirmRepository>([db] { return std::make_shared<FirmRepository>(db()); });
    registerIfMissing<StaffRepository>([db] { return std::make_shared<StaffRepository>(db(), getIt().get<ApiClient>()); });
    registerIfMissing<StaffCompanyRepository>([db] { return std::make_shared<StaffCompanyRepository>(db()); });
    registerIfMissing<RoleRepository>([db] { return std::make_shared<RoleRepository>(db()); });
    registerIfMissing<RolePermissionRepository>([db] { return std::make_shared<RolePermissionRepository>(db()); });
    registerIfMissing<ModuleRepository>([db] { return std::make_shared<ModuleRepository>(db()); });
    registerIfMissing<ModuleGroupRepository>([db] { return std::make_shared<ModuleGroupRepository>(db()); });
    if (withPermissionService)
        registerIfMissing<StaffPermissionService>([] {
            auto& g = getIt();
            return std::make_shared<StaffPermissionService>(g.get<StaffRepository>(), g.get<RoleRepository>(), g.get<RolePermissionRepository>(),
                                                            g.get<ModuleRepository>(), g.get<UserRepository>(), g.get<StaffCompanyRepository>());
        });
}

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
    UserModel u{.id = user, .userType = type, .name = name, .phone = phone, .companyId = company};
    getIt().get<UserRepository>()->upsertUser(u);
}

// An active role of `company` (none: one every company shares), made and last changed `at`.
inline void storeRole(const QString& id, const QString& name, const std::optional<QString>& company, const QDateTime& at)
{
    RoleModel r{.roleId = id, .name = name, .companyId = company, .isActive = true, .createdAt = at, .updatedAt = at};
    getIt().get<RoleRepository>()->insertRoleAndReturn(r);
}

// Who a staff row is: its id, the user it signs in as, name, phone, role and company.
struct StaffMember {
    QString id;
    QString user;
    QString name;
    QString phone;
    QString role;
    QString company;
};

// The active staff row of `m`, made and last changed `at`.
inline void storeStaff(const StaffMember& m, const QDateTime& at)
{
    StaffModel s{.staffId = m.id, .userId = m.user, .name = m.name, .phone = m.phone, .roleId = m.role, .companyId = m.company,
                 .isActive = true, .createdAt = at, .updatedAt = at};
    getIt().get<StaffRepository>()->insertStaffAndReturn(s);
}

// The group, the role granting only `keys` (each key a module of its own) and the staff row.
inline void grantOnly(const StaffGrant& g, const QStringList& keys)
{
    getIt().get<ModuleGroupRepository>()->insertModuleGroup({g.group, g.groupName, true, true, g.at, g.at, std::nullopt});
    storeRole(g.role, g.roleName, g.company, g.at);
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
    storeStaff({g.staff, g.user, g.name, g.phone, g.role, g.company}, g.at);
}

// The permissions read again from the stored rows, as a new sign-in does.
inline void reloadPermissions()
{
    auto service = getIt().get<StaffPermissionService>();
    service->clear();
    waitForTask(service->initialize());
}

// Signs `user` in again as a staff member whose role "Clerk", in the module group `groupName`,
// grants only `keys`.
inline void becomeClerk(const QString& company, const QString& user, const QString& groupName, const QStringList& keys)
{
    storeUser(company, user, QStringLiteral("staff"));
    grantOnly({.company = company,
               .user = user,
               .groupName = groupName,
               .role = QStringLiteral("clerk"),
               .roleName = QStringLiteral("Clerk"),
               .moduleId = QStringLiteral("m-%1"),
               .permissionId = QStringLiteral("p-%1")},
              keys);
    reloadPermissions();
}

} // namespace test_support
