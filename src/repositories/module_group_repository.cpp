#include "repositories/module_group_repository.h"
#include "db/record_reads.h"

#include "db/app_database.h"
#include "db/tables/module_groups_columns.h"

namespace {

ModuleGroupModel toModel(const ModuleGroup& r)
{
    return db::namedColumnsOf<ModuleGroupModel>(r);
}

} // namespace

ModuleGroupRepository::ModuleGroupRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

void ModuleGroupRepository::insertModuleGroup(const ModuleGroupModel& group)
{
    m_db->insert(m_db->moduleGroups(), db::namedColumnsOf<ModuleGroupsCompanion>(group));
}

std::optional<ModuleGroupModel> ModuleGroupRepository::getModuleGroupByName(const QString& name)
{
    auto& t = m_db->moduleGroups();
    return record_reads::one(m_db->select(t).where(t.name().equals(name) && t.deletedAt().isNull()), toModel);
}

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
    if (m_db->update(t, c, t.moduleGroupId().equals(group.moduleGroupId)) == 0)
        insertModuleGroup(group);
    return std::nullopt;
}

std::vector<ModuleGroupModel> ModuleGroupRepository::getAllModuleGroups()
{
    auto& t = m_db->moduleGroups();
    return record_reads::all(m_db->select(t).where(t.deletedAt().isNull() && t.isActive().equals(true)).orderBy({t.name().asc()}),
                             toModel);
}
