/*
 * Stores which modules a role has been granted and answers questions about it. The reads skip
 * grants that have a deletion time, and those for a whole role also require the grant to be
 * active. The upsert looks for a clash first, then updates by id, and inserts only when the update
 * touched no row.
 */
#include "repositories/role_permission_repository.h"
#include "db/record_reads.h"

#include "db/app_database.h"
#include "db/tables/modules_table.h"
#include "db/tables/role_permissions_columns.h"

namespace {

RolePermissionModel toModel(const RolePermission& r)
{
    return db::namedColumnsOf<RolePermissionModel>(r);
}

} // namespace

RolePermissionRepository::RolePermissionRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

void RolePermissionRepository::insertRolePermission(const RolePermissionModel& grant)
{
    m_db->insert(m_db->rolePermissions(), db::namedColumnsOf<RolePermissionsCompanion>(grant));
}

// Inactive grants are found too, since only the deletion time is tested. The upsert relies on this
// to notice a clash with a grant that is switched off.
std::optional<RolePermissionModel> RolePermissionRepository::getPermissionByRoleAndModule(const QString& roleId, const QString& moduleId)
{
    auto& t = m_db->rolePermissions();
    return record_reads::one(m_db->select(t)
                                 .where(t.roleId().equals(roleId) && t.moduleId().equals(moduleId) && t.deletedAt().isNull()),
                             toModel);
}

std::optional<QString> RolePermissionRepository::upsertRolePermission(const RolePermissionModel& grant)
{
    // The pair stored under the same id is no clash but the row to update. A deleted grant of the
    // pair does not count, because the lookup skips it.
    if (auto same = getPermissionByRoleAndModule(grant.roleId, grant.moduleId); same && same->rolePermissionId != grant.rolePermissionId)
        return QStringLiteral("Permission for this role and module already exists");
    auto& t = m_db->rolePermissions();
    // The creation and deletion times are not set here, so an update leaves them as stored and
    // does not bring a deleted grant back.
    RolePermissionsCompanion c;
    c.roleId = grant.roleId;
    c.moduleId = grant.moduleId;
    c.isActive = grant.isActive;
    c.isSync = grant.isSync;
    c.updatedAt = grant.updatedAt;
    // The condition is the id alone, so a deleted row with this id is updated too and no second
    // row is added for it.
    if (m_db->update(t, c, t.rolePermissionId().equals(grant.rolePermissionId)) == 0)
        insertRolePermission(grant);
    return std::nullopt;
}

std::vector<RolePermissionModel> RolePermissionRepository::getPermissionsByRoleId(const QString& roleId)
{
    auto& t = m_db->rolePermissions();
    return record_reads::all(m_db->select(t).where(t.roleId().equals(roleId) && t.deletedAt().isNull() && t.isActive().equals(true)),
                             toModel);
}

QStringList RolePermissionRepository::getModuleKeysForRole(const QString& roleId)
{
    auto& p = m_db->rolePermissions();
    auto& m = m_db->modules();
    QStringList keys;
    // The inner join drops a grant whose module row is missing. A module that is switched off or
    // deleted gives no key even though the role's grant stays active.
    for (const auto& r : m_db->selectJoined(p)
                             .innerJoin(m, m.moduleId().equalsColumn(p.moduleId()))
                             .where(p.roleId().equals(roleId) && p.deletedAt().isNull() && p.isActive().equals(true)
                                    && m.deletedAt().isNull() && m.isActive().equals(true))
                             .get())
        keys << r.read(m).moduleKey;
    return keys;
}

QStringList RolePermissionRepository::getModuleNamesForRole(const QString& roleId)
{
    auto& p = m_db->rolePermissions();
    auto& m = m_db->modules();
    QStringList names;
    // The module's active flag is not tested here, unlike in getModuleKeysForRole. The two lists
    // can differ in length, and neither is ordered, so they must not be paired by position.
    for (const auto& r : m_db->selectJoined(p)
                             .innerJoin(m, m.moduleId().equalsColumn(p.moduleId()))
                             .where(p.roleId().equals(roleId) && p.deletedAt().isNull() && p.isActive().equals(true)
                                    && m.deletedAt().isNull())
                             .get())
        names << r.read(m).name;
    return names;
}

void RolePermissionRepository::markRolePermissionSynced(const QString& rolePermissionId)
{
    auto& t = m_db->rolePermissions();
    // Only the sync flag is written. The update time stays, so marking a grant as synced does not
    // look like a new change to it.
    RolePermissionsCompanion c;
    c.isSync = true;
    m_db->update(t, c, t.rolePermissionId().equals(rolePermissionId));
}
