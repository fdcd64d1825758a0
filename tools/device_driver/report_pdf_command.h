#pragma once

#include "command_output.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include "models/report_models/report_type.h"
#include "services/reports/report_document.h"
#include "report_pdf_inputs.h"

#include <nlohmann/json.hpp>

#include <optional>

// The `report-pdf <report> <inputs.json> <out.pdf>` command: a report's PDF from the inputs its
// PDF entry takes, given as JSON (the rows and the period or day, as the usage text lists them),
// through the report's own design; the right of the report's section is checked as the export
// checks it. Prints {"ok", "file", "pages", "rows", "totals"} (totals: the sums of the rows'
// number fields, or the report's own totals). Exit codes: 0 written; 1 refused or failed (no right,
// a design failure such as a GSTR-1 month outside 1 to 12); 2 a wrong invocation or unreadable inputs.
namespace report_pdf_command {

// A report's document read from its JSON inputs (the usage text lists them), with the number of
// its rows and its totals; none when the report takes no JSON inputs. Throws std::runtime_error
// with the cause when the inputs cannot be read.
using ReportInputs = Built;
std::optional<ReportInputs> readInputs(ReportType type, const nlohmann::ordered_json& inputs);

bool isCommand(const QString& name);
using Output = CommandOutputJson;
// {"ok": false, "error": message} with the exit code.
Output failure(int code, const std::string& message);
// The JSON object of the inputs file at `path` into `inputs`; the failure to answer with (exit
// code 2) when the file cannot be read or holds no JSON object.
std::optional<Output> readInputsFile(const QString& path, nlohmann::ordered_json& inputs);
// Never throws.
QCoro::Task<Output> run(QStringList arguments);
QString usage();

} // namespace report_pdf_command
