#include "models/auth/role_model.h"

#include "models/auth/auth_json.h"

#include "models/records/role_model_json.inc"
