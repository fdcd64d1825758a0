#include "sync/sync_outbox.h"
#include "sync/sync_outbox_stage.h"

#include "api/api_client.h"
#include "api/api_response.h"
#include "utils/bounded_json.h"
#include "db/app_database.h"
#include "db/table_base.h"
#include "db/conflicts_repository.h"
#include "db/sync_queue_repository.h"
#include "platform/connectivity.h"
#include "sync/sync_store.h"
#include "session/session_manager.h"
#include "sync/sync_attachments.h"
#include "sync/sync_conflict_support.h"
#include "sync/pending_bodies.h"
#include "sync/sync_helper.h"
#include "platform/logger/logger.h"

#include <QSet>

#include <cmath>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>

namespace {

QSet<QString>& claimedRows()
{
    static QSet<QString> rows;
    return rows;
}

// The record inside a posted body: the member object whose "id" is `recordId`, else the body.
const SyncJson& recordOf(const SyncJson& body, const QString& recordId)
{
    if (body.is_object() && !recordId.isEmpty()) {
        const std::string id = recordId.toStdString();
        auto sameId = [&](const SyncJson& o) { return o.is_object() && o.contains("id") && o["id"].is_string() && o["id"].get<std::string>() == id; };
        if (sameId(body))
            return body;
        for (auto it = body.begin(); it != body.end(); ++it)
            if (sameId(it.value()))
                return it.value();
    }
    return body;
}

// The bodies this process staged last, each with the text its queue row was given: the send right
// after a commit takes its body from here instead of decoding the row's text again. A body is
// taken only while its row holds exactly that text, and taken as decoding the text would give it,
// so the send is the same either way; an entry cannot go stale (a row replaced, rolled back or
// sent by the replay meanwhile no longer holds the text, and its entry is simply not used).
class StagedBodies {
public:
    static StagedBodies& instance()
    {
        static StagedBodies bodies;
        return bodies;
    }

    void keep(const QString& rowId, QString payload, SyncJson body)
    {
        // A text that may be over the decoder's size limit is left to it.
        if (std::size_t(payload.size()) > bounded_json::kMaxBytes / 3)
            return;
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_entries.size() >= kKept) {
            // The oldest body is freed by the next send, after the commit, instead of by the
            // change staging this one: a document's body is thousands of values, and freeing
            // them is no part of what the user waits for.
            if (m_retired.size() >= kKept)
                m_retired.pop_front();
            m_retired.push_back(std::move(m_entries.front()));
            m_entries.pop_front();
        }
        m_entries.push_back({rowId, std::move(payload), std::move(body)});
    }

    // Frees the bodies keep put aside.
    void freeRetired()
    {
        std::deque<Entry> retired;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            retired.swap(m_retired);
        }
    }

    // A copy of the body staged for `rowId` when `payload` is still its text, as
    // bounded_json::parse reads that text; none otherwise. The entry stays.
    std::optional<SyncJson> copy(const QString& rowId, const QString& payload)
    {
        std::optional<SyncJson> body;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            for (const Entry& e : m_entries)
                if (e.rowId == rowId) {
                    if (e.payload == payload)
                        body = e.body;
                    break;
                }
        }
        if (body && !asDecoded(*body, 1))
            return std::nullopt;
        return body;
    }

    // The body staged for `rowId` when `payload` is still its text, as bounded_json::parse reads
    // that text; none otherwise (the caller decodes the text itself).
    std::optional<SyncJson> take(const QString& rowId, const QString& payload)
    {
        std::optional<SyncJson> body;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
                if (it->rowId != rowId)
                    continue;
                if (it->payload == payload)
                    body = std::move(it->body);
                m_entries.erase(it);
                break;
            }
        }
        if (body && !asDecoded(*body, 1))
            return std::nullopt;
        return body;
    }

