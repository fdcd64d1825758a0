#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>

#include <nlohmann/json.hpp>

// "import-items <file.csv> --warehouse <id> [--mapping '<json>'] [--no-auto-code]
// [--no-auto-category] [--dry-run]": the file through the program's reader, column mapping,
// row checks and save; "bulk-items '<json rows>' --warehouse <id>": rows of field keys through the
// same save. Both print the cell messages and the counts.
namespace import_commands {

bool isImportCommand(const QString& name);
QList<QCommandLineOption> commandOptions();
// The options given, as arguments for runCommand.
QStringList optionArguments(const QCommandLineParser& parser);
// Throws DeviceCommandError for a command that cannot run.
QCoro::Task<nlohmann::ordered_json> runCommand(QString name, QStringList arguments);
QString usage();

} // namespace import_commands
