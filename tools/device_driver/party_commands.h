#pragma once

#include "command_output.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// `party-links <party>`: the SMS reminder and chat addresses of a party of the current company
// (given by id or by its exact name) with the balance the database holds now. Prints {"ok",
// "party", "name", "mobileNo", "balance", "reminder", "sms", "whatsapp"} or the error. Exit
// codes: 0 found; 1 no such party; 2 a wrong invocation.
// `party-reminder <party> <out.png>`: the payment reminder picture of a customer who owes (the
// balance the database holds now), drawn as the phone page draws it for a 390-pixel window at
// pixel ratio 2. Prints {"ok", "party", "path", "amount", "logicalWidth", "logicalHeight",
// "width", "height"}; exit 1 when the party is unknown, owes nothing or the file cannot be written.
namespace party_commands {

bool isCommand(const QString& name);
using Output = CommandOutputJson;
// Never throws.
Output run(const QString& name, const QStringList& arguments);
QString usage();

} // namespace party_commands