private:
    struct Entry {
        QString rowId;
        QString payload;
        SyncJson body;
    };

    // A send follows its staging at once; a few more cover the bodies one change stages together.
    static constexpr std::size_t kKept = 8;

    // Makes `j` what decoding its text gives: the text writes a whole number of 0 or more that is
    // read back unsigned, and a number that is not finite as null. False when the text would be
    // refused for its depth.
    static bool asDecoded(SyncJson& j, int depth)
    {
        switch (j.type()) {
        case SyncJson::value_t::object:
        case SyncJson::value_t::array:
            if (depth > bounded_json::kMaxDepth)
                return false;
            for (auto it = j.begin(); it != j.end(); ++it)
                if (!asDecoded(it.value(), depth + 1))
                    return false;
            return true;
        case SyncJson::value_t::number_integer:
            if (const auto n = j.get<std::int64_t>(); n >= 0)
                j = std::uint64_t(n);
            return true;
        case SyncJson::value_t::number_float:
            if (!std::isfinite(j.get<double>()))
                j = nullptr;
            return true;
        default:
            return true;
        }
    }

    std::mutex m_mutex;
    std::deque<Entry> m_entries;
    std::deque<Entry> m_retired;
};

// The rows staged alongside a change, waiting for the first send after its commit. Rows of a
// change that rolled back, or sent by the replay meanwhile, are gone and their sends do nothing.
std::vector<StagedRecord>& alongside()
{
    static std::vector<StagedRecord> rows;
    return rows;
}

// Records moved by changes that no send follows (a repository used on its own) are not kept in
// memory for ever: the queue holds them for the replay.
constexpr std::size_t kAlongsideKept = 64;

QString tagOf(const StagedRecord& send)
{
    return send.logTag.isEmpty() ? QStringLiteral("[Outbox]") : send.logTag;
}

QString what(const StagedRecord& send)
{
    return send.queueType + QStringLiteral(" ") + send.recordId;
}

} // namespace

bool SyncOutbox::claim(const QString& queueRowId)
{
    if (claimedRows().contains(queueRowId))
        return false;
    claimedRows().insert(queueRowId);
    return true;
}

void SyncOutbox::release(const QString& queueRowId)
{
    claimedRows().remove(queueRowId);
}

int SyncOutbox::sendsInFlight()
{
    return int(claimedRows().size());
}

QString SyncOutbox::notSavedInMemoryText()
{
    const QString language = SessionManager::shownLanguage();
    if (language == QLatin1String("hi"))
        return QStringLiteral("कुछ भी सहेजा नहीं गया: डेटाबेस फ़ाइल खोली नहीं जा सकी।");
    if (language == QLatin1String("gu"))
        return QStringLiteral("કંઈ સાચવ્યું નથી: ડેટાબેઝ ફાઇલ ખોલી શકાઈ નહીં.");
    if (language == QLatin1String("mr"))
        return QStringLiteral("काहीही जतन केले नाही: डेटाबेस फाइल उघडता आली नाही.");
    return QStringLiteral("Nothing was saved: the database file could not be opened.");
}

bool SyncOutbox::databaseIsMemoryFallback(AppDatabase& database)
{
    const auto kind = database.connectionKind();
    return kind && (*kind == DatabaseConnectionKind::InMemory || *kind == DatabaseConnectionKind::EmergencyInMemory);
}

QString SyncOutbox::stage(const SyncJson& body, const QString& type, const std::optional<QString>& file)
{
    return sync_outbox::stageTaken(body, type, file);
}

StagedRecord SyncOutbox::stage(const SyncJson& body, StagedRecord record)
{
    record.queueRowId = sync_outbox::stageTaken(body, record.queueType, record.file);
    return record;
}

QString sync_outbox::stageTaken(SyncJson staged, const QString& type, const std::optional<QString>& file, const PendingBodies::ReadRows* known)
{
    using Outbox = SyncOutbox;
    // A database that fell back to memory is not the user's file: a record saved there would
    // vanish at exit, so the save fails instead (the caller's transaction rolls back).
    auto database = sync_store::database();
    database->connection(); // opens the file if it is not open yet: its kind is known only then
    if (Outbox::databaseIsMemoryFallback(*database))
        throw std::runtime_error(Outbox::notSavedInMemoryText().toStdString());
    if (file) {
        // Only files inside the program's attachment folder are ever uploaded.
        if (SyncAttachments::isInsideFolder(*file))
            staged["logo"] = file->toStdString();
        else
            loggerDavuveZaz().warning(QStringLiteral("[Outbox] Not attaching a file outside the attachment folder"));
    }
    SyncAttachments::stripForeignFiles(staged);
    // The older unsent bodies of the record go in the same transaction as the new one.
    QString payload;
    const QString rowId = database->transaction([&] {
        PendingBodies::supersedeOlder(staged, type, known);
        return SyncHelper::enqueue(staged, type, &payload);
    });
    PendingBodies::rememberStaged(rowId, type, payload, staged);
    StagedBodies::instance().keep(rowId, std::move(payload), std::move(staged));
    return rowId;
}

