#pragma once

#include "db/database_engine.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <optional>

// The marks a push leaves on a stored record, written the same way for every table. The master
// tables (items, parties, units, ...) keep their updated_at; the document and money tables stamp it
// with now (Stamp::Now), so a list ordered by change shows the record where the user expects it.
namespace sync_marks {

enum class Stamp { Keep, Now };

// The server took the record: synced (where the table keeps the mark), no conflict, and the
// server's version when it gave one.
template <Stamp stamp, class Table>
void applySyncSuccess(db::DatabaseEngine& db, const Table& t, const QString& id, std::optional<qint64> version)
{
    typename Table::Companion c;
    if constexpr (requires { c.isSynced; })
        c.isSynced = true;
    if (version)
        c.version = *version;
    c.hasConflict = false;
    if constexpr (stamp == Stamp::Now)
        c.updatedAt = QDateTime::currentDateTime();
    db.update(t, c, t.id().equals(id));
}

// Whether the stored row of `table` with this id is marked not synced; false when no row has it.
// `table` is one of the program's fixed table names, never outside input.
inline bool rowIsUnsynced(db::DatabaseEngine& db, const QString& table, const QString& id)
{
    const auto rows = db.customSelect(QStringLiteral("SELECT is_synced FROM \"%1\" WHERE id = ?").arg(table), {db::toSql(id)});
    return !rows.empty() && !rows.front().readBool(QStringLiteral("is_synced"));
}

// The server has the record: only the synced mark changes.
template <class Table>
void markSynced(db::DatabaseEngine& db, const Table& t, const QString& id)
{
    typename Table::Companion c;
    c.isSynced = true;
    db.update(t, c, t.id().equals(id));
}

// The server has the records the condition picks: synced, and stamped as changed now.
template <class Table>
void markSyncedNow(db::DatabaseEngine& db, const Table& t, const db::Expr& where)
{
    typename Table::Companion c;
    c.isSynced = true;
    c.updatedAt = QDateTime::currentDateTime();
    db.update(t, c, where);
}

template <Stamp stamp, class Table>
void setConflictState(db::DatabaseEngine& db, const Table& t, const QString& id, bool hasConflict)
{
    typename Table::Companion c;
    c.hasConflict = hasConflict;
    if constexpr (stamp == Stamp::Now)
        c.updatedAt = QDateTime::currentDateTime();
    db.update(t, c, t.id().equals(id));
}

// The version a rewrite of the stored record `id` takes: never lower than the one stored, so a
// copy that comes back older (or a row not stored yet) cannot take the record back.
template <class Table>
qint64 keptVersion(db::DatabaseEngine& db, const Table& t, const QString& id, qint64 incoming)
{
    const auto stored = db.select(t).where(t.id().equals(id)).getSingleOrNull();
    return stored ? std::max(stored->version, incoming) : incoming;
}

// The user deleted the records the condition picks: stamped deleted and changed now (local time),
// and not synced, so that the deletion is sent.
template <class Table>
void markDeleted(db::DatabaseEngine& db, const Table& t, const db::Expr& where)
{
    const QDateTime now = db::localNow();
    typename Table::Companion c;
    c.isSynced = false;
    c.updatedAt = now;
    c.deletedAt = std::optional<QDateTime>(now);
    db.update(t, c, where);
}

} // namespace sync_marks
