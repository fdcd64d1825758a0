/*
 * Keeps the role editor's working state and saves it. loadRoles() fills the role list and the
 * module lookups, selectRole() copies one role and its permissions into the working fields, and
 * updateRoleName() and toggleModule() change those fields. saveRole() checks them, writes the role
 * and permissions in a transaction, stages the sync record there and sends it afterwards, then
 * empties the fields for the next role. States are published with equal ones suppressed, so
 * repeating the current state notifies nobody.
 */
#include "cubit/create_role/create_role_cubit.h"

#include "sync/record_sync_payloads.h"
#include "cubit/holder_support.h"
#include "db/app_database.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "services/money/holder_permissions.h"
#include "session/session_manager.h"
#include "sync/sync_outbox.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"

#include <stdexcept>

namespace {

// Carries a refusal out of the transaction lambda as an exception. saveRole() catches it ahead of
// std::exception, which would match it too: both publish the text, but a refusal is not logged as
// an error.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using holder_support::errorText;
using holder_support::stageRecord;

// The prefixes of keys that need a matching "view_" key. "view_" itself is left out, since
// isAction() and shouldPreventDeselection() rely on this list holding the dependent keys alone.
const QStringList& actionPrefixes()
{
    static const QStringList p{QStringLiteral("add_"), QStringLiteral("create_"), QStringLiteral("edit_"), QStringLiteral("delete_")};
    return p;
}

bool isAction(const QString& key)
{
    // The underscore is part of the match: "add_item" is an action, "address_book" is not.
    for (const auto& p : actionPrefixes())
        if (key.startsWith(p))
            return true;
    return false;
}

} // namespace

CreateRoleCubit::CreateRoleCubit(Stores stores, OnlineCheck online)
    : Cubit<CreateRoleState>(CreateRoleInitial{})
    , m_database(std::move(stores.database))
    , m_roles(std::move(stores.roles))
    , m_groups(std::move(stores.groups))
    , m_modules(std::move(stores.modules))
    , m_permissions(std::move(stores.permissions))
    , m_online(online ? std::move(online) : OnlineCheck([]() { return Utils::isInternetRequired(); }))
{
}

std::optional<QString> CreateRoleCubit::extractBaseKey(const QString& key)
{
    for (const auto& p : actionPrefixes())
        if (key.startsWith(p))
            return key.mid(p.size());
    // 5 is the length of "view_", so "view_customer" gives "customer". A key that is just a prefix
    // gives empty text, not nullopt.
    if (key.startsWith(QStringLiteral("view_")))
        return key.mid(5);
    return std::nullopt;
}

CreateRoleLoaded CreateRoleCubit::loaded() const
{
    return CreateRoleLoaded{m_roleList, m_edited, m_selected, m_roleName, m_groupList};
}

void CreateRoleCubit::loadModuleGroups()
{
    try {
        std::vector<ModuleGroupWithModules> groups;
        // Both lookups are rebuilt with the groups, because toggleModule() finds a module by id
        // and its related modules by key. Should two modules share a key, the one read last is
        // kept.
        m_byId.clear();
        m_byKey.clear();
        for (const auto& g : m_groups->getAllModuleGroups()) {
            ModuleGroupWithModules entry{g, {}};
            for (const auto& m : m_modules->getModulesByGroupId(g.moduleGroupId)) {
                m_byId[m.moduleId] = m;
                m_byKey[m.moduleKey] = m;
                entry.modules.push_back(m);
            }
            groups.push_back(entry);
        }
        m_groupList = std::move(groups);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[CreateRole] Error loading module groups: ") + errorText(e));
        // The error stops here, so loadRoles() still publishes the roles, with an empty module
        // list.
        m_groupList.clear();
    }
}

QCoro::Task<void> CreateRoleCubit::loadRoles()
{
    // Nothing in this coroutine waits, so the load has finished by the time the call returns.
    emitState(CreateRoleLoading{}, true);
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(CreateRoleError{QStringLiteral("No company in session")}, true);
        co_return;
    }
    try {
        m_roleList = m_roles->getAllRoles(*company);
        loadModuleGroups();
        emitState(loaded(), true);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[CreateRole] Error loading roles: ") + errorText(e));
        emitState(CreateRoleError{errorText(e)}, true);
    }
}

