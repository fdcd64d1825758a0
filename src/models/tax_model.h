#pragma once

// TaxGroupModel and TaxRateModel, declared in records/tax_model.json.
#include "models/records/tax_model.h"
#include "models/stored_codes.h"
