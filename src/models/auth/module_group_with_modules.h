#pragma once

#include "models/auth/module_group_model.h"
#include "models/auth/module_model.h"

#include <QList>

// A module group with its modules, for the role editor. Value equality over both members.
struct ModuleGroupWithModules {
    ModuleGroupModel moduleGroup;
    QList<ModuleModel> modules;

    bool operator==(const ModuleGroupWithModules& other) const = default;
};
