#pragma once

#include "device_commands.h"

// `list-batches <item id>`: every batch of the item as this device stores it (removed ones too),
// each {"id", "batch_number", "quantity", "deleted", "is_synced"}, and the item's stock per
// warehouse {"warehouse_id", "quantity"}, read straight from the tables.
namespace batch_rows_command {
bool handles(const QString& name);
nlohmann::ordered_json run(const DeviceCommand& command);
} // namespace batch_rows_command
