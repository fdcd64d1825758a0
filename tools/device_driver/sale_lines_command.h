#pragma once

#include "command_output.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// The sale side of `editor-lines sale '<json>'`: opens a new sale document in the sale editor holder
// with the line grid's state behind it (the grid the phone cards drive), runs the steps one by
// one and prints every row's texts with the document's totals; with "save" the holder then saves.
//   {"type": 2, "party": "id", "save": false,
//    "steps": [{"priceMode": 1}, {"item": "id"}, {"qty": "2"}, {"price": "100"}, {"unit": "id"},
//              {"discPct": "10"}, {"discAmt": "20"}, {"total": "236"}, {"taxGroup": "id"},
//              {"barcode": "code"}, {"batches": [{"id": "batch id", "quantity": 2}]}, {"addRow": true}]}
// Each step works on "row" (default 0). Prints {"ok", "rows": [...], "totals": {...}} and, after a
// save, "saved" with the outcome and "id". Exit codes: 0 done (and saved when asked); 1 a step or
// the save refused; 2 a wrong invocation.
namespace sale_lines_command {

using Output = CommandOutputJson;
// Never throws.
QCoro::Task<Output> run(QStringList arguments);
QString usage();

} // namespace sale_lines_command
