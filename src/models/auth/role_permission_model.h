#pragma once

// RolePermissionModel, declared in records/role_permission_model.json.
#include "models/records/role_permission_model.h"
