#include "models/auth/module_model.h"

#include "models/auth/auth_json.h"

#include "models/records/module_model_json.inc"
