#pragma once

#include "sync/sync_registry.h"

#include <QString>

#include <optional>

// Payments in and out as versioned records: a payment's edit, deletion or cheque change raises
// its version, so the server meets another device's edit of the same version with a conflict. A
// payment's body carries its whole set of lines (its own lines, both halves of each link, and the
// halves an edit took away, as removed); the winner of a settled conflict is applied the same
// way, whole.
namespace payment_sync {

// The replay types "payment", "payment_update" and "payment_delete" and the conflict type "payment".
void registerTypes();

// The winner of a settled conflict of a payment, with `version`: its header, its lines and account
// entries as the winner lists them (the device's others removed), the balances of the documents
// its links settle (the server's, when the winner names them in "updated_linked_transactions";
// else moved by what the links changed) and its party's balance, by what the winner's amount
// differs from the device's copy. Runs inside the caller's transaction; throws on a winner that
// cannot be stored.
void applyWinner(const SyncJson& record, qint64 version);

// The device's payment as its sync route takes it (none when it holds no live payment of the id).
std::optional<SyncJson> currentBody(const QString& id);

} // namespace payment_sync
