#pragma once

// AdditionalChargeModel, declared in records/additional_charge_model.json.
#include "models/records/additional_charge_model.h"
