#pragma once

#include "device_commands.h"

// The point-of-sale commands of the driver: terminals (add, edit, delete, list), opening a cash
// session, checking carts out through PosCubit (several at once) and closing the session against
// the counted cash. Each goes through the same state holders the counter screens use.
bool isPosCommand(const QString& name);
QCoro::Task<nlohmann::ordered_json> runPosCommand(DeviceCommand command);
QString posCommandUsage();
