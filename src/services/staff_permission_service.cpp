/*
 * Works out which modules the signed-in user may use in the current company and answers from sets
 * kept in memory. Initializing compares the session with the user and company of the last load
 * and, when they differ, loads anew: user, staff record, company, role and grants, in that order.
 * Each way out of a load passes through finish, which records whom the result belongs to. The
 * questions do not look at the session, so initialize has to be awaited first, and again after a
 * change of user or company.
 */
#include "services/staff_permission_service.h"

#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_company_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/user_repository.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <QCoro/QCoroTimer>
#include <QDebug>
#include <QTimer>

#include <chrono>
#include <exception>
#include <stdexcept>

namespace {

// An absent value becomes a JSON null, so toJson keeps the same keys whether or not the optional
// fields are set.
nlohmann::ordered_json optionalJson(const std::optional<QString>& v)
{
    return v ? nlohmann::ordered_json(v->toStdString()) : nlohmann::ordered_json(nullptr);
}

} // namespace

AppModule AppModule::fromModuleModel(const ModuleModel& module)
{
    // The group's name is left unset here, and toJson then writes it as null.
    return AppModule{module.moduleKey, module.name, module.moduleId, module.moduleGroupId, std::nullopt};
}

nlohmann::ordered_json AppModule::toJson() const
{
    return {{"module_key", key.toStdString()},
            {"name", name.toStdString()},
            {"module_id", optionalJson(moduleId)},
            {"module_group_id", optionalJson(moduleGroupId)},
            {"module_group_name", optionalJson(moduleGroupName)}};
}

QString AppModule::toString() const
{
    return QStringLiteral("AppModule(key: ") + key + QStringLiteral(", name: ") + name + QLatin1Char(')');
}

StaffPermissionService::StaffPermissionService(std::shared_ptr<StaffRepository> staff, std::shared_ptr<RoleRepository> roles,
                                               std::shared_ptr<RolePermissionRepository> rolePermissions,
                                               std::shared_ptr<ModuleRepository> modules, std::shared_ptr<UserRepository> users,
                                               std::shared_ptr<StaffCompanyRepository> staffCompanies)
    : m_staff(std::move(staff))
    , m_roles(std::move(roles))
    , m_rolePermissions(std::move(rolePermissions))
    , m_modules(std::move(modules))
    , m_users(std::move(users))
    , m_staffCompanies(std::move(staffCompanies))
{
}

QCoro::Task<void> StaffPermissionService::initialize()
{
    std::optional<QString> userId;
    std::optional<QString> companyId;
    try {
        userId = SessionManager::getUserId();
        companyId = SessionManager::getCompanyId();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[StaffPermissionService] Error initializing: ") + QString::fromUtf8(e.what()));
        finish(std::nullopt, std::nullopt);
        co_return;
    }
    if (m_isInitialized && m_userId && m_userId != userId) {
        loggerDavuveZaz().info(QStringLiteral("[StaffPermissionService] Different user detected (%1 -> %2), forcing reinitialization")
                                   .arg(*m_userId, userId.value_or(QStringLiteral("null"))));
        clear();
    }
    // Permissions belong to one company: a company switch reloads them.
    if (m_isInitialized && m_companyId != companyId) {
        loggerDavuveZaz().info(QStringLiteral("[StaffPermissionService] Company changed, reloading permissions"));
        clear();
    }
    // The company needs no test here: a different one has just reset m_isInitialized. Two absent
    // users compare equal as well, so without a session the first call stores the empty result and
    // the next one stops here.
    if (m_isInitialized && m_userId == userId) {
        loggerDavuveZaz().info(QStringLiteral("[StaffPermissionService] Already initialized for user %1, skipping")
                                   .arg(userId.value_or(QStringLiteral("null"))));
        co_return;
    }
    if (m_initializing) {
        loggerDavuveZaz().info(QStringLiteral("[StaffPermissionService] Already initializing, waiting..."));
        QTimer timer;
        timer.setSingleShot(true);
        // Waits once for 100 ms, not in a loop: if the service is initialized by then that result
        // stands, otherwise this call loads for itself.
        timer.start(std::chrono::milliseconds(100));
        co_await timer;
        if (m_isInitialized)
            co_return;
    }
    load(userId, companyId);
}

