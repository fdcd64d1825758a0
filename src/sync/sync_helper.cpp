/*
 * Builds and inspects the rows of the upload queue and prepares JSON for the log. A body enters
 * through enqueue, which lets queueRow make the row and then inserts it in the repository obtained
 * from sync_store; the lookup methods ask that same repository what is still waiting. Ids are
 * found by walking dotted paths through a body. Text meant for the log goes through redactForLog,
 * so bodies and decoded server answers are masked by the same key rules.
 */
#include "sync/sync_helper.h"

#include "api/api_client.h"
#include "api/api_response.h"
#include "api/log_redaction.h"
#include "db/sync_queue_repository.h"
#include "db/table_base.h"
#include "models/json_text.h"
#include "sync/sync_store.h"
#include "sync/pending_bodies.h"
#include "utils/bounded_json.h"

#include <exception>

namespace {

bool isSecretKey(const std::string& key)
{
    const QString k = QString::fromStdString(key).toLower();
    static const QStringList secrets{QStringLiteral("token"),    QStringLiteral("password"), QStringLiteral("otp"),
                                     QStringLiteral("pin"),      QStringLiteral("passcode"), QStringLiteral("secret"),
                                     QStringLiteral("authorization"), QStringLiteral("api_key"), QStringLiteral("apikey"),
                                     QStringLiteral("access_token"), QStringLiteral("refresh_token")};
    if (secrets.contains(k))
        return true;
    // The endings catch compound names such as "session_token". Short words like "pin" are matched
    // only as whole keys, since "shipping" contains "pin" as well.
    return k.endsWith(QStringLiteral("_token")) || k.endsWith(QStringLiteral("password")) || k.endsWith(QStringLiteral("_secret"));
}

} // namespace

QString SyncHelper::responseLogText(const QByteArray& body)
{
    if (const auto decoded = decodeJsonBody(body))
        return logText(*decoded);
    return unreadableBodyForLog(body);
}

SyncQueueCompanion SyncHelper::queueRow(const SyncJson& body, const QString& type)
{
    // Each call makes a new row id, so queueing the same body twice gives two distinct rows. A
    // body without a record id is still queued, with an empty text in its place.
    return SyncQueueRepository::rowOf(db::newUuidV4(), QString::fromStdString(json_text::compact(body)), type,
                                      PendingBodies::recordIdOf(type, body).value_or(QString()));
}

QString SyncHelper::enqueue(const SyncJson& body, const QString& type, QString* payload)
{
    const SyncQueueCompanion row = queueRow(body, type);
    // The inserted values, the returned id and `payload` all come from this one row; a second
    // queueRow call would give a different id.
    sync_store::queue()->insertSyncQueue(row.id.value(), row.payload.value(), type, row.recordId.value());
    if (payload)
        *payload = row.payload.value();
    return row.id.value();
}

std::optional<QString> SyncHelper::pluckId(const SyncJson& body, const QString& idPath)
{
    for (const QString& alternative : idPath.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // The walk moves a pointer through the body, so nothing is copied on the way. For
        // "bill.id|id" and {"id":7}, the first alternative stops at the missing "bill" and the
        // second returns "7".
        const SyncJson* current = &body;
        bool reached = true;
        for (const QString& member : alternative.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
            if (!current->is_object()) {
                reached = false;
                break;
            }
            auto it = current->find(member.toStdString());
            if (it == current->end()) {
                reached = false;
                break;
            }
            current = &*it;
        }
        // A null falls through to the next alternative, but an empty text counts as found and ends
        // the search.
        if (!reached || current->is_null())
            continue;
        if (current->is_string())
            return QString::fromStdString(current->get<std::string>());
        return QString::fromStdString(current->dump());
    }
    return std::nullopt;
}

std::optional<QString> SyncHelper::carriedId(const SyncJson& body, const QString& type)
{
    return pluckId(body, PendingBodies::idPathFor(type));
}

bool SyncHelper::hasUnsentChanges(const QString& type, const QString& id)
{
    return sync_store::queue()->hasUnsentChanges(type, id);
}

bool SyncHelper::hasUnsentChanges(const QStringList& types, const QString& id)
{
    return sync_store::queue()->hasUnsentChanges(types, id);
}

bool SyncHelper::batchInQueuedBody(const QString& batchId)
{
    for (const auto& row : sync_store::queue()->getAll()) {
        // A cheap text search that spares parsing rows which cannot match. A hit proves little, as
        // "b1" also occurs inside "b12" or in another member, so the parsed ids are compared
        // exactly below.
        if (!row.payload.contains(batchId))
            continue;
        const auto body = bounded_json::parse(row.payload);
        if (!body || !body->is_object() || !body->contains("batches") || !(*body)["batches"].is_array())
            continue;
        for (const auto& b : (*body)["batches"])
            if (b.is_object() && b.contains("id") && b["id"].is_string() && QString::fromStdString(b["id"].get<std::string>()) == batchId)
                return true;
    }
    return false;
}

SyncJson SyncHelper::redactForLog(const SyncJson& payload)
{
    if (payload.is_object()) {
        SyncJson out = SyncJson::object();
        // A matching key masks its whole value, nested objects included, without descending into
        // it. Null is kept, so the log still shows that the member was sent without a value.
        for (auto it = payload.begin(); it != payload.end(); ++it)
            out[it.key()] = (isSecretKey(it.key()) || ::isPersonalKey(QString::fromStdString(it.key()))) && !it.value().is_null()
                ? SyncJson("***")
                : redactForLog(it.value());
        return out;
    }
    if (payload.is_array()) {
        SyncJson out = SyncJson::array();
        for (const auto& v : payload)
            out.push_back(redactForLog(v));
        return out;
    }
    return payload;
}

QString SyncHelper::logText(const SyncJson& payload)
{
    return QString::fromStdString(redactForLog(payload).dump());
}
