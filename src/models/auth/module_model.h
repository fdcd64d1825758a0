#pragma once

// ModuleModel, declared in records/module_model.json.
#include "models/records/module_model.h"
