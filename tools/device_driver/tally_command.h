#pragma once

#include "command_output.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// The `tally-export <xml|json|excel> <folder>` command: exports the books to Tally through the
// export state holder (the signed-in user's `reports` right is checked there), the folder
// answering the folder picker. Prints {"ok", "state", "folder", "files": {name: bytes}} or the
// error's text. Exit codes: 0 exported; 1 refused, failed or cancelled; 2 a wrong invocation.
namespace tally_command {

bool isCommand(const QString& name);
using Output = CommandOutputJson;
// Never throws.
QCoro::Task<Output> run(QStringList arguments);
QString usage();

} // namespace tally_command
