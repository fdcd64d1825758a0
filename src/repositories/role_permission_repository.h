#pragma once

#include "models/auth/role_permission_model.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class AppDatabase;

// The `role_permissions` table: one grant of a module to a role. Every method throws
// db::DatabaseException when the database fails.
class RolePermissionRepository {
public:
    explicit RolePermissionRepository(std::shared_ptr<AppDatabase> database);

    void insertRolePermission(const RolePermissionModel& grant);
    // The live grant of the module to the role.
    std::optional<RolePermissionModel> getPermissionByRoleAndModule(const QString& roleId, const QString& moduleId);
    // The server's copy; refuses ("Permission for this role and module already exists") a second
    // grant of the same pair under another id, writing nothing.
    std::optional<QString> upsertRolePermission(const RolePermissionModel& grant);
    // The live, active grants of the role.
    std::vector<RolePermissionModel> getPermissionsByRoleId(const QString& roleId);
    // Keys of the live, active modules granted (live, active grant) to the role.
    QStringList getModuleKeysForRole(const QString& roleId);
    // Names of the live modules granted (live, active grant) to the role, inactive modules too.
    QStringList getModuleNamesForRole(const QString& roleId);
    void markRolePermissionSynced(const QString& rolePermissionId);

private:
    std::shared_ptr<AppDatabase> m_db;
};
