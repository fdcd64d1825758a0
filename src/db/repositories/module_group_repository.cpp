/*
 * Reads and writes module groups, keeping names unique among groups that are not deleted. That
 * rule lives in upsertModuleGroup; insertModuleGroup does not check it.
 */
#include "db/repositories/module_group_repository.h"
#include "db/record_reads.h"

#include "db/app_database.h"
#include "db/repositories/record_rows.h"
#include "db/tables/module_groups_table.h"

namespace {

// Values are assigned by position, so their order has to match the field order of
// ModuleGroupModel.
ModuleGroupModel toModel(const ModuleGroup& r)
{
    return ModuleGroupModel{r.moduleGroupId, r.name, r.isActive, r.isSync, r.createdAt, r.updatedAt, r.deletedAt};
}

} // namespace

ModuleGroupRepository::ModuleGroupRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

void ModuleGroupRepository::insertModuleGroup(const ModuleGroupModel& group)
{
    ModuleGroupsCompanion c;
    c.moduleGroupId = group.moduleGroupId;
    c.name = group.name;
    c.isActive = group.isActive;
    c.isSync = group.isSync;
    record_rows::copyStamps(group, c);
    m_db->insert(m_db->moduleGroups(), c);
}

std::optional<ModuleGroupModel> ModuleGroupRepository::getModuleGroupByName(const QString& name)
{
    auto& t = m_db->moduleGroups();
    return record_reads::one(m_db->select(t).where(t.name().equals(name) && t.deletedAt().isNull()), toModel);
}

// Returns a message when another live group holds the name, and nullopt once the group is stored.
// Saving a group under its own name passes, because the ids are equal.
std::optional<QString> ModuleGroupRepository::upsertModuleGroup(const ModuleGroupModel& group)
{
    if (auto same = getModuleGroupByName(group.name); same && same->moduleGroupId != group.moduleGroupId)
        return QStringLiteral("Module group with name \"%1\" already exists").arg(group.name);
    auto& t = m_db->moduleGroups();
    ModuleGroupsCompanion c;
    c.name = group.name;
    c.isActive = group.isActive;
    c.isSync = group.isSync;
    c.updatedAt = group.updatedAt;
    // No row updated means the id is new, so the group is inserted with all its stamps; an update
    // writes only updated_at among them.
    if (m_db->update(t, c, t.moduleGroupId().equals(group.moduleGroupId)) == 0)
        insertModuleGroup(group);
    return std::nullopt;
}

// Lists groups that are both active and not deleted, sorted by name.
std::vector<ModuleGroupModel> ModuleGroupRepository::getAllModuleGroups()
{
    auto& t = m_db->moduleGroups();
    return record_reads::all(m_db->select(t).where(t.deletedAt().isNull() && t.isActive().equals(true)).orderBy({t.name().asc()}),
                             toModel);
}
