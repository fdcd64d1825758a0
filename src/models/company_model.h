#pragma once

// CompanyModel, StateModel and FinancialYearModel, declared in records/company_model.json.
#include "models/records/company_model.h"