QCoro::Task<void> CreateRoleCubit::selectRole(RoleModel role)
{
    m_edited = role;
    m_roleName = role.name;
    // The previous role's ticks and permissions must go before the new ones are read; a role
    // without an id therefore starts with nothing ticked.
    m_selected.clear();
    m_loadedPermissions.clear();
    if (role.roleId) {
        try {
            // Kept whole beside the ticked ids: saveRole() compares them with the final selection
            // to find the permissions that were taken away.
            m_loadedPermissions = m_permissions->getPermissionsByRoleId(*role.roleId);
            for (const auto& p : m_loadedPermissions)
                if (!m_selected.contains(p.moduleId))
                    m_selected.push_back(p.moduleId);
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("[CreateRole] Error loading role permissions: ") + errorText(e));
        }
    }
    emitState(loaded(), true);
    co_return;
}

void CreateRoleCubit::updateRoleName(const QString& name)
{
    m_roleName = name;
    emitState(CreateRoleUpdated{m_selected, m_roleName}, true);
}

bool CreateRoleCubit::shouldPreventDeselection(const ModuleModel& module) const
{
    if (!module.moduleKey.startsWith(QStringLiteral("view_")))
        return false;
    const auto base = extractBaseKey(module.moduleKey);
    if (!base)
        return false;
    // For "view_customer" this looks up "add_customer", "create_customer", "edit_customer" and
    // "delete_customer"; one of them being ticked is enough to keep the view module ticked.
    for (const auto& p : actionPrefixes()) {
        const auto it = m_byKey.find(p + *base);
        if (it != m_byKey.end() && m_selected.contains(it->second.moduleId))
            return true;
    }
    return false;
}

void CreateRoleCubit::toggleModule(const QString& moduleId)
{
    // An unknown id changes nothing and publishes nothing, as does a refused deselection below.
    const auto it = m_byId.find(moduleId);
    if (it == m_byId.end())
        return;
    const ModuleModel& module = it->second;
    if (m_selected.contains(moduleId)) {
        if (shouldPreventDeselection(module))
            return;
        m_selected.removeAll(moduleId);
    } else {
        m_selected.push_back(moduleId);
        // Ticking "delete_item" also ticks "view_item" if that module exists and is not ticked
        // yet. Unticking "delete_item" later leaves "view_item" ticked.
        if (isAction(module.moduleKey))
            if (const auto base = extractBaseKey(module.moduleKey)) {
                const auto view = m_byKey.find(QStringLiteral("view_") + *base);
                if (view != m_byKey.end() && !m_selected.contains(view->second.moduleId))
                    m_selected.push_back(view->second.moduleId);
            }
    }
    emitState(CreateRoleUpdated{m_selected, m_roleName}, true);
}

