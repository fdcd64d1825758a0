#pragma once

#include "sync/sync_outbox.h"
#include "sync/sync_registry.h"

#include <QString>

#include <optional>

namespace sync_outbox {

// SyncOutbox::stage for a body the caller hands over: the same queue row, without a copy of
// the body first.
QString stageTaken(SyncJson body, const QString& type, const std::optional<QString>& file = std::nullopt);

// Call inside the transaction of a change that moved another record as a side effect (a bill
// moving its party's balance, a payment link moving a bill's): stages that record's body under
// `send.queueType` as SyncOutbox::stage does, and the first send after the commit
// (SyncOutbox::sendStaged) sends it before its own row, so the record reaches the server with the
// change. A change that rolls back leaves no row, and its send then does nothing.
QString stageAlongside(SyncJson body, OutboxSend send);

// A copy of the body this process staged for the row `rowId`, while `payload` is still the row's
// text, as decoding that text would read it; none otherwise (the caller decodes the text).
std::optional<SyncJson> stagedBodyOf(const QString& rowId, const QString& payload);

} // namespace sync_outbox
