#pragma once

#include "device_commands.h"

// `list-documents '<json>'`: a phone document list as its screen loads it (pages of 20 appended)
// and the summary of the loaded rows.
namespace list_documents_command {
bool handles(const QString& name);
QCoro::Task<nlohmann::ordered_json> run(DeviceCommand command);
QString usage();
} // namespace list_documents_command
