#pragma once

#include "models/pos/pos_terminal_session_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ApiClient;
class AppDatabase;
class PosTerminalSessionRepository;
class SyncQueueRepository;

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

// The checks before a till is opened or closed: the right `pos`, a connection, and a cash count
// that is a number of 0 or more (`cashName` starts its refusal, "Opening cash" or "Closing cash").
// The text of the first check that fails, none when all pass.
QCoro::Task<std::optional<QString>> tillRefusal(double cash, QString cashName);

} // namespace pos_session_sync

// Queues and sends a till session's opening or closing to the server.
class PosSessionSync {
public:
    struct Parts {
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<PosTerminalSessionRepository> sessions;
        std::shared_ptr<SyncQueueRepository> queue;
        // Asked at each send: the client the program holds then.
        std::function<std::shared_ptr<ApiClient>()> api;
    };
    explicit PosSessionSync(Parts parts);

    // Call inside the transaction that writes the session: queues its body (its JSON without
    // "is_synced", under "pos_terminal_session") as a "terminal_session" row in place of its older
    // queued ones, and returns the row's id. Throws when the row cannot be written.
    QString stage(const PosTerminalSessionModel& session) const;
    // After that commit: sends the staged row to "/pos-terminal-sessions/sync". Accepted: the
    // session is stored as synced and the queue row goes. Refused: the queue row goes (a replay
    // would be refused again); an opening the server refused is removed locally, so no active row
    // stays. A failed send leaves the row queued.
    QCoro::Task<SessionSyncResult> sendStaged(PosTerminalSessionModel session, QString rowId) const;
    // For a session already committed: stage in a transaction of its own, then sendStaged. Throws
    // only when the queue row cannot be written.
    QCoro::Task<SessionSyncResult> send(PosTerminalSessionModel session) const;

private:
    const Parts m_parts;
};
