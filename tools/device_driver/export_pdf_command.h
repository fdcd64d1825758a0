#pragma once

#include "device_commands.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

// export-pdf <party-list|party-details|account-statement|stock-transfer> [id] <out.pdf> [--print]:
// the party list, a party's statement, a bank or cash account's statement or a stock transfer of
// the stored file written as its PDF through the report PDF frame (and, with --print, sent to
// the default printer). Prints {"ok", "file", "pages", "rows", "totals"}.
namespace export_pdf_command {

bool isExportPdfCommand(const QString& name);
QCoro::Task<nlohmann::ordered_json> run(DeviceCommand command);
// export-sheet <party-list|account-statement|stock-transfer|item-stock> [id] <csv|xlsx> <out>:
// the same documents, and an item's stock workbook (its 500 latest movements), as a CSV file or
// a workbook through the spreadsheet frame, the document's right checked. Prints {"ok", "file",
// "rows", "totals"}.
bool isExportSheetCommand(const QString& name);
QCoro::Task<nlohmann::ordered_json> runSheet(DeviceCommand command);
QString usage();
// The --print flag as given to the driver. The option itself is the report command's (one
// --print for both: a parser refuses a second option of the same name).
QStringList optionArguments(const QCommandLineParser& parser);

} // namespace export_pdf_command
