#pragma once

// StaffModel, declared in records/staff_model.json.
#include "models/records/staff_model.h"
