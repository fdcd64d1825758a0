#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// `party-links <party>`: the SMS reminder and chat addresses of a party of the current company
// (given by id or by its exact name) with the balance the database holds now. Prints {"ok",
// "party", "name", "mobileNo", "balance", "reminder", "sms", "whatsapp"} or the error. Exit
// codes: 0 found; 1 no such party; 2 a wrong invocation.
namespace party_commands {

bool isCommand(const QString& name);
struct Output {
    int exitCode = 2;
    nlohmann::ordered_json json;
};
// Never throws.
Output run(const QString& name, const QStringList& arguments);
QString usage();

} // namespace party_commands
