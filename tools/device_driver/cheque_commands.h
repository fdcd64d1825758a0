#pragma once

#include "device_commands.h"

// The cheque list as the cheque screen holds it, and its status changes through ChequeCubit as
// the screen makes them (after the same right: payments in for a received cheque, payments out
// for an issued one): `list-cheques` prints {"ok", "cheques": [{"id", "cheque_no", "amount",
// "status": "pending"|"deposited"|"bounced", "party", "payment_id", "direction": "in"|"out"}]};
// `set-cheque-status <cheque id> pending|bounced|deposited [account id]` prints {"ok", "cheque"}
// with the stored cheque, or {"ok": false, "error"} with the refusal. A deposit (or withdrawal of
// an issued cheque) needs the account the transfer panel asks for.
namespace cheque_commands {
bool handles(const QString& name);
QCoro::Task<nlohmann::ordered_json> run(DeviceCommand command);
QString usage();
} // namespace cheque_commands
