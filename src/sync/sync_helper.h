#pragma once

#include "sync/sync_registry.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

struct SyncQueueCompanion;

// The send-or-queue step that ends every local write of a record.
class SyncHelper {
public:
    // Queues `body` under `type` in a transaction of its own, then (online) sends it to `endpoint`
    // (SyncOutbox): when the answer's envelope has status true (whatever the HTTP status) the row
    // is removed and `markSynced` runs in one transaction; otherwise (offline, refused, a failed
    // send or a failing markSynced) the row waits for the replay. With `file`, the body's "logo"
    // member is set to the file's path first (so the queued body keeps it). Only files inside the
    // attachment folder are attached: callers import the user's pick with SyncAttachments::adopt
    // first; any other file (also a "logo" or "expense"."attachment" already in the body) is left
    // out. Only the queue insert raises. Writers that can should stage the row inside their own
    // write transaction instead (SyncOutbox::stage) so that record and row commit together.
    static QCoro::Task<void> syncOrQueue(QString endpoint, SyncJson body, QString type,
                                         std::optional<QString> file = std::nullopt,
                                         std::function<void()> markSynced = {});

    // Queues `body` under `type` with a new id (the queue row's id is returned). With `payload`,
    // the text written into the row is given there too.
    static QString enqueue(const SyncJson& body, const QString& type, QString* payload = nullptr);
    // The row enqueue writes for `body`: a new id, the body's compact text and its record id.
    static SyncQueueCompanion queueRow(const SyncJson& body, const QString& type);

    // The id found in `body` along `idPath`: alternatives separated by "|", each a dotted member
    // path; the first alternative that reaches a non-null value wins. Strings as they are, numbers
    // in their JSON text; none when no alternative reaches a value.
    static std::optional<QString> pluckId(const SyncJson& body, const QString& idPath);

    // True when the record `id` of sync type `type` has a body waiting in the queue. The pulls'
    // list handlers call it before overwriting a local record (see SyncQueueRepository).
    static bool hasUnsentChanges(const QString& type, const QString& id);
    static bool hasUnsentChanges(const QStringList& types, const QString& id);
    // True when a body waiting in the queue (a bill, a purchase, an adjustment, a transfer or an
    // item saved here and not sent yet) carries the batch `batchId` in its "batches": its quantity
    // here is newer than the server's.
    static bool batchInQueuedBody(const QString& batchId);

    // A copy of `payload` fit for a log line at any level: members that hold secrets (token,
    // password, otp, pin, passcode, secret, authorization, ...) or tell who a person is and how to
    // reach them (names, numbers, e-mail, addresses: isPersonalKey) are replaced by "***" at any depth.
    static SyncJson redactForLog(const SyncJson& payload);
    static QString logText(const SyncJson& payload);
    // A response body for a log line: a JSON body redacted like logText, anything else by its size.
    static QString responseLogText(const QByteArray& body);
};
