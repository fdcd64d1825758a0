#include "services/conflict_service.h"
#include "utils/bounded_json.h"

#include "api/api_client.h"
#include "api/api_response.h"
#include "db/app_database.h"
#include "db/conflicts_repository.h"
#include "db/sync_queue_repository.h"
#include "generated/app_localizations.h"
#include "sync/pending_bodies.h"
#include "sync/sync_outbox.h"
#include "sync/sync_conflict_support.h"
#include "platform/logger/logger.h"

#include <QDateTime>

#include <cmath>
#include <stdexcept>

namespace {

const SyncJson* member(const SyncJson& o, const char* snake, const char* camel)
{
    for (const char* k : {snake, camel}) {
        if (!k)
            continue;
        auto it = o.find(k);
        if (it != o.end() && !it->is_null())
            return &*it;
    }
    return nullptr;
}

QString textOf(const SyncJson& v)
{
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
}

qint64 versionOf(const SyncJson& o, const char* snake, const char* camel)
{
    const SyncJson* v = member(o, snake, camel);
    if (!v)
        return 1;
    if (!v->is_number())
        throw std::invalid_argument(std::string("Conflict ") + snake + " is not a number");
    return v->is_number_float() ? static_cast<qint64>(std::trunc(v->get<double>())) : v->get<qint64>();
}

QDateTime parseTime(const SyncJson* v)
{
    if (v && v->is_string()) {
        QString text = QString::fromStdString(v->get<std::string>()).trimmed();
        if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
            text[10] = QLatin1Char('T');
        QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!t.isValid())
            t = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0), Qt::UTC);
        if (t.isValid())
            return t;
    }
    return QDateTime::currentDateTimeUtc();
}

SyncJson decodeMap(const QString& text)
{
    const auto v = bounded_json::parse(text.toUtf8());
    return v && v->is_object() ? *v : SyncJson();
}

QString toApiResolution(const QString& strategy)
{
    if (strategy == QLatin1String("keep_server") || strategy == QLatin1String("server"))
        return QStringLiteral("server");
    if (strategy == QLatin1String("keep_mine") || strategy == QLatin1String("client"))
        return QStringLiteral("client");
    throw std::invalid_argument("strategy: Unknown strategy");
}

} // namespace

ConflictService::ConflictService(std::shared_ptr<ApiClient> api, std::shared_ptr<ConflictsRepository> conflicts,
                                 std::shared_ptr<AppDatabase> database, std::shared_ptr<SyncQueueRepository> queue)
    : m_api(std::move(api))
    , m_conflicts(std::move(conflicts))
    , m_database(std::move(database))
    , m_queue(std::move(queue))
{
}

QCoro::Task<std::vector<Conflict>> ConflictService::loadPending(bool refreshRemote)
{
    if (refreshRemote)
        co_await refreshRemoteConflicts();
    co_return m_conflicts->getPending();
}

std::vector<ConflictsCompanion> ConflictService::extractConflicts(const SyncJson& data)
{
    std::vector<ConflictsCompanion> out;
    if (!data.is_array())
        return out;
    for (const auto& entry : data) {
        if (!entry.is_object())
            continue;
        const SyncJson* id = member(entry, "id", "conflict_id");
        const QString idText = id ? textOf(*id) : QString();
        const SyncJson* type = member(entry, "entity_type", "entityType");
        const SyncJson* entityId = member(entry, "entity_id", "entityId");
        const SyncJson* serverData = member(entry, "server_data", "serverData");
        const SyncJson* clientData = member(entry, "client_data", "clientData");
        const SyncJson* status = member(entry, "status", nullptr);
        QString statusText = status ? textOf(*status) : QString();
        if (statusText.isEmpty())
            statusText = ConflictsRepository::kPending;
        auto c = ConflictsCompanion::insert(idText, type ? textOf(*type) : QStringLiteral("unknown"),
                                            entityId ? textOf(*entityId) : QString(),
                                            versionOf(entry, "server_version", "serverVersion"),
                                            versionOf(entry, "client_version", "clientVersion"),
                                            QString::fromStdString(serverData ? serverData->dump() : "{}"),
                                            QString::fromStdString(clientData ? clientData->dump() : "{}"),
                                            parseTime(member(entry, "created_at", "createdAt")));
        c.status = statusText;
        if (!idText.isEmpty())
            out.push_back(std::move(c));
    }
    return out;
}

QCoro::Task<void> ConflictService::refreshRemoteConflicts()
{
    const QString path = QStringLiteral("/conflicts");
    const HttpResponse response = co_await m_api->get(path);
    // No answer at all is a failure of the refresh, not an empty list.
    if (!response.hasAnswer())
        throw std::runtime_error(response.transportError.toStdString());
    const ApiResponse envelope = ApiResponse::fromBody(response.body);
    if (!envelope.status)
        co_return;
    for (const auto& c : extractConflicts(envelope.data))
        m_conflicts->upsert(c);
}

SyncJson ConflictService::extractEntityPayload(const Conflict& conflict, const QString& word, const SyncJson& data)
{
    const SyncJson stored = decodeMap(word == QLatin1String("server") ? conflict.serverData : conflict.clientData);
    if (data.is_object()) {
        static const char* keys[] = {"resolved_record", "resolved_data", "data", "entity", "product", "account",
                                     "category", "expense", "purchase", "sale", "party", "group",
                                     "recurring_expense", "unit", "warehouse", "stock_internal_transfer"};
        for (const char* k : keys) {
            auto it = data.find(k);
            if (it != data.end() && it->is_object() && !it->empty())
                return *it;
        }
    }
    return stored.is_object() ? stored : SyncJson::object();
}

