#pragma once

#include "cubit/cubit.h"
#include "models/auth/module_group_with_modules.h"
#include "models/auth/role_model.h"
#include "models/auth/role_permission_model.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class AppDatabase;
class ModuleGroupRepository;
class ModuleRepository;
class RolePermissionRepository;
class RoleRepository;

struct CreateRoleInitial {
    QStringList selectedModuleIds;
    QString roleName;
    bool operator==(const CreateRoleInitial&) const = default;
};
struct CreateRoleLoading {
    bool operator==(const CreateRoleLoading&) const = default;
};
struct CreateRoleLoaded {
    std::vector<RoleModel> roleList;
    std::optional<RoleModel> editedRole;
    QStringList selectedModuleIds;
    QString roleName;
    std::vector<ModuleGroupWithModules> moduleGroupList;
    bool operator==(const CreateRoleLoaded&) const = default;
};
struct CreateRoleUpdated {
    QStringList selectedModuleIds;
    QString roleName;
    bool operator==(const CreateRoleUpdated&) const = default;
};
struct CreateRoleSaving {
    bool operator==(const CreateRoleSaving&) const = default;
};
struct CreateRoleSaved {
    QString roleName;
    QStringList moduleIds;
    bool operator==(const CreateRoleSaved&) const = default;
};
struct CreateRoleError {
    QString errorMessage;
    bool operator==(const CreateRoleError&) const = default;
};
using CreateRoleState = std::variant<CreateRoleInitial, CreateRoleLoading, CreateRoleLoaded, CreateRoleUpdated, CreateRoleSaving,
                                     CreateRoleSaved, CreateRoleError>;

// The role editor: the roles, the permission modules by group, the modules ticked for the role
// being edited (an action module always brings its view module), and the save of the role with its
// permissions and sync-queue row in one transaction (the network is asked for first; the send
// follows the commit). Never throws.
class CreateRoleCubit : public Cubit<CreateRoleState>, public std::enable_shared_from_this<CreateRoleCubit> {
public:
    using OnlineCheck = std::function<QCoro::Task<bool>()>;
    // What the roles and the modules they grant are read from and written through.
    struct Stores {
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<RoleRepository> roles;
        std::shared_ptr<ModuleGroupRepository> groups;
        std::shared_ptr<ModuleRepository> modules;
        std::shared_ptr<RolePermissionRepository> permissions;
    };

    // `online` defaults to the program's check, which also tells an offline user why.
    explicit CreateRoleCubit(Stores stores, OnlineCheck online = {});

    QCoro::Task<void> loadRoles();
    QCoro::Task<void> selectRole(RoleModel role);
    void updateRoleName(const QString& name);
    void toggleModule(const QString& moduleId);
    QStringList currentSelectedModules() const { return m_selected; }
    const std::vector<ModuleGroupWithModules>& currentModuleGroups() const { return m_groupList; }
    QCoro::Task<void> saveRole();

    // Names of the modules granted to the role (inactive modules too). Throws when the database
    // fails.
    QStringList moduleNamesForRole(const QString& roleId) const;

    // "edit_customer" -> "customer"; none for a key without one of the five prefixes.
    static std::optional<QString> extractBaseKey(const QString& key);

private:
    void loadModuleGroups();
    bool shouldPreventDeselection(const ModuleModel& module) const;
    CreateRoleLoaded loaded() const;

    const std::shared_ptr<AppDatabase> m_database;
    const std::shared_ptr<RoleRepository> m_roles;
    const std::shared_ptr<ModuleGroupRepository> m_groups;
    const std::shared_ptr<ModuleRepository> m_modules;
    const std::shared_ptr<RolePermissionRepository> m_permissions;
    OnlineCheck m_online;
    QString m_roleName;
    QStringList m_selected;
    std::vector<RoleModel> m_roleList;
    std::optional<RoleModel> m_edited;
    std::vector<ModuleGroupWithModules> m_groupList;
    std::map<QString, ModuleModel> m_byId;
    std::map<QString, ModuleModel> m_byKey;
    std::vector<RolePermissionModel> m_loadedPermissions;
    bool m_busy = false;
};
