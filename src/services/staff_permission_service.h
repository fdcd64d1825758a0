#pragma once

#include "models/auth/module_key.h"
#include "models/auth/module_model.h"
#include "models/auth/role_model.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

class StaffRepository;
class StaffCompanyRepository;
class RoleRepository;
class RolePermissionRepository;
class ModuleRepository;
class UserRepository;

// The unit a permission check names: a module key with its display name.
struct AppModule {
    QString key;
    QString name;
    std::optional<QString> moduleId;
    std::optional<QString> moduleGroupId;
    std::optional<QString> moduleGroupName;

    static AppModule fromModuleModel(const ModuleModel& module);
    nlohmann::ordered_json toJson() const;
    // "AppModule(key: …, name: …)".
    QString toString() const;
    bool operator==(const AppModule& other) const
    {
        return key == other.key && name == other.name && moduleId == other.moduleId && moduleGroupId == other.moduleGroupId;
    }
};

// The signed-in user's permissions for the current company, one instance for the process. The
// owner (user type "admin") has full access; anyone else needs a live, active staff row that
// belongs to the current company and names a live role, and may use the modules granted to that
// role. Before a load every check answers false. Failures while loading are logged and end in
// "no access"; nothing throws out of a check or a load.
class StaffPermissionService {
public:
    StaffPermissionService(std::shared_ptr<StaffRepository> staff, std::shared_ptr<RoleRepository> roles,
                           std::shared_ptr<RolePermissionRepository> rolePermissions,
                           std::shared_ptr<ModuleRepository> modules, std::shared_ptr<UserRepository> users,
                           std::shared_ptr<StaffCompanyRepository> staffCompanies = nullptr);

    // Loads the permissions of the session's user in the session's company. Returns at once when
    // already loaded for the same user and company; another user or company reloads.
    QCoro::Task<void> initialize();
    // Key, then module id, then name.
    bool hasModulePermission(const AppModule& module) const;
    bool hasModulePermissionByKey(const QString& key) const;
    // Any member passes hasModulePermission; false for an empty list.
    bool canAccessAny(const std::vector<AppModule>& modules) const;
    // Forgets everything (before a sign-in).
    void clear();

    bool isOwner() const { return m_isOwner; }
    bool isInitialized() const { return m_isInitialized; }
    const std::optional<RoleModel>& currentRole() const { return m_currentRole; }

private:
    void load(const std::optional<QString>& userId, const std::optional<QString>& companyId);
    void finish(const std::optional<QString>& userId, const std::optional<QString>& companyId);

    std::shared_ptr<StaffRepository> m_staff;
    std::shared_ptr<RoleRepository> m_roles;
    std::shared_ptr<RolePermissionRepository> m_rolePermissions;
    std::shared_ptr<ModuleRepository> m_modules;
    std::shared_ptr<UserRepository> m_users;
    std::shared_ptr<StaffCompanyRepository> m_staffCompanies;

    std::optional<RoleModel> m_currentRole;
    QSet<QString> m_moduleIds;
    QSet<QString> m_moduleNames;
    QSet<QString> m_moduleKeys;
    bool m_isOwner = false;
    bool m_isInitialized = false;
    bool m_initializing = false;
    std::optional<QString> m_userId;
    std::optional<QString> m_companyId;
};