QCoro::Task<void> CreateRoleCubit::saveRole()
{
    // Tested before the first wait; when the scope is false, the call ends without touching the
    // working fields or publishing a state.
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    if (!co_await m_online())
        co_return;
    // A shared role (no company) comes from the server and stays as it is.
    if (m_edited && (!m_edited->companyId || m_edited->companyId->isEmpty())) {
        emitState(CreateRoleError{QStringLiteral("This is a system role and cannot be edited")}, true);
        co_return;
    }
    // The same permission is asked for whether the role is new or edited, and before the saving
    // state, so a refusal does not show as a started save.
    if (!co_await holder_permissions::allows(ModuleKey::editRole)) {
        emitState(CreateRoleError{holder_permissions::refusedText()}, true);
        co_return;
    }
    // Published before the field checks, which also lets a repeated mistake be reported again:
    // with the error still the current state, a second "Please enter role name" would equal it and
    // be suppressed.
    emitState(CreateRoleSaving{}, true);
    const QString name = m_roleName.trimmed();
    if (name.isEmpty()) {
        emitState(CreateRoleError{QStringLiteral("Please enter role name")}, true);
        co_return;
    }
    // Counted after trimming: " ab " has 2 characters and is refused, "abc" passes. An empty name
    // has had its own message above.
    if (name.size() < 3) {
        emitState(CreateRoleError{QStringLiteral("Role name must be at least 3 characters")}, true);
        co_return;
    }
    if (m_selected.isEmpty()) {
        emitState(CreateRoleError{QStringLiteral("Please select at least one module")}, true);
        co_return;
    }
    loggerDavuveZaz().info(QStringLiteral("[CreateRole] Saving role: %1 with %2 modules(%3)").arg(name).arg(m_selected.size()).arg(m_selected.join(',')));
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(CreateRoleError{QStringLiteral("No company in session")}, true);
        co_return;
    }
    // Guards against saving a role that belongs to a company other than the session's, for example
    // when the session changed after the role was selected.
    if (m_edited && m_edited->companyId != company) {
        emitState(CreateRoleError{QStringLiteral("Role not found")}, true);
        co_return;
    }
    // Declared outside the transaction so that the record outlives the lambda and can be sent
    // after the commit. A failed save returns before the send and drops it.
    std::vector<StagedRecord> staged;
    try {
        const QDateTime now = QDateTime::currentDateTime();
        RoleModel role;
        // Without an id the upsert has to supply one, which is why the code below uses
        // result.roleId and not role.roleId.
        role.roleId = m_edited ? m_edited->roleId : std::nullopt;
        role.name = name;
        role.companyId = m_edited && m_edited->companyId ? m_edited->companyId : company;
        role.createdUserId = SessionManager::getUserId();
        role.isActive = true;
        role.isSync = false;
        role.isSystem = false;
        role.createdAt = m_edited ? m_edited->createdAt : now;
        role.updatedAt = now;
        m_database->transaction([&] {
            const auto result = m_roles->upsertRoleWithPermissions(role, m_selected);
            if (result.error)
                throw Refused(result.error->toStdString());
            if (!result.roleId)
                throw Refused("Failed to get role");
            loggerDavuveZaz().info(QStringLiteral("[CreateRole] Saved role with %1 permissions: %2").arg(m_selected.size()).arg(*result.roleId));
            const auto saved = m_roles->getRoleById(*result.roleId);
            if (!saved)
                return;
            // Read after the upsert, so these are the permissions as they stand inside this
            // transaction, with the row ids needed for marking them synced.
            const auto current = m_permissions->getPermissionsByRoleId(*result.roleId);
            std::vector<RolePermissionModel> removed;
            // Copies the permissions that lost their tick and marks the copies as deleted. With
            // modules A, B and C loaded and A, C and D ticked, only B ends up in removed. Taking p
            // by value leaves m_loadedPermissions unchanged if the save fails.
            for (auto p : m_loadedPermissions)
                if (!m_selected.contains(p.moduleId)) {
                    p.isActive = false;
                    p.isSync = false;
                    p.updatedAt = now;
                    p.deletedAt = now;
                    removed.push_back(p);
                }
            loggerDavuveZaz().info(QStringLiteral("[CreateRole] Syncing role: ") + *result.roleId);
            const QString id = *result.roleId;
            std::vector<QString> permissionIds;
            for (const auto& p : current)
                permissionIds.push_back(p.rolePermissionId);
            // Captures the repositories and ids by value and not this: the callback is stored in
            // the staged record, which outlives the lambda's locals. It marks exactly the
            // permission rows read above.
            const auto synced = [roles = m_roles, permissions = m_permissions, id, permissionIds](std::optional<qint64>) {
                roles->markRoleSynced(id);
                for (const auto& p : permissionIds)
                    permissions->markRolePermissionSynced(p);
                loggerDavuveZaz().info(QStringLiteral("[CreateRole] Role and permissions marked as synced"));
            };
            staged.push_back(stageRecord(RoleSyncRequest::buildPayload(*saved, current, removed), QStringLiteral("/roles/sync"),
                                         QStringLiteral("role"), id, synced));
        });
    } catch (const Refused& e) {
        emitState(CreateRoleError{errorText(e)}, true);
        co_return;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[CreateRole] Error saving role: ") + errorText(e));
        emitState(CreateRoleError{errorText(e)}, true);
        co_return;
    }
    co_await SyncOutbox::sendAll(std::move(staged));
    // The role is already stored at this point, so a failed refresh is logged and the save still
    // counts as done, with the earlier role list.
    try {
        m_roleList = m_roles->getAllRoles(*company);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[CreateRole] Error saving role: ") + errorText(e));
    }
    // Must come before the fields are cleared, since it copies m_selected. Listeners get the saved
    // state first and then a loaded state with an empty form.
    emitState(CreateRoleSaved{name, m_selected}, true);
    m_edited.reset();
    m_roleName.clear();
    m_selected.clear();
    m_loadedPermissions.clear();
    emitState(loaded(), true);
}

QStringList CreateRoleCubit::moduleNamesForRole(const QString& roleId) const
{
    return m_permissions->getModuleNamesForRole(roleId);
}
