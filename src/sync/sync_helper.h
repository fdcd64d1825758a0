#pragma once

#include "sync/sync_registry.h"

#include <QString>

#include <optional>

struct SyncQueueCompanion;

// The queue rows' own helpers: writing a row, finding a record's id in a body, asking whether a
// record has a body waiting, and the redacted text of a body for the log. A record is sent
// through the outbox (SyncOutbox).
class SyncHelper {
public:
    // Queues `body` under `type` with a new id (the queue row's id is returned). With `payload`,
    // the text written into the row is given there too.
    static QString enqueue(const SyncJson& body, const QString& type, QString* payload = nullptr);
    // The row enqueue writes for `body`: a new id, the body's compact text and its record id.
    static SyncQueueCompanion queueRow(const SyncJson& body, const QString& type);

    // The id found in `body` along `idPath`: alternatives separated by "|", each a dotted member
    // path; the first alternative that reaches a non-null value wins. Strings as they are, numbers
    // in their JSON text; none when no alternative reaches a value.
    static std::optional<QString> pluckId(const SyncJson& body, const QString& idPath);
    // The id pluckId finds in a queued body of `type` along the type's registered id path
    // (else "<type>.id|id"): the queue's reader of the record a row carries.
    static std::optional<QString> carriedId(const SyncJson& body, const QString& type);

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
