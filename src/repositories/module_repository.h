#pragma once

#include "models/auth/module_model.h"

#include <memory>
#include <optional>
#include <vector>

class AppDatabase;

// The `modules` table: the permission modules and their keys. Every method throws
// db::DatabaseException when the database fails.
class ModuleRepository {
public:
    explicit ModuleRepository(std::shared_ptr<AppDatabase> database);

    void insertModule(const ModuleModel& module);
    // The live module of this name in this group.
    std::optional<ModuleModel> getModuleByNameAndGroup(const QString& name, const QString& moduleGroupId);
    // The server's copy; refuses ("Module with name "…" already exists in this group") a second
    // module of the same name in the group under another id, writing nothing.
    std::optional<QString> upsertModule(const ModuleModel& module);
    // Live, active modules by name.
    std::vector<ModuleModel> getAllModules();
    std::vector<ModuleModel> getModulesByGroupId(const QString& moduleGroupId);

private:
    std::shared_ptr<AppDatabase> m_db;
};
