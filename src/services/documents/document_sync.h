#pragma once

#include "sync/sync_outbox.h"
#include "sync/sync_outbox_stage.h"
#include "sync/sync_registry.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace document_sync {

// Writes the queue row of `body` under `type`; call inside the change's transaction. Throws
// when the row cannot be written, so the change rolls back with it.
QString stage(SyncJson body, const QString& type);
// stage for a document body written straight as text (sync_outbox::stageWritten).
QString stage(const sync_outbox::WrittenBody& body, const QString& type);
// After the commit: sends the staged body; an accepted send removes the row and runs
// onAccepted, anything else leaves the row for the replay. Never throws.
QCoro::Task<void> send(StagedRecord send);

// The sends of committed changes, kept off the path of the change's caller. Each change's bodies
// go one after the other (each as `send` sends it), and the changes in the order they were handed
// over, from the event loop's next turn. Their rows were queued in the change's transaction: a
// send that never runs (the program ends first) leaves its row for the replay. A send touches
// only the repositories, never the holder that made the change, so it may outlive the holder.
void sendAfterCommit(std::vector<StagedRecord> sends);
// sendAfterCommit for a caller that waits for its own bodies: ends once they have been sent,
// behind the bodies handed over before them.
QCoro::Task<void> sendInTurn(std::vector<StagedRecord> sends);
// How many bodies handed over are waiting for their send or being sent.
int sendsWaiting();
// Ends once every body handed over so far has been sent (or left for the replay).
QCoro::Task<void> sendsEnded();
// Turns the event loop until no body handed over is waiting, for at most `within`; true when
// none is. For the program's exit and a command-line instance, before the database closes.
bool drainSends(std::chrono::milliseconds within);
// Drops the bodies still waiting (their rows stay queued) and lets a send on its way end without
// going on to the next; for tests that start afresh.
void forgetSendsForTests();

} // namespace document_sync
