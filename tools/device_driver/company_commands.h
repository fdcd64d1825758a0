#pragma once

#include "device_commands.h"

// The company commands of the driver: add a top-level company and change one, through the
// company holder with the session user's rights.
bool isCompanyCommand(const QString& name);
QCoro::Task<nlohmann::ordered_json> runCompanyCommand(DeviceCommand command);
QString companyCommandUsage();
