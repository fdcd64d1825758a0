#include "test_server/sync_support.h"
#include "test_server/test_server.h"

#include <QDate>
#include <QDateTime>

// The stand-in's pulls ("/sync" and "/sync/master-data"), its conflicts with their resolution, and
// the activity logs.

namespace testserver::sync_support {

namespace {

const struct {
    const char* type;
    const char* key;
} kExtraPullKeys[] = {{"item_wholesale_price", "wholesaleUpdated"}, {"warehouses_item", "warehouseItemUpdated"},
                      {"role_permission", "rolePermissionsUpdated"}, {"staff_company", "staffCompaniesUpdated"},
                      {"transaction_payment", "transactionPaymentUpdated"}, {"account_transaction", "accountTransactionUpdated"},
                      {"conflict", nullptr}, {"activity_log", nullptr}};

qint64 sinceMs(const QString& lastSync)
{
    const QDateTime t = QDateTime::fromString(lastSync, Qt::ISODateWithMs);
    return t.isValid() ? t.toMSecsSinceEpoch() : 0;
}

ServerReply pullRoute(TestServer& server, const ServerRequest& request)
{
    const ordered_json body = bodyOf(request);
    // Only the caller's own company is ever pulled.
    const QString companyId = request.auth->companyId;
    const ordered_json asked = member(body, "company_id");
    if (!asked.is_null() && !asked.is_string())
        return invalid("company_id", QStringLiteral("The company id must be a string."));
    if (asked.is_string() && !asked.get<std::string>().empty() && text(asked) != companyId)
        return otherCompany();
    const ordered_json lastSync = member(body, "last_sync");
    if (!lastSync.is_null() && !lastSync.is_string())
        return invalid("last_sync", QStringLiteral("The last sync time must be a string."));
    // Taken before the read, so nothing changed meanwhile is skipped by the next pull.
    const QString lastUpdate = ServerStore::nowIso();
    ordered_json data = ordered_json::object();
    for (const auto& r : server.store().changedSince(companyId, sinceMs(text(member(body, "last_sync"))))) {
        const char* key = nullptr;
        if (const Resource* res = resourceOfType(r.type))
            key = res->pullKey;
        for (const auto& extra : kExtraPullKeys)
            if (r.type == QLatin1String(extra.type))
                key = extra.key;
        if (!key || isUnseenTombstone(r))
            continue;
        ordered_json rec = r.data;
        rec["version"] = r.version;
        if (r.type == QLatin1String("item_wholesale_price") || r.type == QLatin1String("warehouses_item")
            || r.type == QLatin1String("stock_transaction"))
            if (!rec.contains("product_id"))
                rec["product_id"] = member(rec, "item_id");
        data[key].push_back(rec);
    }
    data["last_update"] = lastUpdate.toStdString();
    return ServerReply::ok(QStringLiteral("Synced"), data);
}

ordered_json currentFinancialYear()
{
    const QDate today = QDate::currentDate();
    const int start = today.month() >= 4 ? today.year() : today.year() - 1;
    return ordered_json{{"id", QStringLiteral("fy-%1").arg(start).toStdString()},
                        {"year", QStringLiteral("%1-%2").arg(start).arg((start + 1) % 100, 2, 10, QLatin1Char('0')).toStdString()},
                        {"start_date", QStringLiteral("%1-04-01").arg(start).toStdString()},
                        {"end_date", QStringLiteral("%1-03-31").arg(start + 1).toStdString()},
                        {"is_current_year", true},
                        {"created_at", QStringLiteral("%1-04-01T00:00:00.000Z").arg(start).toStdString()},
                        {"updated_at", QStringLiteral("%1-04-01T00:00:00.000Z").arg(start).toStdString()},
                        {"deleted_at", nullptr}};
}

ServerReply masterDataRoute(TestServer& server, const ServerRequest& request)
{
    const QString companyId = request.auth ? request.auth->companyId : QString();
    ordered_json data = ordered_json::object();
    data["financialYears"] = currentFinancialYear();
    const struct {
        const char* type;
        const char* key;
    } lists[] = {{"tax_rate", "taxRates"}, {"tax_group", "taxGroups"}, {"transaction_type", "transactionTypes"},
                 {"state", "states"}, {"module_group", "moduleGroups"}, {"module", "modules"},
                 {"business_category", "businessCategories"}};
    for (const auto& l : lists) {
        ordered_json arr = ordered_json::array();
        for (const auto& r : server.store().records(QString::fromLatin1(l.type), QStringLiteral("")))
            arr.push_back(r.data);
        data[l.key] = arr;
    }
    // Every company of the caller's account: the one it signed in to first, then those it created.
    ordered_json companies = ordered_json::array();
    QStringList owned;
    if (!companyId.isEmpty())
        owned << companyId;
    if (request.auth)
        for (const QString& c : server.store().userCompanyIds(request.auth->userId))
            if (!owned.contains(c))
                owned << c;
    for (const QString& c : owned)
        for (const auto& r : server.store().records(QStringLiteral("company"), c))
            companies.push_back(r.data);
    data["companies"] = companies;
    return ServerReply::ok(QStringLiteral("Master data"), data);
}

ServerReply conflictsRoute(TestServer& server, const ServerRequest& request)
{
    ordered_json list = ordered_json::array();
    for (const auto& r : server.store().records(QStringLiteral("conflict"), request.auth->companyId))
        if (text(member(r.data, "status")) == QLatin1String("pending"))
            list.push_back(r.data);
    return ServerReply::ok(QStringLiteral("Conflicts"), list);
}

ServerReply resolveRoute(TestServer& server, const ServerRequest& request)
{
    ServerStore& store = server.store();
    auto conflict = store.record(QStringLiteral("conflict"), request.params.value(QStringLiteral("id")));
    if (!conflict || conflict->companyId != request.auth->companyId)
        return ServerReply::failure(404, QStringLiteral("Conflict not found"));
    const QString word = text(member(bodyOf(request), "resolution"));
    if (word != QLatin1String("server") && word != QLatin1String("client"))
        return ServerReply::failure(422, QStringLiteral("Unknown resolution"));
    const QString entityType = text(member(conflict->data, "entity_type"));
    const Resource* resource = resourceOfConflict(entityType);
    const QString type = resource ? QString::fromLatin1(resource->type) : entityType;
    const QString entityId = text(member(conflict->data, "entity_id"));
    auto stored = store.record(type, entityId);
    if (stored && stored->companyId != request.auth->companyId)
        return otherCompany();
    qint64 version = stored ? stored->version : versionOf(member(conflict->data, "server_version")).value_or(1);
    const ordered_json held = stored ? stored->data : member(conflict->data, "server_data");
    ordered_json winner = held;
    if (word == QLatin1String("client")) {
        // The device's copy as it sends it now (it may have changed since the conflict arose);
        // the copy kept with the conflict only when the device sends none.
        ordered_json mine = member(bodyOf(request), "client_data");
        if (mine.is_object()) {
            if (text(member(mine, "id")) != entityId)
                return invalid("client_data", QStringLiteral("The record is not the one of the conflict."));
            if (auto refused = checkRecord(mine, *request.auth))
                return *refused;
            if ((type == QLatin1String("sale") || type == QLatin1String("purchase")) && mine.contains("items"))
                mine[(type + QStringLiteral("_items")).toStdString()] = mine["items"];
        } else {
            mine = member(conflict->data, "client_data");
        }
        ++version;
        winner = mine;
        winner["version"] = version;
        // The device's copy carries its own conflict flag; settled, the record is in conflict nowhere.
        if (winner.contains("has_conflict"))
            winner["has_conflict"] = false;
        ServerStore::Record r;
        r.type = type;
        r.id = entityId;
        r.companyId = request.auth->companyId;
        r.data = winner;
        r.version = version;
        if (const auto deleted = member(winner, "deleted_at"); deleted.is_string())
            r.deletedAt = text(deleted);
        // The device's copy wins whole: a document's movements, books and party balance that its
        // body carries become the server's with it, as when the body is accepted.
        store.transaction([&] {
            // What the server's copy held and the winner no longer does goes first, as an edit
            // would take it away.
            dropWhatTheWinnerLacks(server, type, held, mine, *request.auth);
            store.putRecord(r);
            if (resource)
                storeBodyParts(server, *resource, mine, *request.auth);
        });
    }
    // The winner whole: with its parts as the server now holds them.
    winner = withCurrentParts(server, type, winner, held, *request.auth);
    winner["version"] = version;
    conflict->data["status"] = (QStringLiteral("resolved_") + word).toStdString();
    store.putRecord(*conflict);
    return ServerReply::ok(QStringLiteral("Conflict resolved"), ordered_json{{"resolved_record", winner}, {"version", version}});
}

ServerReply activityLogSyncRoute(TestServer& server, const ServerRequest& request)
{
    const ordered_json logs = member(bodyOf(request), "logs");
    if (!logs.is_array())
        return ServerReply::failure(422, QStringLiteral("logs must be a list"));
    ordered_json ids = ordered_json::array();
    for (const auto& log : logs) {
        if (auto refused = checkRecord(log, *request.auth))
            return *refused;
    }
    for (const auto& log : logs) {
        const QString id = text(member(log, "id"));
        const auto old = server.store().record(QStringLiteral("activity_log"), id);
        if (old && old->companyId != request.auth->companyId)
            return otherCompany();
        ServerStore::Record r;
        r.type = QStringLiteral("activity_log");
        r.id = id;
        r.companyId = request.auth->companyId;
        r.data = log;
        server.store().putRecord(r);
        ids.push_back(id.toStdString());
    }
    return ServerReply::ok(QStringLiteral("Activity logs synced"), ordered_json{{"synced_ids", ids}});
}

ServerReply activityLogsRoute(TestServer& server, const ServerRequest& request)
{
    const QString companyId = request.auth->companyId;
    const QString asked = request.query.queryItemValue(QStringLiteral("company_id"));
    if (!asked.isEmpty() && asked != companyId)
        return otherCompany();
    ordered_json list = ordered_json::array();
    for (const auto& r : server.store().records(QStringLiteral("activity_log"), companyId))
        list.push_back(r.data);
    return ServerReply::ok(QStringLiteral("Activity logs"), list);
}

} // namespace

void addPullRoutes(TestServer& server)
{
    server.addRoute("POST", QStringLiteral("/sync"), [&server](const ServerRequest& r) { return pullRoute(server, r); });
    server.addRoute("POST", QStringLiteral("/sync/master-data"),
                    [&server](const ServerRequest& r) { return masterDataRoute(server, r); }, false);
    server.addRoute("GET", QStringLiteral("/conflicts"), [&server](const ServerRequest& r) { return conflictsRoute(server, r); });
    server.addRoute("POST", QStringLiteral("/conflicts/<id>/resolve"),
                    [&server](const ServerRequest& r) { return resolveRoute(server, r); });
    server.addRoute("POST", QStringLiteral("/activity-logs/sync"),
                    [&server](const ServerRequest& r) { return activityLogSyncRoute(server, r); });
    server.addRoute("GET", QStringLiteral("/activity-logs"),
                    [&server](const ServerRequest& r) { return activityLogsRoute(server, r); });
}

} // namespace testserver::sync_support
