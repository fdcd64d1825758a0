#pragma once

#include "device_commands.h"

// The printed-document commands of the driver: a stored sale or purchase written as an invoice
// PDF in a chosen layout, and a payment written as its receipt PDF. They need a GUI application
// object (fonts), which main creates for them.
bool isPdfCommand(const QString& name);
QCoro::Task<nlohmann::ordered_json> runPdfCommand(DeviceCommand command);
QString pdfCommandUsage();
