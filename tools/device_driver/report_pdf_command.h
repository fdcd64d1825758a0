#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// The `report-pdf <report> <inputs.json> <out.pdf>` command: a report's PDF from the inputs its
// PDF entry takes, given as JSON (the rows and the period or day, as the usage text lists them),
// through the report's own design; the right of the report's section is checked as the export
// checks it. Prints {"ok", "file", "pages", "rows", "totals"} (totals: the sums of the rows'
// number fields, or the report's own totals). Exit codes: 0 written; 1 refused or failed (no right,
// a design failure such as a GSTR-1 month outside 1 to 12); 2 a wrong invocation or unreadable inputs.
namespace report_pdf_command {

bool isCommand(const QString& name);
struct Output {
    int exitCode = 2;
    nlohmann::ordered_json json;
};
// Never throws.
QCoro::Task<Output> run(QStringList arguments);
QString usage();

} // namespace report_pdf_command
