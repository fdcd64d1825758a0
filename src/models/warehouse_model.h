#pragma once

// WarehouseModel and WarehousesItemsModel, declared in records/warehouse_model.json.
#include "models/records/warehouse_model.h"
