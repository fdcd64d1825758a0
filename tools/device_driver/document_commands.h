#pragma once

#include "device_commands.h"

// The document commands of the driver: create, edit and delete any sale or purchase document
// through SaleCubit and PurchaseCubit from a JSON description, and print a stored document with
// its effects.
bool isDocumentCommand(const QString& name);
QCoro::Task<nlohmann::ordered_json> runDocumentCommand(DeviceCommand command);
QString documentCommandUsage();
