#pragma once

#include "models/pos/pos_terminal_session_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

// What became of a session sent to the server.
enum class SessionSyncOutcome {
    accepted, // the server holds it; the local row is marked synced
    queued,   // offline or no answer: a "terminal_session" row waits for the replay
    refused,  // the server said no (for example the terminal is open on another device)
};
struct SessionSyncResult {
    SessionSyncOutcome outcome = SessionSyncOutcome::queued;
    QString message; // the server's message when refused (English)
    bool operator==(const SessionSyncResult&) const = default;
};

namespace pos_session_sync {

// Sends the session (its JSON without "is_synced", under "pos_terminal_session") to
// "/pos-terminal-sessions/sync" after staging its queue row. Accepted: the session is stored as
// synced and the queue row goes. Refused: the queue row goes (a replay would be refused again); an
// opening the server refused is removed locally, so no active row stays. A failed send leaves the
// row queued. Throws only when the queue row cannot be written.
QCoro::Task<SessionSyncResult> send(PosTerminalSessionModel session);

} // namespace pos_session_sync
