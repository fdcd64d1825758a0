#include "models/auth/staff_model.h"

#include "models/auth/auth_json.h"

#include "models/records/staff_model_json.inc"
