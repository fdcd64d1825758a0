// The bodies waiting in the sync queue: a new body superseding the older ones of its record, the
// look-ups of a record's waiting rows, and the collapse of a queue written before these rules.
#include "sync/pending_bodies.h"

#include "utils/bounded_json.h"
#include "db/app_database.h"
#include "db/sync_queue_repository.h"
#include "sync/sync_store.h"
#include "sync/sync_conflict_support.h"
#include "platform/logger/logger.h"

#include <atomic>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>

namespace {

std::optional<SyncJson> decode(const QString& payload)
{
    return bounded_json::parse(payload.toUtf8());
}

// Raises the version of the record in `body` above `highest` (the bodies it replaces).
void raiseAbove(SyncJson& body, const QString& type, qint64 highest)
{
    SyncJson* record = PendingBodies::recordOf(body, type);
    if (record && record->contains("version")) {
        const auto mine = SyncConflictSupport::extractVersion(*record);
        if (!mine || *mine <= highest)
            (*record)["version"] = highest + 1;
    }
}

// The family of `type` (PendingBodies::family), as a part of it instead of a text of its own.
QStringView familyPart(QStringView type)
{
    if (type.startsWith(u"delete_"))
        return type.mid(7);
    for (const QStringView suffix : {QStringView(u"_delete"), QStringView(u"_update")})
        if (type.endsWith(suffix))
            return type.left(type.size() - suffix.size());
    return type;
}

QStringList familyKinds(const QString& family, const QString& type)
{
    QStringList kinds;
    for (const QString& t : SyncTypeRegistry::instance().types())
        if (familyPart(t) == family)
            kinds << t;
    if (!kinds.contains(type))
        kinds << type;
    return kinds;
}

} // namespace

void PendingBodies::fillRecordIds()
{
    AppDatabase& database = *sync_store::database();
    // Only a file written before the queue kept record ids has rows without one; every row queued
    // since has its id. Once a look found none, it is not made again on the same connection and
    // layout (a layout change, or another connection, starts the looks again).
    static std::atomic<quint64> complete{0};
    const quint64 layout = database.connection().schemaGeneration();
    if (layout != 0 && complete.load() == layout)
        return;
    const std::shared_ptr<SyncQueueRepository> queue = sync_store::queue();
    const auto rows = queue->rowsWithoutRecordId();
    if (rows.empty()) {
        complete.store(layout);
        return;
    }
    database.transaction([&] {
        for (const auto& row : rows) {
            const auto body = decode(row.payload);
            const QString recordId = body ? recordIdOf(row.type, *body).value_or(QString()) : QString();
            queue->setRecordId(row.id, recordId);
        }
    });
}

namespace {

// What the look-ups read of a queued row: whether its text decodes, its record's key and version.
struct RowFacts {
    bool decoded = false;
    std::optional<PendingBodies::Key> key;
    std::optional<qint64> version;
};

RowFacts factsOfBody(const QString& type, const SyncJson& body)
{
    return {true, PendingBodies::keyOf(type, body), PendingBodies::versionOf(body, type)};
}

// Whether a body is nested well within what the decoder takes (half its limit).
bool withinDecoderDepth(const SyncJson& j, int depth)
{
    if (!j.is_object() && !j.is_array())
        return true;
    if (depth > bounded_json::kMaxDepth / 2)
        return false;
    for (const auto& v : j)
        if (!withinDecoderDepth(v, depth + 1))
            return false;
    return true;
}

// The facts of the last rows staged, each with the text its row was written with: used only
// while the row still holds exactly that text, so an entry never stands for another text.
class StagedFacts {
public:
    static StagedFacts& instance()
    {
        static StagedFacts facts;
        return facts;
    }

