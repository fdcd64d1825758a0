#pragma once

#include "cubit/create_role/create_role_cubit.h"
#include "cubit/staff/staff_cubit.h"
#include "db/app_database.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_company_repository.h"
#include "repositories/staff_repository.h"
#include "composition/service_locator.h"

namespace test_support {

// The stores of the staff and role holders, as the program registers them.
inline StaffCubit::Stores staffStores()
{
    auto& l = getIt();
    return {l.get<AppDatabase>(), l.get<StaffRepository>(), l.get<RoleRepository>(), l.get<StaffCompanyRepository>()};
}

inline CreateRoleCubit::Stores roleStores()
{
    auto& l = getIt();
    return {l.get<AppDatabase>(), l.get<RoleRepository>(), l.get<ModuleGroupRepository>(), l.get<ModuleRepository>(),
            l.get<RolePermissionRepository>()};
}

} // namespace test_support