ConflictService::Mine ConflictService::currentCopy(const Conflict& conflict)
{
    Mine mine;
    for (const QString& type : SyncTypeRegistry::instance().types()) {
        const SyncConfig* config = SyncTypeRegistry::instance().find(type);
        if (config && config->conflictType == conflict.entityType && !PendingBodies::isDeletion(type)) {
            if (mine.syncType.isEmpty())
                mine.syncType = type;
            mine.kinds << type;
        }
    }
    if (!mine.syncType.isEmpty()) {
        const auto rows = PendingBodies::rowsOf({PendingBodies::family(mine.syncType), conflict.entityId}, mine.kinds);
        if (!rows.empty()) {
            // The newest body waiting to go is what the replay would send: it is the current one.
            mine.pendingRow = rows.back();
            if (const auto body = bounded_json::parse(mine.pendingRow->payload.toUtf8()))
                if (const SyncJson* record = PendingBodies::recordOf(*body, mine.pendingRow->type))
                    mine.record = *record;
        }
    }
    const ConflictTypeHandler* handler = ConflictTypeRegistry::instance().find(conflict.entityType);
    if (!mine.record && handler && handler->currentRecord) {
        mine.known = true;
        mine.record = handler->currentRecord(conflict.entityId);
    }
    mine.known = mine.known || mine.record.has_value();
    return mine;
}

void ConflictService::settlePendingBodies(const Conflict& conflict, const QString& word, const Mine& mine, qint64 version)
{
    if (mine.syncType.isEmpty())
        return;
    for (const auto& row : PendingBodies::rowsOf({PendingBodies::family(mine.syncType), conflict.entityId}, mine.kinds)) {
        m_queue->deleteSyncQueue(row.id);
        if (word != QLatin1String("client"))
            continue; // the server's copy won: the local body it replaces must not follow it
        // The device's body goes again above the version the resolution gave the record, so
        // that what it carries beside the record reaches the server without a new conflict.
        auto body = bounded_json::parse(row.payload.toUtf8());
        SyncJson* record = body ? PendingBodies::recordOf(*body, row.type) : nullptr;
        if (!record)
            continue;
        (*record)["version"] = version + 1;
        SyncOutbox::stage(*body, row.type);
    }
}

QCoro::Task<void> ConflictService::resolveConflict(Conflict conflict, QString strategy)
{
    const QString word = toApiResolution(strategy);
    const QString path = QStringLiteral("/conflicts/") + conflict.id + QStringLiteral("/resolve");
    SyncJson body = {{"resolution", word.toStdString()}};
    // Keeping the device's version sends the device's copy as it is now, never the copy stored
    // when the conflict arose (the record may have changed since).
    const Mine mine = word == QLatin1String("client") ? currentCopy(conflict) : Mine{};
    if (mine.known && !mine.record)
        throw std::runtime_error(loc("conflictRecordNotOnDevice").toStdString());
    if (mine.record)
        body["client_data"] = *mine.record;
    const HttpResponse response = co_await m_api->post(path, body);
    const ApiResponse envelope = ApiResponse::fromBody(response.body);
    if (!envelope.status)
        throw std::runtime_error(envelope.message.value_or(QStringLiteral("Failed to resolve conflict")).toStdString());

    const SyncJson data = envelope.data.is_object() ? envelope.data : SyncJson();
    const SyncJson record = extractEntityPayload(conflict, word, data);
    qint64 version = conflict.serverVersion;
    if (auto v = SyncConflictSupport::extractVersion(data))
        version = *v;
    else if (auto rv = SyncConflictSupport::extractVersion(record))
        version = *rv;

    // The winning record, the record's queued bodies and the conflict row change together.
    m_database->transaction([&] {
        if (const ConflictTypeHandler* handler = ConflictTypeRegistry::instance().find(conflict.entityType)) {
            // A winning record that cannot be stored leaves the conflict pending: reporting it settled
            // would leave the losing copy in place with nothing telling the user.
            try {
                if (!record.empty()) {
                    if (handler->applyResolved) {
                        handler->applyResolved(record, version);
                    } else if (handler->applyServerVersion) {
                        SyncJson copy = record;
                        copy["version"] = version;
                        handler->applyServerVersion(copy);
                    }
                }
            } catch (const std::exception& e) {
                loggerDavuveZaz().error(QStringLiteral("[ConflictService] Resolved record not stored"), QString::fromUtf8(e.what()));
                throw std::runtime_error(std::string("The resolved record could not be saved: ") + e.what());
            }
            if (handler->applySyncSuccess)
                handler->applySyncSuccess(conflict.entityId, version);
            else if (handler->setConflictState)
                handler->setConflictState(conflict.entityId, false);
        }
        const Mine queued = word == QLatin1String("client") ? mine : currentCopy(conflict);
        settlePendingBodies(conflict, word, queued, version);
        m_conflicts->resolve(conflict.id, QStringLiteral("resolved_") + word);
    });
}
