/*
 * Stores roles together with the modules granted to them. One way in writes a single role row by
 * its id. The other runs in a transaction: it checks the name, writes the role, and then brings
 * the grants in line using the id the role ended up with. Grants changed on that path lose their
 * sync flag.
 */
#include "repositories/role_repository.h"
#include "db/record_reads.h"

#include "db/app_database.h"
#include "db/tables/role_permissions_table.h"
#include "db/tables/roles_columns.h"

#include <QHash>

namespace {

RoleModel toRoleModel(const Role& r)
{
    auto m = db::namedColumnsOf<RoleModel>(r);
    // The stored flag is not passed on, so models handed out by this class say false even where
    // the column is set.
    m.isSystem = false;
    return m;
}

} // namespace

RoleRepository::RoleRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

RoleModel RoleRepository::insertRoleAndReturn(const RoleModel& role)
{
    auto c = db::namedColumnsOf<RolesCompanion>(role);
    // An id brought by the model is kept. Callers learn the final id from the returned row.
    if (role.roleId)
        c.roleId = *role.roleId;
    c.isSystem = db::Value<bool>::absent(); // the column's default: no role made here is a system one
    return toRoleModel(m_db->insertReturning(m_db->roles(), c));
}

std::optional<RoleModel> RoleRepository::getRoleById(const QString& roleId)
{
    auto& t = m_db->roles();
    return record_reads::one(m_db->select(t).where(t.roleId().equals(roleId) && t.deletedAt().isNull()), toRoleModel);
}

std::vector<RoleModel> RoleRepository::getAllRoles(const QString& companyId)
{
    auto& t = m_db->roles();
    return record_reads::all(m_db->select(t)
                                 .where((t.companyId().equals(companyId) || t.companyId().isNull()) && t.deletedAt().isNull()
                                        && t.isActive().equals(true))
                                 .orderBy({t.name().asc()}), toRoleModel);
}

std::optional<RoleModel> RoleRepository::getRoleByNameAndCompany(const QString& name, const std::optional<QString>& companyId)
{
    auto& t = m_db->roles();
    // In SQL a comparison with NULL is never true, so the shared roles need an IS NULL test of
    // their own.
    const db::Expr company = companyId ? t.companyId().equals(*companyId) : t.companyId().isNull();
    return record_reads::one(m_db->select(t).where(t.name().equals(name) && company && t.deletedAt().isNull()), toRoleModel);
}

RoleModel RoleRepository::upsertRoleAndReturn(const RoleModel& role)
{
    auto& t = m_db->roles();
    if (role.roleId && !role.roleId->isEmpty()) {
        // There is no test for deletion here, so a deleted row is found and written over instead
        // of being met by an insert with the same id.
        if (m_db->select(t).where(t.roleId().equals(*role.roleId)).getSingleOrNull()) {
            RolesCompanion c;
            c.name = role.name;
            c.companyId = role.companyId;
            c.createdUserId = role.createdUserId;
            c.isActive = role.isActive;
            c.isSync = role.isSync;
            c.updatedAt = role.updatedAt;
            // The deletion time is part of the copy, so this update can mark a role deleted. The
            // read after it therefore does not filter on deletion either, or it could miss the row
            // just written.
            c.deletedAt = role.deletedAt;
            m_db->update(t, c, t.roleId().equals(*role.roleId));
            return toRoleModel(m_db->select(t).where(t.roleId().equals(*role.roleId)).getSingle());
        }
    }
    return insertRoleAndReturn(role);
}

RoleRepository::SaveResult RoleRepository::upsertRoleWithPermissions(const RoleModel& role, const QStringList& moduleIds)
{
    return m_db->transaction([&]() -> SaveResult {
        // A role saved under its own name finds only itself and passes. One without an id differs
        // from a stored role that has one, so a live namesake refuses it.
        if (auto same = getRoleByNameAndCompany(role.name, role.companyId); same && same->roleId != role.roleId)
            return {QStringLiteral("Role with name \"%1\" already exists").arg(role.name), std::nullopt};
        auto& t = m_db->roles();
        // The company is not among the updated fields: an existing role stays in the company it
        // has, and a new one gets its company through the insert.
        RolesCompanion c;
        c.name = role.name;
        c.createdUserId = role.createdUserId;
        c.isActive = role.isActive;
        c.isSync = role.isSync;
        c.updatedAt = role.updatedAt;
        std::optional<QString> roleId;
        // The number of updated rows decides. Above zero the given id is kept; otherwise the role
        // is inserted and the id is taken from the stored row.
        if (m_db->update(t, c, t.roleId().equals(role.roleId.value_or(QString()))) > 0)
            roleId = role.roleId;
        else
            roleId = insertRoleAndReturn(role).roleId;
        if (!roleId)
            return {QStringLiteral("Failed to get role ID"), std::nullopt};
        updatePermissionsForRole(*roleId, moduleIds);
        return {std::nullopt, roleId};
    });
}

void RoleRepository::updatePermissionsForRole(const QString& roleId, const QStringList& moduleIds)
{
    auto& p = m_db->rolePermissions();
    const QDateTime now = QDateTime::currentDateTime();
    // Repeated ids are dropped first. The insert loop below checks against a map that is not
    // refilled, so a new module listed twice would get two grants.
    QStringList wanted;
    for (const QString& id : moduleIds)
        if (!wanted.contains(id))
            wanted << id;
    // Holds the live grants by module, inactive ones included, so a grant that was switched off
    // can be switched on again instead of being added a second time.
    QHash<QString, RolePermission> existing;
    for (const RolePermission& r : m_db->select(p).where(p.roleId().equals(roleId) && p.deletedAt().isNull()).get())
        existing.insert(r.moduleId, r);
    // Clearing the sync flag with each change marks the grant as not yet synced.
    auto setActive = [&](const RolePermission& r, bool active) {
        RolePermissionsCompanion c;
        c.isActive = active;
        c.isSync = false;
        c.updatedAt = now;
        m_db->update(p, c, p.rolePermissionId().equals(r.rolePermissionId));
    };
    // Say A and C are active, B is inactive, and B, C and D are wanted. A is switched off, B is
    // switched on, C is not written and keeps its sync flag, and D is inserted by the next loop.
    // An empty list switches every active grant off.
    for (auto it = existing.cbegin(); it != existing.cend(); ++it) {
        if (!wanted.contains(it.key()) && it->isActive)
            setActive(*it, false);
        else if (wanted.contains(it.key()) && !it->isActive)
            setActive(*it, true);
    }
    for (const QString& moduleId : wanted) {
        // Grants that already existed were settled above. A module whose only grant is deleted
        // gets a new row, since the map holds live ones only.
        if (existing.contains(moduleId))
            continue;
        RolePermissionsCompanion c;
        c.roleId = roleId;
        c.moduleId = moduleId;
        c.isActive = true;
        c.isSync = false;
        c.createdAt = now;
        c.updatedAt = now;
        c.deletedAt = std::optional<QDateTime>();
        m_db->insert(p, c);
    }
}

void RoleRepository::markRoleSynced(const QString& roleId)
{
    auto& t = m_db->roles();
    // As the update time is not set, it keeps the moment of the last real change.
    RolesCompanion c;
    c.isSync = true;
    m_db->update(t, c, t.roleId().equals(roleId));
}
