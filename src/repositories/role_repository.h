#pragma once

#include "models/auth/role_model.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class AppDatabase;

// The `roles` table. Every method throws db::DatabaseException when the database fails.
class RoleRepository {
public:
    explicit RoleRepository(std::shared_ptr<AppDatabase> database);

    struct SaveResult {
        std::optional<QString> error;
        std::optional<QString> roleId;
    };

    // Stores the role (is_system stays false) and gives the stored row.
    RoleModel insertRoleAndReturn(const RoleModel& role);
    // The live role with this id.
    std::optional<RoleModel> getRoleById(const QString& roleId);
    // The live, active roles of the company and those shared by every company, by name.
    std::vector<RoleModel> getAllRoles(const QString& companyId);
    // The live role of this name in the company (no company: the shared roles), active or not.
    std::optional<RoleModel> getRoleByNameAndCompany(const QString& name, const std::optional<QString>& companyId);
    // The server's copy: updates the row with the role's id (deleted rows too) and reads it back,
    // or inserts it.
    RoleModel upsertRoleAndReturn(const RoleModel& role);
    // Saves the role and replaces its grants in one transaction; refuses a duplicate name in the
    // same company with an error text and writes nothing.
    SaveResult upsertRoleWithPermissions(const RoleModel& role, const QStringList& moduleIds);
    void markRoleSynced(const QString& roleId);

private:
    void updatePermissionsForRole(const QString& roleId, const QStringList& moduleIds);

    std::shared_ptr<AppDatabase> m_db;
};
