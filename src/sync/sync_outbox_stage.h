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
QString stageAlongside(const SyncJson& body, OutboxSend send);

} // namespace sync_outbox
