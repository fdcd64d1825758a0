#include "models/auth/module_group_model.h"

#include "models/auth/auth_json.h"

#include "models/records/module_group_model_json.inc"
