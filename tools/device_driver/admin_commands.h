#pragma once

#include "device_commands.h"

// The administration commands of the driver: firms, staff members with their devices and roles,
// each through the screens' state holders with the signed-in user's rights.
bool isAdminCommand(const QString& name);
QCoro::Task<nlohmann::ordered_json> runAdminCommand(DeviceCommand command);
QString adminCommandUsage();