    void keep(const QString& rowId, const QString& type, const QString& payload, RowFacts facts)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->rowId == rowId) {
                m_entries.erase(it);
                break;
            }
        if (m_entries.size() >= kKept)
            m_entries.pop_front();
        m_entries.push_back({rowId, type, payload, std::move(facts)});
    }

    std::optional<RowFacts> find(const SyncQueueData& row)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (const Entry& e : m_entries)
            if (e.rowId == row.id)
                return e.type == row.type && e.payload == row.payload ? std::optional<RowFacts>(e.facts) : std::nullopt;
        return std::nullopt;
    }

private:
    static constexpr std::size_t kKept = 32;
    struct Entry {
        QString rowId;
        QString type;
        QString payload;
        RowFacts facts;
    };
    std::mutex m_mutex;
    std::deque<Entry> m_entries;
};

// With `decoded`, the body decoded to learn the facts is handed out there (none when they were
// known without decoding).
RowFacts factsOf(const SyncQueueData& row, std::optional<SyncJson>* decoded = nullptr)
{
    if (auto known = StagedFacts::instance().find(row))
        return *known;
    auto body = decode(row.payload);
    RowFacts facts = body ? factsOfBody(row.type, *body) : RowFacts{};
    if (decoded)
        *decoded = std::move(body);
    return facts;
}

// The queue rows of `kinds` of the record `recordId`, in queue order, optionally only those
// queued before the row `beforeRowId`.
std::vector<SyncQueueData> candidates(const QStringList& kinds, const QString& recordId, const QString& beforeRowId = {})
{
    PendingBodies::fillRecordIds();
    return sync_store::queue()->rowsOfRecord(kinds, recordId, beforeRowId);
}

} // namespace

QString PendingBodies::family(const QString& type)
{
    return familyPart(type).toString();
}

bool PendingBodies::isDeletion(const QString& type)
{
    return type.endsWith(QLatin1String("_delete")) || type.startsWith(QLatin1String("delete_"));
}

void PendingBodies::rememberStaged(const QString& rowId, const QString& type, const QString& payload, const SyncJson& body)
{
    // Only a body the decoder would take back whole: one within its size and nesting limits.
    // Its key and version are the same read from it as from its decoded text (an id or version
    // read as a whole number is the same number either way).
    if (rowId.isEmpty() || std::size_t(payload.size()) > bounded_json::kMaxBytes / 3 || !withinDecoderDepth(body, 1))
        return;
    StagedFacts::instance().keep(rowId, type, payload, factsOfBody(type, body));
}

namespace {

// Removes the pending bodies a new body of `key` under `type` replaces; returns how many, and in
// `highest` the highest version among them.
int removeReplaced(const PendingBodies::Key& key, const QString& type, std::optional<qint64>& highest,
                   const PendingBodies::ReadRows* known = nullptr)
{
    const bool deletion = PendingBodies::isDeletion(type);
    const QStringList kinds = deletion ? familyKinds(key.family, type) : QStringList{type};
    auto queue = sync_store::queue();
    int removed = 0;
    std::vector<SyncQueueData> read;
    const bool held = known && known->recordId == key.recordId && known->kinds == kinds;
    if (!held)
        read = candidates(kinds, key.recordId);
    for (const auto& row : held ? known->rows : read) {
        const RowFacts old = factsOf(row);
        if (!old.decoded)
            continue;
        if (!old.key || old.key->recordId != key.recordId)
            continue;
        if (const auto v = old.version)
            highest = highest ? std::max(*highest, *v) : *v;
        queue->deleteSyncQueue(row.id);
        ++removed;
        loggerDavuveZaz().info(QStringLiteral("[Outbox] ") + type + QStringLiteral(" ") + key.recordId
                               + QStringLiteral(" replaces its queued ") + row.type + QStringLiteral(" body"));
    }
    return removed;
}

// A queued row's body: the one it was read with, or (a row read without its body) the stored one.
QString payloadOf(const SyncQueueData& row)
{
    if (!row.payload.isEmpty())
        return row.payload;
    const auto stored = sync_store::queue()->getById(row.id);
    return stored ? stored->payload : QString();
}

// The key of a body whose record is the body itself, as keyOf reads it from its JSON.
std::optional<PendingBodies::Key> keyOfWritten(const std::optional<QString>& recordId, const QString& type)
{
    if (!recordId || recordId->isEmpty())
        return std::nullopt;
    return PendingBodies::Key{PendingBodies::family(type), *recordId};
}

// The key of a queued row: from the record id the queue keeps beside its body, as the outbox
// wrote it, so that a long queue is walked without decoding its bodies; from the body for a row
// of an older build that has none.
std::optional<PendingBodies::Key> keyOfRow(const SyncQueueData& row)
{
    if (const auto key = keyOfWritten(row.recordId, row.type))
        return key;
    const auto body = decode(payloadOf(row));
    return body ? PendingBodies::keyOf(row.type, *body) : std::nullopt;
}

} // namespace

