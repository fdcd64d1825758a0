#pragma once

#include "db/tables/sync_queue_table.h"
#include "sync/sync_registry.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The bodies of one record that wait in the sync queue. A record is told by its family (the queue
// type without "_delete"/"_update": "sale_order" and "sale_order_delete" are one family) and its
// id; its kind is the queue type itself. The rules that keep the server holding what the device
// last saved:
// - at most one pending body per record and kind: a newer body replaces the unsent older one in
//   the same transaction; a deletion replaces every pending body of its record (any kind);
// - the version of a staged body is above the version of every body it replaces, so a body that
//   reached the server without the device hearing of it never outranks the newer one;
// - bodies of one record are sent one at a time and in the order they were queued: a send waits
//   for the record's send in flight, and the queue replay skips the later rows of a record whose
//   earlier row failed;
// - a send whose row was replaced while it was on its way changes nothing locally when it ends.
class PendingBodies {
public:
    struct Key {
        QString family;
        QString recordId;
        QString text() const { return family + QLatin1Char('\n') + recordId; }
    };

    // "sale_order_delete" -> "sale_order", "payment_update" -> "payment",
    // "delete_pos_terminal" -> "pos_terminal"; any other type is its own family.
    static QString family(const QString& type);
    static bool isDeletion(const QString& type);
    // Where the record's id sits in a body of `type`: the registered id path, else "<type>.id|id".
    static QString idPathFor(const QString& type);
    // The record object of a body: the object holding the id at the end of the first id-path
    // alternative that reaches one (the body itself for "id"); null when there is none.
    static const SyncJson* recordOf(const SyncJson& body, const QString& type);
    static SyncJson* recordOf(SyncJson& body, const QString& type);
    // The record's id: the record object's "id" when it has one, else the value at the id path.
    static std::optional<QString> recordIdOf(const QString& type, const SyncJson& body);
    static std::optional<Key> keyOf(const QString& type, const SyncJson& body);
    // The record's "version" in a body, when it holds a whole number.
    static std::optional<qint64> versionOf(const SyncJson& body, const QString& type);

    // Rows queued before the queue kept record ids have none: each gets the id of its record (an
    // empty text when its body names none or does not decode), so that every row is found by the
    // index. The look-ups below call it first; once every row has an id it is one index look-up.
    static void fillRecordIds();

    // After the row `rowId` of `type` was written with the text `payload` of `body`: keeps what
    // the look-ups below read of it (its record's key and version, as decoding the text gives
    // them) for the last few rows staged, so that a later body of the record replacing it is not
    // made to decode it again. A row whose text has changed since is decoded as before.
    static void rememberStaged(const QString& rowId, const QString& type, const QString& payload, const SyncJson& body);

