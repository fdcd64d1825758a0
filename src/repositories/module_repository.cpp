#include "repositories/module_repository.h"
#include "db/record_reads.h"

#include "db/app_database.h"
#include "db/tables/modules_columns.h"

namespace {

ModuleModel toModel(const Module& r)
{
    return db::namedColumnsOf<ModuleModel>(r);
}

} // namespace

ModuleRepository::ModuleRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

void ModuleRepository::insertModule(const ModuleModel& module)
{
    m_db->insert(m_db->modules(), db::namedColumnsOf<ModulesCompanion>(module));
}

std::optional<ModuleModel> ModuleRepository::getModuleByNameAndGroup(const QString& name, const QString& moduleGroupId)
{
    auto& t = m_db->modules();
    return record_reads::one(m_db->select(t)
                                 .where(t.name().equals(name) && t.moduleGroupId().equals(moduleGroupId) && t.deletedAt().isNull()),
                             toModel);
}

std::optional<QString> ModuleRepository::upsertModule(const ModuleModel& module)
{
    if (auto same = getModuleByNameAndGroup(module.name, module.moduleGroupId); same && same->moduleId != module.moduleId)
        return QStringLiteral("Module with name \"%1\" already exists in this group").arg(module.name);
    auto& t = m_db->modules();
    ModulesCompanion c;
    c.moduleGroupId = module.moduleGroupId;
    c.name = module.name;
    c.moduleKey = module.moduleKey;
    c.isActive = module.isActive;
    c.isSync = module.isSync;
    c.updatedAt = module.updatedAt;
    if (m_db->update(t, c, t.moduleId().equals(module.moduleId)) == 0)
        insertModule(module);
    return std::nullopt;
}

std::vector<ModuleModel> ModuleRepository::getAllModules()
{
    auto& t = m_db->modules();
    return record_reads::all(m_db->select(t).where(t.deletedAt().isNull() && t.isActive().equals(true)).orderBy({t.name().asc()}),
                             toModel);
}

std::vector<ModuleModel> ModuleRepository::getModulesByGroupId(const QString& moduleGroupId)
{
    auto& t = m_db->modules();
    return record_reads::all(m_db->select(t)
                                 .where(t.moduleGroupId().equals(moduleGroupId) && t.deletedAt().isNull() && t.isActive().equals(true)),
                             toModel);
}