int PendingBodies::supersedeOlder(SyncJson& body, const QString& type, const ReadRows* known)
{
    const auto key = keyOf(type, body);
    if (!key)
        return 0;
    std::optional<qint64> highest;
    const int removed = removeReplaced(*key, type, highest, known);
    if (highest)
        raiseAbove(body, type, *highest);
    return removed;
}

qint64 PendingBodies::supersedeOlder(const std::optional<QString>& recordId, qint64 version, const QString& type)
{
    const auto key = keyOfWritten(recordId, type);
    if (!key)
        return version;
    std::optional<qint64> highest;
    removeReplaced(*key, type, highest);
    return highest && version <= *highest ? *highest + 1 : version;
}

void PendingBodies::rememberWritten(const QString& rowId, const QString& type, const QString& payload,
                                    const std::optional<QString>& recordId, qint64 version, int depth)
{
    // As rememberStaged: only a text the decoder takes back whole. The record is the body, so
    // there is one when the body's id is not null, and its version is the one written.
    if (rowId.isEmpty() || std::size_t(payload.size()) > bounded_json::kMaxBytes / 3 || depth > bounded_json::kMaxDepth / 2)
        return;
    RowFacts facts{true, keyOfWritten(recordId, type), recordId ? std::optional<qint64>(version) : std::nullopt};
    StagedFacts::instance().keep(rowId, type, payload, std::move(facts));
}

