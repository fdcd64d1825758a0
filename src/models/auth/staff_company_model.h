#pragma once

// StaffCompanyModel, declared in records/staff_company_model.json.
#include "models/records/staff_company_model.h"