// Runs to its end without suspending, so no other coroutine on the same thread meets half-filled
// sets.
void StaffPermissionService::load(const std::optional<QString>& userId, const std::optional<QString>& companyId)
{
    m_initializing = true;
    m_isInitialized = false;
    // Emptied before the first test, so that a way out below needs nothing but finish: empty sets
    // and no owner flag mean no access.
    m_moduleIds.clear();
    m_moduleNames.clear();
    m_moduleKeys.clear();
    m_currentRole.reset();
    m_isOwner = false;
    try {
        // m_staffCompanies is not demanded, since it is tested where it is used; without it only
        // the company in the staff record counts. The throw is caught below and ends as no access.
        if (!m_users || !m_staff || !m_roles || !m_rolePermissions)
            throw std::runtime_error("the permission service has no repositories");
        if (!userId || !companyId || userId->isEmpty() || companyId->isEmpty()) {
            loggerDavuveZaz().warning(QStringLiteral("[StaffPermissionService] No user or company in session"));
            finish(userId, companyId);
            return;
        }
        // An admin is settled before the staff lookup and needs no staff record. The sets stay
        // empty, because the owner flag answers ahead of them.
        if (auto user = m_users->getUserById(*userId); user && user->userType == QLatin1String("admin")) {
            m_isOwner = true;
            loggerDavuveZaz().info(QStringLiteral("[StaffPermissionService] User type is admin - full access granted"));
            finish(userId, companyId);
            return;
        }
        const auto staff = m_staff->getStaffByUserId(*userId);
        if (!staff) {
            loggerDavuveZaz().warning(QStringLiteral("[StaffPermissionService] No staff record for user %1 - no access").arg(*userId));
            finish(userId, companyId);
            return;
        }
        if (!staff->isActive) {
            loggerDavuveZaz().warning(QStringLiteral("[StaffPermissionService] Staff is inactive"));
            finish(userId, companyId);
            return;
        }
        // A staff member's role applies only in the companies the staff member works for.
        bool inCompany = staff->companyId == *companyId;
        // Example: a staff record names company A and the session is in B. An active link to B
        // lets the role apply there; a missing or inactive link, or a record without a staff id,
        // leaves no access.
        if (!inCompany && m_staffCompanies && staff->staffId) {
            const auto link = m_staffCompanies->getByStaffAndCompany(*staff->staffId, *companyId);
            inCompany = link && link->isActive;
        }
        if (!inCompany) {
            loggerDavuveZaz().warning(QStringLiteral("[StaffPermissionService] Staff does not belong to the current company - no access"));
            finish(userId, companyId);
            return;
        }
        std::optional<RoleModel> role;
        if (staff->roleId && !staff->roleId->isEmpty())
            role = m_roles->getRoleById(*staff->roleId);
        // A role without an id is treated as no role, because the grants are looked up by that id.
        if (!role || !role->roleId) {
            loggerDavuveZaz().warning(QStringLiteral("[StaffPermissionService] No role assigned to staff"));
            finish(userId, companyId);
            return;
        }
        const auto grants = m_rolePermissions->getPermissionsByRoleId(*role->roleId);
        const QStringList names = m_rolePermissions->getModuleNamesForRole(*role->roleId);
        const QStringList keys = m_rolePermissions->getModuleKeysForRole(*role->roleId);
        for (const auto& g : grants)
            m_moduleIds.insert(g.moduleId);
        // Names and keys are stored in lower case and the questions lower theirs too, so
        // "View_Customer" and "view_customer" match. Ids are kept as they are. Changing one side
        // alone would turn granted modules into refused ones.
        for (const QString& n : names)
            m_moduleNames.insert(n.toLower());
        for (const QString& k : keys)
            m_moduleKeys.insert(k.toLower());
        m_currentRole = role;
        loggerDavuveZaz().info(QStringLiteral("[StaffPermissionService] Initialized with %1 permissions for role: %2")
                                   .arg(m_moduleIds.size())
                                   .arg(role->name));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[StaffPermissionService] Error initializing: ") + QString::fromUtf8(e.what()));
        // A load that fails halfway must not leave part of a role in force, so all of it is taken
        // back and the user ends with no access.
        m_isOwner = false;
        m_moduleIds.clear();
        m_moduleNames.clear();
        m_moduleKeys.clear();
        m_currentRole.reset();
    }
    finish(userId, companyId);
}

void StaffPermissionService::finish(const std::optional<QString>& userId, const std::optional<QString>& companyId)
{
    // Set for refused and failed loads as well: a later initialize for the same user and company
    // is skipped until clear() is called. The ids stored are the ones the load worked with, which
    // is what that comparison needs.
    m_isInitialized = true;
    m_initializing = false;
    m_userId = userId;
    m_companyId = companyId;
}

bool StaffPermissionService::hasModulePermission(const AppModule& module) const
{
    qDebug().noquote() << QStringLiteral("[StaffPermissionService] _isOwner: %1(%2)").arg(m_isOwner).arg(m_isInitialized);
    // Has to come before the sets, which are empty for an owner.
    if (m_isOwner)
        return true;
    if (!m_isInitialized)
        return false;
    if (m_moduleKeys.contains(module.key.toLower()))
        return true;
    // A key, an id or a name is enough on its own. A module without an id can still match by its
    // key or its name.
    if (module.moduleId && m_moduleIds.contains(*module.moduleId))
        return true;
    return m_moduleNames.contains(module.name.toLower());
}

bool StaffPermissionService::hasModulePermissionByKey(const QString& key) const
{
    if (m_isOwner)
        return true;
    if (!m_isInitialized)
        return false;
    // Only the keys are searched; a grant known by its id or name alone does not count here,
    // unlike in hasModulePermission.
    return m_moduleKeys.contains(key.toLower());
}

bool StaffPermissionService::canAccessAny(const std::vector<AppModule>& modules) const
{
    // An empty list gives false, for an owner too, as no module is asked about.
    for (const AppModule& m : modules)
        if (hasModulePermission(m))
            return true;
    return false;
}

void StaffPermissionService::clear()
{
    // Returns to the state before the first initialize: until the next one each question is
    // answered no, for an owner as well. The user and company go too, so the next call cannot take
    // the old result for its own.
    m_currentRole.reset();
    m_moduleIds.clear();
    m_moduleNames.clear();
    m_moduleKeys.clear();
    m_isOwner = false;
    m_isInitialized = false;
    m_initializing = false;
    m_userId.reset();
    m_companyId.reset();
}