namespace {

// What supersedeAndStage does, told by what it reads and writes of each body: `keyOf(i)` its
// record's key, `raise(i, highest)` raises its record's version above `highest` and
// `versionOf(i)` reads it then, `supersede(i)` is supersedeOlder of the body alone (a deletion's),
// `enqueue(i)` writes its row.
struct StagedInTurn {
    std::function<std::optional<PendingBodies::Key>(std::size_t)> keyOf;
    std::function<void(std::size_t, qint64 highest)> raise;
    std::function<std::optional<qint64>(std::size_t)> versionOf;
    std::function<void(std::size_t)> supersede;
    std::function<QString(std::size_t)> enqueue;
};

std::vector<QString> stageInTurn(std::size_t count, const QString& type, const StagedInTurn& body, const std::function<void()>& flush)
{
    const auto written = [&] {
        if (flush)
            flush();
    };
    std::vector<QString> staged;
    staged.reserve(count);
    if (PendingBodies::isDeletion(type)) {
        // A deletion replaces the bodies of every kind of its record: one by one.
        for (std::size_t i = 0; i < count; ++i) {
            written();
            body.supersede(i);
            staged.push_back(body.enqueue(i));
        }
        return staged;
    }
    std::vector<std::optional<PendingBodies::Key>> keys;
    keys.reserve(count);
    struct Waiting {
        QString rowId;
        std::optional<qint64> version;
    };
    // The waiting rows of the kind of these bodies' records, in queue order: found by the
    // record-id index in one read, instead of reading and decoding every waiting row of the kind.
    QHash<QString, std::vector<Waiting>> waiting;
    SyncJson recordIds = SyncJson::array();
    QSet<QString> asked;
    for (std::size_t i = 0; i < count; ++i) {
        keys.push_back(body.keyOf(i));
        if (const auto& key = keys.back(); key && !asked.contains(key->recordId)) {
            asked.insert(key->recordId);
            recordIds.push_back(key->recordId.toStdString());
        }
    }
    auto queue = sync_store::queue();
    if (!asked.isEmpty()) {
        PendingBodies::fillRecordIds();
        for (const SyncQueueData& data : queue->rowsOfRecords(type, QString::fromStdString(recordIds.dump()))) {
            const auto old = decode(data.payload);
            if (!old)
                continue;
            if (const auto key = PendingBodies::keyOf(data.type, *old))
                waiting[key->recordId].push_back({data.id, PendingBodies::versionOf(*old, data.type)});
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto& key = keys[i];
        if (key) {
            if (auto it = waiting.find(key->recordId); it != waiting.end()) {
                std::optional<qint64> highest;
                written();
                for (const Waiting& w : *it) {
                    if (w.version)
                        highest = highest ? std::max(*highest, *w.version) : *w.version;
                    queue->deleteSyncQueue(w.rowId);
                    loggerDavuveZaz().info(QStringLiteral("[Outbox] ") + type + QStringLiteral(" ") + key->recordId
                                           + QStringLiteral(" replaces its queued ") + type + QStringLiteral(" body"));
                }
                waiting.erase(it);
                if (highest)
                    body.raise(i, *highest);
            }
        }
        staged.push_back(body.enqueue(i));
        if (key)
            waiting[key->recordId].push_back({staged.back(), body.versionOf(i)});
    }
    return staged;
}

} // namespace

std::vector<QString> PendingBodies::supersedeAndStage(std::vector<SyncJson>& bodies, const QString& type,
                                                      const std::function<QString(const SyncJson&)>& enqueue,
                                                      const std::function<void()>& flush)
{
    const StagedInTurn inTurn{
        .keyOf = [&](std::size_t i) { return keyOf(type, bodies[i]); },
        .raise = [&](std::size_t i, qint64 highest) { raiseAbove(bodies[i], type, highest); },
        .versionOf = [&](std::size_t i) { return versionOf(bodies[i], type); },
        .supersede = [&](std::size_t i) { supersedeOlder(bodies[i], type); },
        .enqueue = [&](std::size_t i) { return enqueue(bodies[i]); },
    };
    return stageInTurn(bodies.size(), type, inTurn, flush);
}

std::vector<QString> PendingBodies::supersedeAndStage(const std::vector<WrittenRecord>& records, const QString& type,
                                                      const std::function<QString(std::size_t, qint64 version)>& enqueue,
                                                      const std::function<void()>& flush)
{
    std::vector<qint64> versions;
    versions.reserve(records.size());
    for (const auto& r : records)
        versions.push_back(r.version);
    const StagedInTurn inTurn{
        .keyOf = [&](std::size_t i) { return keyOfWritten(records[i].recordId, type); },
        // As raiseAbove: the record's version goes above the highest it replaces.
        .raise = [&](std::size_t i, qint64 highest) { versions[i] = std::max(versions[i], highest + 1); },
        .versionOf = [&](std::size_t i) { return std::optional<qint64>(versions[i]); },
        .supersede = [&](std::size_t i) { versions[i] = supersedeOlder(records[i].recordId, versions[i], type); },
        .enqueue = [&](std::size_t i) { return enqueue(i, versions[i]); },
    };
    return stageInTurn(records.size(), type, inTurn, flush);
}

bool PendingBodies::olderRowWaits(const QString& rowId, const QString& type, const SyncJson& body)
{
    const auto key = keyOf(type, body);
    if (!key)
        return false;
    for (const auto& row : candidates(familyKinds(key->family, type), key->recordId, rowId)) {
        const auto oldKey = factsOf(row).key;
        if (oldKey && oldKey->recordId == key->recordId)
            return true;
    }
    return false;
}

std::vector<SyncQueueData> PendingBodies::rowsOf(const Key& key, const QStringList& kinds)
{
    std::vector<SyncQueueData> out;
    for (const auto& row : candidates(kinds, key.recordId)) {
        const auto k = factsOf(row).key;
        if (k && k->recordId == key.recordId && k->family == key.family)
            out.push_back(row);
    }
    return out;
}

std::optional<PendingBodies::PendingRow> PendingBodies::lastRowOf(const Key& key, const QStringList& kinds, ReadRows* read)
{
    std::optional<PendingRow> last;
    auto rows = candidates(kinds, key.recordId);
    if (read)
        *read = ReadRows{key.recordId, kinds, rows};
    for (auto& row : rows) {
        std::optional<SyncJson> body;
        const auto k = factsOf(row, &body);
        // The facts of a text decoded here are kept with that text: the caller restages the row's
        // record next, and the look-up of the rows it replaces then needs no second decode.
        if (body)
            StagedFacts::instance().keep(row.id, row.type, row.payload, k);
        if (k.key && k.key->recordId == key.recordId && k.key->family == key.family)
            last = PendingRow{std::move(row), std::move(body)};
    }
    return last;
}

QStringList PendingBodies::replacedRows(const std::vector<SyncQueueData>& rows)
{
    // Walking from the newest row back: a row is replaced by a later one of its kind or by a
    // later deletion of its record.
    QSet<QString> seenKinds;
    QSet<QString> deleted;
    QStringList replaced;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const auto key = keyOfRow(*it);
        if (!key)
            continue;
        const QString kind = key->text() + QLatin1Char('\n') + it->type;
        if (seenKinds.contains(kind) || deleted.contains(key->text()))
            replaced << it->id;
        seenKinds.insert(kind);
        if (isDeletion(it->type))
            deleted.insert(key->text());
    }
    return replaced;
}