QString sync_outbox::stageWritten(const WrittenBody& body, const QString& type)
{
    using Outbox = SyncOutbox;
    // The record is the body for the path "id", and for the path a type without one of its own
    // gets ("<type>.id|id"): a document body has no member named after its queue type.
    const QString idPath = PendingBodies::idPathFor(type);
    if (idPath != QLatin1String("id") && idPath != type + QStringLiteral(".id|id"))
        throw std::logic_error("a written body's record must be the body itself");
    auto database = sync_store::database();
    database->connection(); // opens the file if it is not open yet: its kind is known only then
    if (Outbox::databaseIsMemoryFallback(*database))
        throw std::runtime_error(Outbox::notSavedInMemoryText().toStdString());
    // The queue row's record id, as enqueue reads it from the body.
    const QString recordId = body.id && !body.id->isEmpty() ? *body.id : QString();
    QString payload;
    qint64 version = body.version;
    int depth = 0;
    const QString rowId = database->transaction([&] {
        version = PendingBodies::supersedeOlder(body.id, body.version, type);
        const std::string text = body.write(version, depth);
        payload = QString::fromStdString(text);
        const QString id = db::newUuidV4();
        sync_store::queue()->insertSyncQueue(id, payload, type, recordId);
        return id;
    });
    // Nothing is kept for the send: it reads the row's text, as the replay does.
    PendingBodies::rememberWritten(rowId, type, payload, body.id, version, depth);
    return rowId;
}

QString sync_outbox::stageAlongside(SyncJson body, StagedRecord send, const PendingBodies::ReadRows* known)
{
    const QString rowId = stageTaken(std::move(body), send.queueType, std::nullopt, known);
    auto& rows = alongside();
    if (rows.size() >= kAlongsideKept)
        rows.erase(rows.begin());
    send.queueRowId = rowId;
    rows.push_back(std::move(send));
    return rowId;
}

std::optional<SyncJson> sync_outbox::stagedBodyOf(const QString& rowId, const QString& payload)
{
    return StagedBodies::instance().copy(rowId, payload);
}

namespace {

// The rows SyncHelper::enqueue would write one by one, held back and written a few hundred to a
// statement (an import's thousands of rows: one statement each cost more than the rows). A row
// to be replaced is written before its removal (flush).
class HeldRows {
public:
    HeldRows()
        : m_queue(sync_store::queue())
    {
    }
    QString add(SyncQueueCompanion row)
    {
        m_held.push_back(std::move(row));
        QString id = m_held.back().id.value();
        if (m_held.size() >= kHeldRows)
            flush();
        return id;
    }
    void flush()
    {
        m_queue->insertSyncQueueRows(m_held);
        m_held.clear();
    }

private:
    static constexpr std::size_t kHeldRows = 256;
    std::shared_ptr<SyncQueueRepository> m_queue;
    std::vector<SyncQueueCompanion> m_held;
};

} // namespace

std::vector<QString> SyncOutbox::stageAll(std::vector<SyncJson> bodies, const QString& type)
{
    auto database = sync_store::database();
    database->connection(); // opens the file if it is not open yet: its kind is known only then
    if (databaseIsMemoryFallback(*database))
        throw std::runtime_error(notSavedInMemoryText().toStdString());
    for (auto& body : bodies)
        SyncAttachments::stripForeignFiles(body);
    return database->transaction([&] {
        HeldRows held;
        const std::function<void()> flush = [&] { held.flush(); };
        const std::function<QString(const SyncJson&)> enqueue = [&](const SyncJson& body) { return held.add(SyncHelper::queueRow(body, type)); };
        std::vector<QString> staged = PendingBodies::supersedeAndStage(bodies, type, enqueue, flush);
        held.flush();
        return staged;
    });
}

