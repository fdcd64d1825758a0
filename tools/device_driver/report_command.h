#pragma once

#include "report_runner.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDate>
#include <QList>
#include <QStringList>

// The `report <type> [filters] [--format json|csv]` command: the type as ReportType names it, the
// period from --preset (the report filters' preset rule), --from/--to (dates; the end at 23:59:59),
// --day or --months, the other filters as given; then the runner registered for the type.
//
// Exit codes: 0 the report loaded ({"ok": true, "type", "period", ...the runner's JSON} or, with
// --format csv, the report's CSV file as the report file writer writes it); 1 the report was
// refused or failed ({"ok": false, "error"}: no right, no company, a period that starts after it
// ends, ...); 2 the invocation is wrong (unknown type or preset, a malformed date, filters that
// exclude each other, no runner for the type).
namespace report_runner {

struct CommandOutput {
    int exitCode = 2;
    // What goes to standard output: one JSON line, or the CSV bytes.
    QByteArray output;
    // The JSON object (null when the output is CSV).
    nlohmann::ordered_json json;
};

bool isReportCommand(const QString& name);
// The command's options, for the driver's command-line parser.
QList<QCommandLineOption> commandOptions();
// The report options `parser` holds, written back as arguments ("--preset", "This Month", ...).
QStringList optionArguments(const QCommandLineParser& parser);
// Runs `report` with its arguments (the type first, then the options); presets are worked out on
// `today` (the current date when null). Never throws.
QCoro::Task<CommandOutput> runCommand(QStringList arguments, QDate today = QDate());
QString commandUsage();

// A date-time as the report JSON writes it: local "yyyy-MM-ddTHH:mm:ss"; null when absent.
nlohmann::ordered_json jsonDateTime(const std::optional<QDateTime>& value);
// {"from": ..., "to": ...} of a period (both null when there is none).
nlohmann::ordered_json periodJson(const std::optional<reports::ReportPeriod>& period);

} // namespace report_runner
