#include "models/auth/staff_company_model.h"

#include "models/auth/auth_json.h"

#include "models/records/staff_company_model_json.inc"
