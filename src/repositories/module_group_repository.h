#pragma once

#include "models/auth/module_group_model.h"

#include <memory>
#include <optional>
#include <vector>

class AppDatabase;

// The `module_groups` table. Every method throws db::DatabaseException when the database fails.
class ModuleGroupRepository {
public:
    explicit ModuleGroupRepository(std::shared_ptr<AppDatabase> database);

    void insertModuleGroup(const ModuleGroupModel& group);
    // The live group of this name.
    std::optional<ModuleGroupModel> getModuleGroupByName(const QString& name);
    // The server's copy; refuses ("Module group with name "…" already exists") a second group of
    // the same name under another id, writing nothing.
    std::optional<QString> upsertModuleGroup(const ModuleGroupModel& group);
    // Live, active groups by name.
    std::vector<ModuleGroupModel> getAllModuleGroups();

private:
    std::shared_ptr<AppDatabase> m_db;
};
