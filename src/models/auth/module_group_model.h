#pragma once

// ModuleGroupModel, declared in records/module_group_model.json.
#include "models/records/module_group_model.h"
