#pragma once

#include "device_commands.h"

// The printing commands of the driver: the receipt bytes of a stored document and the label PDF
// of an item, written to files.
bool isPrintCommand(const QString& name);
QCoro::Task<nlohmann::ordered_json> runPrintCommand(DeviceCommand command);
QString printCommandUsage();