std::vector<QString> sync_outbox::stageAllWritten(const std::vector<WrittenBody>& bodies, const QString& type)
{
    using Outbox = SyncOutbox;
    auto database = sync_store::database();
    database->connection(); // opens the file if it is not open yet: its kind is known only then
    if (Outbox::databaseIsMemoryFallback(*database))
        throw std::runtime_error(Outbox::notSavedInMemoryText().toStdString());
    std::vector<PendingBodies::WrittenRecord> records;
    records.reserve(bodies.size());
    for (const auto& b : bodies)
        records.push_back({b.id, b.version});
    return database->transaction([&] {
        HeldRows held;
        const std::function<void()> flush = [&] { held.flush(); };
        // The row's record id as SyncHelper::queueRow reads it from the body: none for an empty id.
        const std::function<QString(std::size_t, qint64)> enqueue = [&](std::size_t i, qint64 version) {
            int depth = 0;
            const WrittenBody& body = bodies[i];
            return held.add(SyncQueueRepository::rowOf(db::newUuidV4(), QString::fromStdString(body.write(version, depth)), type,
                                                       body.id.value_or(QString())));
        };
        std::vector<QString> staged = PendingBodies::supersedeAndStage(records, type, enqueue, flush);
        held.flush();
        return staged;
    });
}

bool SyncOutbox::isResendOfHeldRecord(const SyncJson& data, const SyncJson& sentBody, const QString& recordId)
{
    if (!data.is_object() || !data.contains("server_data") || !data["server_data"].is_object())
        return false;
    const SyncJson& record = recordOf(sentBody, recordId);
    if (!record.is_object())
        return false;
    const auto sentVersion = SyncConflictSupport::extractVersion(record);
    const auto serverVersion = data.contains("server_version") ? SyncConflictSupport::extractVersion(SyncJson{{"version", data["server_version"]}})
                                                               : std::nullopt;
    if (!sentVersion || !serverVersion || *sentVersion != *serverVersion)
        return false;
    const SyncJson& held = data["server_data"];
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (it.key() == "version")
            continue;
        auto found = held.find(it.key());
        if (found == held.end()) {
            if (it.value().is_null())
                continue;
            return false;
        }
        if (*found != it.value())
            return false;
    }
    return true;
}

