#include "models/auth/role_permission_model.h"

#include "models/auth/auth_json.h"

#include "models/records/role_permission_model_json.inc"