std::vector<SyncQueueData> PendingBodies::collapse(std::vector<SyncQueueData> rows)
{
    const QStringList replacedList = replacedRows(rows);
    if (replacedList.isEmpty())
        return rows;
    const QSet<QString> replaced(replacedList.begin(), replacedList.end());
    // The highest version among the replaced bodies of each record and kind.
    std::map<QString, qint64> highest;
    auto kindOf = [](const SyncQueueData& row) -> std::optional<QString> {
        const auto key = keyOfRow(row);
        if (!key)
            return std::nullopt;
        return key->text() + QLatin1Char('\n') + row.type;
    };
    for (const auto& row : rows) {
        if (!replaced.contains(row.id))
            continue;
        const auto body = decode(payloadOf(row));
        const auto kind = kindOf(row);
        const auto v = body ? versionOf(*body, row.type) : std::nullopt;
        if (kind && v)
            highest[*kind] = std::max(highest.count(*kind) ? highest[*kind] : *v, *v);
    }
    auto database = sync_store::database();
    auto queue = sync_store::queue();
    std::vector<SyncQueueData> kept;
    database->transaction([&] {
        for (auto& row : rows) {
            if (replaced.contains(row.id)) {
                queue->deleteSyncQueue(row.id);
                continue;
            }
            // Only a row whose record had bodies replaced is decoded (to raise its version).
            const auto kind = kindOf(row);
            std::optional<SyncJson> body;
            if (kind && highest.count(*kind))
                body = decode(payloadOf(row));
            if (body) {
                SyncJson* record = recordOf(*body, row.type);
                const auto mine = versionOf(*body, row.type);
                if (record && record->contains("version") && (!mine || *mine <= highest[*kind])) {
                    (*record)["version"] = highest[*kind] + 1;
                    row.payload = QString::fromStdString(body->dump());
                    queue->setPayload(row.id, row.payload);
                }
            }
            kept.push_back(row);
        }
    });
    loggerDavuveZaz().info(QStringLiteral("[SyncManager] %1 queued bodies replaced by newer ones").arg(replaced.size()));
    return kept;
}
