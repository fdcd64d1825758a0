#pragma once

#include "command_output.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// The `item-form '<json>'` command: the item form as both layouts run it. The JSON holds the
// form's input as typed (texts, as the fields hold them); the command runs the form's checks in
// the order of the chosen layout ("layout": "phone", the default, or "desktop") and, when they
// pass and "save" is not false, saves the item through the item holder. Prints {"ok", "errors":
// [{"field", "message"}], "batch": {"row", "part", "message"}, "refused", "form": the values
// handed over, "itemId"}. Exit codes: 0 saved (or checked without a failure); 1 a check failed
// or the save failed; 2 a wrong invocation.
namespace item_form_command {

bool isCommand(const QString& name);
using Output = CommandOutputJson;
// Never throws.
QCoro::Task<Output> run(QStringList arguments);
QString usage();

} // namespace item_form_command
