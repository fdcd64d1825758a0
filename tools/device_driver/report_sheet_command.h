#pragma once

#include "report_pdf_command.h"

#include <QString>
#include <QStringList>

// The `report-sheet <report> <csv|xlsx> <inputs.json> <out>` command: a report's CSV file or
// workbook from the same JSON inputs as report-pdf, through the report's own spreadsheet design;
// the right of the report's section is checked as the export checks it. Prints {"ok", "file",
// "rows", "totals"}. Exit codes as report-pdf's.
namespace report_sheet_command {

bool isCommand(const QString& name);
// Never throws.
QCoro::Task<report_pdf_command::Output> run(QStringList arguments);
QString usage();

} // namespace report_sheet_command
