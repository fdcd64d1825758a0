#include "db/sync_queue_repository.h"

#include "utils/bounded_json.h"
#include "db/app_database.h"
#include "db/bulk_insert.h"

#include <QDateTime>

#include <exception>

SyncQueueRepository::SyncQueueRepository(AppDatabase& database, CarriedId carriedId)
    : m_db(database)
    , m_carriedId(std::move(carriedId))
{
}

void SyncQueueRepository::insertSyncQueue(const QString& id, const QString& payload, const QString& type,
                                          const std::optional<QString>& recordId)
{
    m_db.insert(m_db.syncQueue(), rowOf(id, payload, type, recordId));
}

SyncQueueCompanion SyncQueueRepository::rowOf(const QString& id, const QString& payload, const QString& type,
                                              const std::optional<QString>& recordId)
{
    SyncQueueCompanion c;
    c.id = id;
    c.type = type;
    c.payload = payload;
    c.recordId = recordId;
    // The time the table's default would give (whole seconds since 1970, UTC), set here: the
    // library counts any function call as a way for a statement to stop half-way, so with the
    // default's strftime it kept a statement journal for every statement of many queue rows (an
    // import's forty), while with every value given it keeps none.
    c.createdAt = QDateTime::currentDateTimeUtc();
    return c;
}

void SyncQueueRepository::insertSyncQueueRows(const std::vector<SyncQueueCompanion>& rows)
{
    db::insertRows(m_db, m_db.syncQueue(), rows);
}

std::vector<SyncQueueData> SyncQueueRepository::queuedRows(const QString& sql, const std::vector<db::SqlValue>& args)
{
    const auto rows = m_db.customSelect(sql, args);
    std::vector<SyncQueueData> out;
    out.reserve(rows.size());
    for (const auto& row : rows)
        out.push_back(m_db.syncQueue().map(row));
    return out;
}

std::vector<SyncQueueData> SyncQueueRepository::getAll()
{
    // rowid order is insertion order (rows are never updated).
    return queuedRows(QStringLiteral("SELECT * FROM sync_queue ORDER BY rowid"));
}

std::vector<SyncQueueData> SyncQueueRepository::getAllWithoutBodies()
{
    return queuedRows(QStringLiteral("SELECT id, type, '' AS payload, synced, created_at, record_id FROM sync_queue ORDER BY rowid"));
}

std::optional<SyncQueueData> SyncQueueRepository::getById(const QString& id)
{
    const auto rows = m_db.customSelect(QStringLiteral("SELECT * FROM sync_queue WHERE id = ?"), {id});
    if (rows.empty())
        return std::nullopt;
    return m_db.syncQueue().map(rows.front());
}

std::vector<SyncQueueData> SyncQueueRepository::getByType(const QString& type)
{
    return queuedRows(QStringLiteral("SELECT * FROM sync_queue WHERE type = ? ORDER BY rowid"), {type});
}

void SyncQueueRepository::deleteSyncQueue(const QString& id)
{
    auto& table = m_db.syncQueue();
    m_db.deleteWhere(table, table.id().equals(id));
}

std::vector<SyncQueueRepository::RowWithoutRecordId> SyncQueueRepository::rowsWithoutRecordId()
{
    std::vector<RowWithoutRecordId> out;
    for (const auto& row : m_db.customSelect(QStringLiteral("SELECT id, type, payload FROM sync_queue WHERE record_id IS NULL")))
        out.push_back({row.readText(QStringLiteral("id")), row.readText(QStringLiteral("type")), row.readText(QStringLiteral("payload"))});
    return out;
}

void SyncQueueRepository::setRecordId(const QString& id, const QString& recordId)
{
    m_db.customStatement(QStringLiteral("UPDATE sync_queue SET record_id = ? WHERE id = ?"), {db::toSql(recordId), db::toSql(id)});
}

std::vector<SyncQueueData> SyncQueueRepository::rowsOfRecord(const QStringList& types, const QString& recordId, const QString& beforeRowId)
{
    QStringList marks;
    std::vector<db::SqlValue> args;
    args.emplace_back(recordId);
    for (const QString& k : types) {
        marks << QStringLiteral("?");
        args.emplace_back(k);
    }
    QString sql = QStringLiteral("SELECT * FROM sync_queue WHERE record_id = ? AND type IN (") + marks.join(QLatin1Char(','))
                  + QStringLiteral(")");
    if (!beforeRowId.isEmpty()) {
        sql += QStringLiteral(" AND rowid < (SELECT rowid FROM sync_queue WHERE id = ?)");
        args.emplace_back(beforeRowId);
    }
    sql += QStringLiteral(" ORDER BY rowid");
    return queuedRows(sql, args);
}

std::vector<SyncQueueData> SyncQueueRepository::rowsOfRecords(const QString& type, const QString& recordIds)
{
    // The list drives the join (each id once, so each row comes once): an IN over the list
    // would first copy a bulk's thousands of ids into a scratch b-tree.
    return queuedRows(
        QStringLiteral("SELECT q.* FROM json_each(?2) j CROSS JOIN sync_queue q ON q.record_id = j.value WHERE q.type = ?1 ORDER BY q.rowid"),
        {type, recordIds});
}

void SyncQueueRepository::setPayload(const QString& id, const QString& payload)
{
    m_db.customStatement(QStringLiteral("UPDATE sync_queue SET payload = ? WHERE id = ?"), {payload, id}, {QStringLiteral("sync_queue")});
}

void SyncQueueRepository::deleteChequeQueueEntries(const QString& chequeId)
{
    for (const auto& row : getByType(QStringLiteral("cheque"))) {
        try {
            const auto body = bounded_json::parseOrDiscarded(row.payload);
            if (!body.is_object() || !body.contains("cheque") || !body["cheque"].is_object())
                continue;
            const auto& id = body["cheque"]["id"];
            if (id.is_string() && QString::fromStdString(id.get<std::string>()) == chequeId)
                deleteSyncQueue(row.id);
        } catch (const std::exception&) {
            // A row that cannot be looked at stays; the sender's new body is queued beside it.
        }
    }
}

bool SyncQueueRepository::hasUnsentChanges(const QString& type, const QString& id)
{
    return hasUnsentChanges(QStringList{type}, id);
}

bool SyncQueueRepository::hasUnsentChanges(const QStringList& types, const QString& id)
{
    if (id.isEmpty())
        return false;
    for (const auto& type : types) {
        for (const auto& row : getByType(type)) {
            const auto body = bounded_json::parseOrDiscarded(row.payload);
            if (body.is_discarded())
                continue;
            const auto found = m_carriedId(body, type);
            if (found && *found == id)
                return true;
        }
    }
    return false;
}