QCoro::Task<void> SyncOutbox::sendStaged(StagedRecord send)
{
    const QString queueRowId = send.queueRowId;
    const QString tag = tagOf(send);
    StagedBodies::instance().freeRetired();
    // What the change moved goes first: its row was queued before the change's own.
    bool sendMoved = false;
    try {
        sendMoved = !alongside().empty() && !sync_store::database()->inTransaction();
    } catch (const std::exception&) {
        // No database: nothing was staged alongside.
    }
    if (sendMoved) {
        std::vector<StagedRecord> moved;
        moved.swap(alongside());
        for (auto& one : moved) {
            auto first = sendStaged(std::move(one));
            co_await std::move(first);
        }
    }
    try {
        auto database = sync_store::database();
        if (database->inTransaction()) {
            // Nothing waits on the network inside a transaction; the replay sends the row later.
            loggerDavuveZaz().error(tag + QStringLiteral(" not sent from inside a transaction: ") + what(send));
            co_return;
        }
        if (!NetworkHelper::isOnline()) {
            loggerDavuveZaz().info(tag + QStringLiteral(" offline; queued ") + what(send));
            co_return;
        }
        SyncOutboxClaim claim(queueRowId);
        if (!claim.held)
            co_return;
        auto queue = sync_store::queue();
        const auto row = queue->getById(queueRowId);
        if (!row)
            co_return; // already delivered by the replay
        auto kept = StagedBodies::instance().take(queueRowId, row->payload);
        SyncJson body = kept ? std::move(*kept) : bounded_json::parseOrDiscarded(row->payload);
        if (body.is_discarded()) {
            loggerDavuveZaz().error(tag + QStringLiteral(" staged row is not JSON: ") + queueRowId);
            co_return;
        }
        // One send per record at a time, in queue order: wait for the record's send in flight; a
        // row replaced meanwhile is not sent, and an older row of the record goes first (replay).
        const auto key = PendingBodies::keyOf(row->type, body);
        const QString keyText = key ? key->text() : QString();
        auto waiting = PendingBodies::acquire(keyText);
        co_await std::move(waiting);
        PendingRecordHold hold(keyText);
        if (!queue->getById(queueRowId))
            co_return;
        if (PendingBodies::olderRowWaits(queueRowId, row->type, body)) {
            loggerDavuveZaz().info(tag + QStringLiteral(" an older body of ") + what(send) + QStringLiteral(" waits; left for the replay"));
            co_return;
        }
        const QStringList ids = PendingBodies::idsOf(PendingBodies::idPathFor(row->type), body, send.recordId);
        if (send.file && SyncAttachments::isInsideFolder(*send.file))
            body["logo"] = send.file->toStdString();
        // The body may name its file itself ("logo"); only files of the attachment folder go.
        SyncAttachments::stripForeignFiles(body);

        auto api = sync_store::api();
        const QString endpoint = send.endpoint;
        const SyncJson sent = body;
        const HttpResponse response = co_await api->post(endpoint, sent);

        const auto decoded = decodeJsonBody(response.body);
        if (!decoded || !decoded->is_object()) {
            loggerDavuveZaz().error(tag + QStringLiteral(" push of ") + what(send) + QStringLiteral(" failed (HTTP %1): ").arg(response.statusCode)
                                    + (response.transportError.isEmpty() ? QStringLiteral("the answer is not a JSON object") : response.transportError));
            co_return;
        }
        const ApiResponse envelope = ApiResponse::fromJson(*decoded);
        const std::optional<SyncJson> data = envelope.data.is_object() ? std::optional<SyncJson>(envelope.data) : std::nullopt;
        std::optional<qint64> acceptedVersion;
        // Only an answer that names the record says the server took it.
        bool accepted = PendingBodies::isAcceptance(response.statusCode, envelope.status, envelope.data, ids);
        if (accepted) {
            acceptedVersion = data ? SyncConflictSupport::extractVersion(*data) : std::nullopt;
        } else if (envelope.status) {
            loggerDavuveZaz().warning(tag + QStringLiteral(" answer to ") + what(send)
                                      + QStringLiteral(" does not confirm the record (HTTP %1); left queued").arg(response.statusCode));
        } else if (response.statusCode == 409 && data && isResendOfHeldRecord(*data, sent, send.recordId)) {
            // The server already holds exactly this record (an earlier send whose answer was lost).
            accepted = true;
            acceptedVersion = SyncConflictSupport::extractVersion(SyncJson{{"version", (*data)["server_version"]}});
            loggerDavuveZaz().info(tag + QStringLiteral(" server already holds ") + what(send));
        }

        // A row replaced by a newer body while this one was on its way: the answer concerns a
        // body the device no longer holds, so nothing local changes.
        auto replaced = [&] {
            if (queue->getById(queueRowId))
                return false;
            loggerDavuveZaz().info(tag + QStringLiteral(" ") + what(send) + QStringLiteral(" was replaced while being sent"));
            return true;
        };
        if (accepted) {
            database->transaction([&] {
                if (replaced())
                    return;
                queue->deleteSyncQueue(queueRowId);
                if (send.onAccepted)
                    send.onAccepted(acceptedVersion);
                loggerDavuveZaz().info(tag + QStringLiteral(" pushed ") + what(send));
            });
        } else if (response.statusCode == 409 && data && !send.conflictType.isEmpty()) {
            auto conflicts = sync_store::conflicts();
            database->transaction([&] {
                if (replaced())
                    return;
                SyncConflictSupport::storeConflict(*conflicts, *data, send.recordId, send.conflictType, send.setConflictState);
                queue->deleteSyncQueue(queueRowId);
                loggerDavuveZaz().warning(tag + QStringLiteral(" conflict stored for ") + what(send));
            });
        } else {
            loggerDavuveZaz().warning(tag + QStringLiteral(" push of ") + what(send) + QStringLiteral(" refused (HTTP %1): ").arg(response.statusCode)
                                      + envelope.message.value_or(QString()));
        }
    } catch (const std::exception& e) {
        // The row stays; the replay sends it.
        loggerDavuveZaz().error(tag + QStringLiteral(" push of ") + what(send) + QStringLiteral(" failed; left queued"),
                                QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> SyncOutbox::sendAll(std::vector<StagedRecord> staged)
{
    for (auto& one : staged) {
        auto sending = sendStaged(std::move(one));
        co_await std::move(sending);
    }
}

QCoro::Task<void> SyncOutbox::stageAndSend(std::function<StagedRecord()> stage)
{
    StagedRecord staged = sync_store::database()->transaction([&] { return stage(); });
    auto sending = sendStaged(std::move(staged));
    co_await std::move(sending);
}
