#pragma once

// RoleModel, declared in records/role_model.json.
#include "models/records/role_model.h"
