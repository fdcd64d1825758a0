#pragma once

#include "sync/pending_bodies.h"
#include "sync/sync_outbox.h"
#include "sync/sync_registry.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sync_outbox {

// SyncOutbox::stage for a body the caller hands over: the same queue row, without a copy of
// the body first. `known`: the record's waiting rows as the caller read them just before in the
// same transaction (PendingBodies::lastRowOf), taken instead of read again.
QString stageTaken(SyncJson body, const QString& type, const std::optional<QString>& file = std::nullopt,
                   const PendingBodies::ReadRows* known = nullptr);

// Call inside the transaction of a change that moved another record as a side effect (a bill
// moving its party's balance, a payment link moving a bill's): stages that record's body under
// `send.queueType` as SyncOutbox::stage does, and the first send after the commit
// (SyncOutbox::sendStaged) sends it before its own row, so the record reaches the server with the
// change. A change that rolls back leaves no row, and its send then does nothing. `known` as for
// stageTaken.
QString stageAlongside(SyncJson body, StagedRecord send, const PendingBodies::ReadRows* known = nullptr);

// A body whose record is the body itself (its "id" and "version" at the top), written straight
// as its queue row's text instead of built as JSON first. It holds no file ("logo", "expense").
struct WrittenBody {
    std::optional<QString> id; // the body's "id" (none: null)
    qint64 version = 0;        // the body's "version", a whole number
    // The compact text of the body with `version` as the record's version; sets `depth` to how
    // deep the text nests (bounded_json::nestingDepth of it).
    std::function<std::string(qint64 version, int& depth)> write;
};

// SyncOutbox::stage for a written body of a type whose id path finds the body itself ("id", or
// none registered): the same queue row the body's JSON would give, the record's unsent older
// bodies removed with it and its version raised above theirs before the text is written. The send
// after the commit reads the row's text.
// Throws as stage does, and std::logic_error for a type whose record sits elsewhere in its body.
QString stageWritten(const WrittenBody& body, const QString& type);

// SyncOutbox::stageAll for written bodies of any type: `id` and `version` of each are those of its
// record (the object at the type's id path, which need not be the body itself). The same rows,
// written in the same order, as staging each body's JSON.
std::vector<QString> stageAllWritten(const std::vector<WrittenBody>& bodies, const QString& type);

// A copy of the body this process staged for the row `rowId`, while `payload` is still the row's
// text, as decoding that text would read it; none otherwise (the caller decodes the text).
std::optional<SyncJson> stagedBodyOf(const QString& rowId, const QString& payload);

} // namespace sync_outbox
