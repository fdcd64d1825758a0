// Where a queued body's record sits (its id path, object, id, key and version), what a server's
// answer must name to take it, and the one send per record at a time.
#include "sync/pending_bodies.h"

#include "utils/next_end.h"
#include "sync/sync_conflict_support.h"
#include "sync/sync_helper.h"

#include <QCoro/QCoroSignal>
#include <QMetaObject>
#include <QSet>

namespace {

// Keys of the records whose send is in flight, shared by acquire, release and isBusy. No lock
// guards the set, so all three have to run on one thread.
QSet<QString>& busyRecords()
{
    static QSet<QString> records;
    return records;
}

// One signal serves every record: a release of any key wakes all waiters, and each checks its own
// key again.
TaskEndSignal& recordReleased()
{
    static TaskEndSignal signal;
    return signal;
}

// The number 42 and the string "42" give the same text, so ids compare equal however they were
// encoded. Null, fractions, booleans and containers give an empty text, which callers treat as no
// id.
QString idText(const SyncJson& v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer())
        return QString::fromStdString(v.dump());
    return {};
}

} // namespace

QString PendingBodies::idPathFor(const QString& type)
{
    const SyncConfig* config = SyncTypeRegistry::instance().find(type);
    if (config && !config->idPath.isEmpty())
        return config->idPath;
    return type + QStringLiteral(".id|id");
}

const SyncJson* PendingBodies::recordOf(const SyncJson& body, const QString& type)
{
    return recordAt(body, idPathFor(type));
}

// Alternatives are tried left to right. With "sale_order.id|id" and the body {"id":7}, the first
// fails for want of "sale_order"; the second has no members to walk, so the body itself is
// returned.
const SyncJson* PendingBodies::recordAt(const SyncJson& body, const QString& idPath)
{
    for (const QString& alternative : idPath.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        QStringList members = alternative.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        if (members.isEmpty())
            continue;
        const QString last = members.takeLast();
        const SyncJson* current = &body;
        for (const QString& m : members) {
            // Leaves `current` on a value that is not an object, which the check after the loop
            // rejects.
            if (!current->is_object())
                break;
            auto it = current->find(m.toStdString());
            if (it == current->end()) {
                current = nullptr;
                break;
            }
            current = &*it;
        }
        if (!current || !current->is_object())
            continue;
        auto it = current->find(last.toStdString());
        // A null id counts as missing, so the next alternative still gets its turn.
        if (it != current->end() && !it->is_null())
            return current;
    }
    return nullptr;
}

SyncJson* PendingBodies::recordOf(SyncJson& body, const QString& type)
{
    // The static_cast selects the const overload, without which this would call itself; the
    // const_cast only gives back the access the caller's body already had.
    return const_cast<SyncJson*>(recordOf(static_cast<const SyncJson&>(body), type));
}

std::optional<QString> PendingBodies::recordIdOf(const QString& type, const SyncJson& body)
{
    if (const SyncJson* record = recordOf(body, type)) {
        auto it = record->find("id");
        if (it != record->end()) {
            const QString id = idText(*it);
            if (!id.isEmpty())
                return id;
        }
    }
    // Reached when the record has no usable "id", for instance when the id path ends in a member
    // of another name.
    auto id = SyncHelper::pluckId(body, idPathFor(type));
    if (id && id->isEmpty())
        return std::nullopt;
    return id;
}

std::optional<PendingBodies::Key> PendingBodies::keyOf(const QString& type, const SyncJson& body)
{
    const auto id = recordIdOf(type, body);
    if (!id)
        return std::nullopt;
    // Using the family lets "sale_order" and "sale_order_delete" with id 7 share one key, and so
    // one send at a time.
    return Key{family(type), *id};
}

std::optional<qint64> PendingBodies::versionOf(const SyncJson& body, const QString& type)
{
    const SyncJson* record = recordOf(body, type);
    return record ? SyncConflictSupport::extractVersion(*record) : std::nullopt;
}

// Where recordIdOf settles on one id, this gathers each distinct non-empty one, since an answer
// may name the record by any of them.
QStringList PendingBodies::idsOf(const QString& idPath, const SyncJson& body, const QString& extra)
{
    QStringList ids;
    if (const SyncJson* record = recordAt(body, idPath)) {
        auto it = record->find("id");
        if (it != record->end() && !idText(*it).isEmpty())
            ids << idText(*it);
    }
    if (const auto plucked = SyncHelper::pluckId(body, idPath); plucked && !plucked->isEmpty() && !ids.contains(*plucked))
        ids << *plucked;
    if (!extra.isEmpty() && !ids.contains(extra))
        ids << extra;
    return ids;
}

bool PendingBodies::answerNames(const SyncJson& data, const QStringList& ids)
{
    // With no ids to look for nothing can match, so isAcceptance is false for such a body whatever
    // the status.
    if (!data.is_object() || ids.isEmpty())
        return false;
    auto named = [&](const SyncJson& o) {
        if (!o.is_object())
            return false;
        auto it = o.find("id");
        return it != o.end() && ids.contains(idText(*it));
    };
    if (named(data))
        return true;
    // Looks one level down only: {"sale_order":{"id":7}} names 7, but an id nested deeper or
    // inside an array member does not count here.
    for (auto it = data.begin(); it != data.end(); ++it)
        if (named(it.value()))
            return true;
    auto synced = data.find("synced_ids");
    if (synced != data.end() && synced->is_array())
        for (const auto& v : *synced)
            if (ids.contains(idText(v)))
                return true;
    return false;
}

bool PendingBodies::isAcceptance(int httpStatus, bool envelopeStatus, const SyncJson& data, const QStringList& ids)
{
    return httpStatus >= 200 && httpStatus < 300 && envelopeStatus && answerNames(data, ids);
}

// The key is taken by value because the coroutine still needs it after suspending, when a caller's
// string may be gone.
QCoro::Task<void> PendingBodies::acquire(QString keyText)
{
    if (keyText.isEmpty())
        co_return;
    TaskEndSignal* released = &recordReleased();
    // Released is emitted once per release, often several times before a waiter runs.
    while (busyRecords().contains(keyText)) {
        NextEnd next(released);
        co_await next;
    }
    // Nothing suspends between the last check and this insert, so of two waiters woken together
    // the first takes the key and the second finds it busy and waits again.
    busyRecords().insert(keyText);
}

// The key is free at once, before any waiter resumes, so a new acquire may get in first. Releasing
// a key that is not held emits nothing.
void PendingBodies::release(const QString& keyText)
{
    // The waiters resume on the next turn of the event loop, never inside the releasing send.
    if (busyRecords().remove(keyText))
        QMetaObject::invokeMethod(&recordReleased(), [] { emit recordReleased().ended(); }, Qt::QueuedConnection);
}

bool PendingBodies::isBusy(const QString& keyText)
{
    return busyRecords().contains(keyText);
}
