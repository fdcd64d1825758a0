#pragma once

#include "sync/sync_registry.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class AppDatabase;

// One record on its way through the outbox: the queue row staged inside the record's own
// transaction (queueRowId, set by SyncOutbox::stage), where the row goes once that transaction has
// committed, and what an answer does to the local record. State holders, services and
// repositories all hand their records over in this form.
struct StagedRecord {
    QString queueRowId;   // the staged queue row ("" until staged)
    QString endpoint;     // e.g. "/sales/sync"
    QString queueType;    // the queue row's type, e.g. "sale_order"
    QString conflictType; // entity type of a 409 conflict row ("" = none)
    QString recordId;
    // An attachment (the body's "logo"); only a file inside the attachment folder is sent.
    std::optional<QString> file;
    // Marks the record synced; runs in the transaction that removes the queue row.
    std::function<void(std::optional<qint64> serverVersion)> onAccepted;
    // Flags the record after a 409 with conflict data; runs in the transaction that removes the row.
    std::function<void(bool hasConflict)> setConflictState;
    QString logTag; // optional prefix of the log lines, e.g. "[Party]"
};

// The transactional outbox: a record and its sync-queue row are written in one transaction, and
// the send happens only after the commit. A crash at any point leaves either nothing or the record
// with its queue row, which the replay delivers.
class SyncOutbox {
public:
    // Call inside the open database transaction that writes the record: writes one sync-queue row
    // holding `body` under `type` and returns its id. The record's unsent older bodies that the new
    // one replaces are removed with it, and its version is raised above theirs (PendingBodies). With `file`, the body's "logo" is set to it
    // when it lies inside the attachment folder; files outside the folder are dropped from the body.
    // Throws on database failures (the caller's transaction then rolls back), and with
    // notSavedInMemoryText() when the database fell back to memory (the user's file could not be
    // opened): nothing is saved as if it were the user's file.
    static QString stage(const SyncJson& body, const QString& type, const std::optional<QString>& file = std::nullopt);
    // stage for a record described whole: writes the queue row of `body` under `record.queueType`
    // (with `record.file`) and returns the record with its queueRowId set. Throws as stage does.
    static StagedRecord stage(const SyncJson& body, StagedRecord record);
    // stage for many bodies of one kind (no files): the same rows as staging each in turn, with
    // the queue read once. Returns the rows' ids in the order of `bodies`.
    static std::vector<QString> stageAll(std::vector<SyncJson> bodies, const QString& type);

    // Call after the commit. Online, sends the staged row's body to `staged.endpoint`:
    // accepted (a 2xx answer with envelope status true whose data names the record: its "id", or
    // "synced_ids") -> removes the row and runs onAccepted in one small transaction; 409 with conflict
    // data -> stores the conflict, flags the record and removes the row (a 409 whose server copy has
    // the same version and content as the record sent counts as accepted); anything else (offline,
    // refused, time-out, garbage answer, a failing onAccepted) leaves the row for the replay.
    // A row already gone or being sent by the replay is not sent again. A send of a record waits
    // for the record's send in flight; a row replaced by a newer body before its answer came
    // changes nothing locally; a row with an older body of the record still queued is left for the
    // replay (PendingBodies). Never throws.
    static QCoro::Task<void> sendStaged(StagedRecord staged);
    // For a record already committed: runs `stage` in a transaction of its own, then sends what it
    // staged. Only the staging raises.
    static QCoro::Task<void> stageAndSend(std::function<StagedRecord()> stage);
    // Sends several staged rows one after the other, in the order given; one the server does not
    // take stays queued for the replay. Never throws.
    static QCoro::Task<void> sendAll(std::vector<StagedRecord> staged);

    // "Nothing was saved: the database file could not be opened." in the session's language.
    static QString notSavedInMemoryText();
    // True when the opening ended in an in-memory database instead of the user's file.
    static bool databaseIsMemoryFallback(AppDatabase& database);

    // The one place that tells whether a queue row is being sent right now (by sendStaged or the
    // replay), so that a row is never sent twice at once. claim returns false when it already is.
    static bool claim(const QString& queueRowId);
    static void release(const QString& queueRowId);
    // How many queue rows are being sent right now.
    static int sendsInFlight();

    // True when a 409 answer's `data` says the server already holds what was sent: its
    // "server_version" equals the sent record's version and every member of the sent record (but
    // "version") has the same value in "server_data". `sentBody` is the body as posted; the record
    // is the member object whose "id" is `recordId`, or the body itself.
    static bool isResendOfHeldRecord(const SyncJson& data, const SyncJson& sentBody, const QString& recordId);
};

// Holds the claim on one queue row for a scope (held false: somebody else is sending it).
struct SyncOutboxClaim {
    QString id;
    bool held = false;
    explicit SyncOutboxClaim(QString rowId)
        : id(std::move(rowId))
        , held(SyncOutbox::claim(id))
    {
    }
    ~SyncOutboxClaim()
    {
        if (held)
            SyncOutbox::release(id);
    }
    SyncOutboxClaim(const SyncOutboxClaim&) = delete;
    SyncOutboxClaim& operator=(const SyncOutboxClaim&) = delete;
};