    // The rows a look-up read of one record's waiting bodies of `kinds` (queue order, as stored
    // then), for a caller that stages the record's next body right after in the same transaction
    // with no queue write between: its supersedeOlder takes them instead of reading them again.
    struct ReadRows {
        QString recordId;
        QStringList kinds;
        std::vector<SyncQueueData> rows;
    };
    // Call inside the transaction that stages `body` under `type`: removes the pending bodies it
    // replaces (also one being sent right now; its send then ends without effect) and raises the
    // body's version above theirs. Returns the number of rows removed. The record's waiting rows
    // are those `known` read when it is given and names the record and kinds replaced, else read.
    static int supersedeOlder(SyncJson& body, const QString& type, const ReadRows* known = nullptr);
    // supersedeOlder for a body whose record is the body itself, before its text is written:
    // removes the pending bodies the record's new one replaces and returns the version the new body
    // takes (`version`, or one above the highest among theirs when that is not below it).
    static qint64 supersedeOlder(const std::optional<QString>& recordId, qint64 version, const QString& type);
    // rememberStaged for such a body, from its id and version instead of its JSON; `depth` is
    // the deepest nesting of its text (bounded_json::nestingDepth).
    static void rememberWritten(const QString& rowId, const QString& type, const QString& payload,
                                const std::optional<QString>& recordId, qint64 version, int depth);
    // Many bodies of one kind staged in one transaction (an import of thousands of items): for each
    // body in turn what supersedeOlder does, the bodies staged before it in the same call counting
    // as older, then `enqueue` writes its row. The kind's waiting rows are read once, instead of a
    // text search of the queue per body (which grows with the queue: quadratic in an import).
    // Returns the new rows' ids in the order of `bodies`. An `enqueue` may hold its rows back and
    // write many in one statement: `flush` then writes the rows it holds, and is called before
    // every removal of a row (a held row may be the one removed), so the queue's rows and their
    // order are those of writing each row at once.
    static std::vector<QString> supersedeAndStage(std::vector<SyncJson>& bodies, const QString& type,
                                                  const std::function<QString(const SyncJson&)>& enqueue,
                                                  const std::function<void()>& flush = {});
    // A body written straight as its row's text, told by its record's id and version as keyOf
    // and versionOf would read them from its JSON (no id, or an empty one: it names no record).
    struct WrittenRecord {
        std::optional<QString> recordId;
        qint64 version = 0;
    };
    // supersedeAndStage for such bodies: the same rows removed and versions raised, and
    // `enqueue(i, version)` writes the row of records[i] with its record's version at `version`.
    static std::vector<QString> supersedeAndStage(const std::vector<WrittenRecord>& records, const QString& type,
                                                  const std::function<QString(std::size_t i, qint64 version)>& enqueue,
                                                  const std::function<void()>& flush = {});
    // True when a row of another kind of the same record was queued before `rowId` and still
    // waits: `rowId` must not overtake it (the replay sends them in order).
    static bool olderRowWaits(const QString& rowId, const QString& type, const SyncJson& body);
    // The pending rows of one record of the given kinds, in queue order.
    static std::vector<SyncQueueData> rowsOf(const Key& key, const QStringList& kinds);
    // The last of rowsOf's rows, with its body when telling its record meant decoding its text
    // (none when that was known without: the caller decodes the text if it needs the body).
    struct PendingRow {
        SyncQueueData row;
        std::optional<SyncJson> body;
    };
    // With `read`, the rows it read are kept there too.
    static std::optional<PendingRow> lastRowOf(const Key& key, const QStringList& kinds, ReadRows* read = nullptr);
    // Of `rows` (queue order), the ids of those a later row of the same record replaces (same
    // kind, or a later deletion of the record).
    static QStringList replacedRows(const std::vector<SyncQueueData>& rows);
    // For a queue written before these rules held: removes the rows a later row replaces, raises
    // the version of the row that replaces them above theirs, in one transaction, and returns the
    // rows that stay (queue order, payloads as stored now).
    static std::vector<SyncQueueData> collapse(std::vector<SyncQueueData> rows);

    // The record object found along an explicit id path (see recordOf).
    static const SyncJson* recordAt(const SyncJson& body, const QString& idPath);
    // The ids an answer may name for a body whose id sits at `idPath`: the record object's "id",
    // the value at the id path, and `extra`.
    static QStringList idsOf(const QString& idPath, const SyncJson& body, const QString& extra = {});
    // True when the answer's `data` names one of `ids`: as its "id", as the "id" of one of its
    // member objects, or in its "synced_ids" list.
    static bool answerNames(const SyncJson& data, const QStringList& ids);
    // An accepted send: a 2xx answer with envelope status true whose data names the record.
    static bool isAcceptance(int httpStatus, bool envelopeStatus, const SyncJson& data, const QStringList& ids);

    // One send per record at a time: waits while another send of the record is on its way, then
    // holds the record until release. An empty key holds nothing.
    static QCoro::Task<void> acquire(QString keyText);
    static void release(const QString& keyText);
    static bool isBusy(const QString& keyText);
};

// Holds a record acquired with PendingBodies::acquire until the end of the scope.
struct PendingRecordHold {
    QString key;
    explicit PendingRecordHold(QString k)
        : key(std::move(k))
    {
    }
    ~PendingRecordHold()
    {
        if (!key.isEmpty())
            PendingBodies::release(key);
    }
    PendingRecordHold(const PendingRecordHold&) = delete;
    PendingRecordHold& operator=(const PendingRecordHold&) = delete;
};
