#include "test_server/test_server.h"
#include "test_server/sync_support.h"

#include <QDate>
#include <QDateTime>
#include <QUuid>

#include <cmath>
#include <map>
#include <set>

// The stand-in's synchronisation routes: per-type "/<resource>/sync" and "/<resource>/sync-delete"
// (records stored by type and id with a version; a versioned type answers 409 with conflict data
// when the client's version is not above the stored one) and "/products/bulk-sync"; the pulls,
// the conflicts and the activity logs are in sync_pull_routes.cpp.

namespace testserver {

using namespace sync_support;

namespace {

// Records that belong to an item body and are pulled in lists of their own.
const struct {
    const char* member;
    const char* type;
} kItemParts[] = {{"warehouse_item", "warehouses_item"}, {"opening_stock_transaction", "stock_transaction"},
                  {"unit_conversation", "unit_conversation"}};

ServerReply reply(int status, bool ok, const QString& message, ordered_json data)
{
    ServerReply r;
    r.status = status;
    r.body = ordered_json{{"status", ok}, {"message", message.toStdString()}};
    if (!data.is_null())
        r.body["data"] = std::move(data);
    return r;
}

// Equal as JSON values, whatever the order of the members.
bool sameContent(const ordered_json& a, const ordered_json& b)
{
    return nlohmann::json(a) == nlohmann::json(b);
}

// Whether a party body differs from the held party only in what its documents move: the balance,
// and the version and time each movement gave it.
bool onlyItsBalanceMoved(const Resource& res, const ordered_json& record, const ordered_json& held)
{
    if (QLatin1String(res.type) != QLatin1String("party") || !record.is_object() || !held.is_object())
        return false;
    static const std::set<std::string> moved = {"version", "updated_at", "total_balance", "type_of_balance", "current_balance",
                                                "is_synced", "has_conflict"};
    auto rest = [&](const ordered_json& r) {
        nlohmann::json kept = nlohmann::json::object();
        for (auto it = r.begin(); it != r.end(); ++it)
            if (!moved.count(it.key()) && !it.value().is_null())
                kept[it.key()] = it.value();
        return kept;
    };
    return rest(record) == rest(held);
}

// Stores one record of a sync body. Answers 409 with conflict data when the type is versioned and
// the client's version is not above the stored one (also when the stored record is deleted). A
// resend of exactly what is held (same version and content) is taken again and records no
// conflict; a body of a record deleted before this server ever held it live changes nothing.
ServerReply storeRecord(TestServer& server, const Resource& res, ordered_json record, const AuthContext& auth, bool* passedOver = nullptr)
{
    ServerStore& store = server.store();
    if (auto refused = checkRecord(record, auth))
        return *refused;
    const QString id = text(member(record, "id"));
    const auto stored = store.record(QString::fromLatin1(res.type), id);
    if (stored && stored->companyId != auth.companyId)
        return otherCompany();
    const auto clientVersion = versionOf(member(record, "version"));
    if (stored && isUnseenTombstone(*stored))
        return ServerReply::ok(QStringLiteral("Deleted"), ordered_json{{"id", id.toStdString()},
                                                                     {"version", stored->version},
                                                                     {"deleted_at", stored->deletedAt->toStdString()}});
    if (stored && clientVersion && *clientVersion == stored->version) {
        ordered_json resent = record;
        resent["version"] = *clientVersion;
        if (sameContent(resent, stored->data))
            return ServerReply::ok(QStringLiteral("Synced"), ordered_json{{"id", id.toStdString()}, {"version", stored->version}});
    }
    if (res.conflictType && stored && clientVersion && *clientVersion <= stored->version && onlyLinksMoved(res, record, stored->data)) {
        // A document a payment's link moved on another device too: the link travels in the
        // payment's own body, which meets the conflict if there is one; the document has none,
        // and nothing of this body is stored.
        if (passedOver)
            *passedOver = true;
        return ServerReply::ok(QStringLiteral("Synced"), ordered_json{{"id", id.toStdString()}, {"version", stored->version}});
    }
    if (res.conflictType && stored && clientVersion && *clientVersion <= stored->version && onlyItsBalanceMoved(res, record, stored->data))
        // The party of a document another device also moved: its balance is the documents' to
        // move (each document body carries it), so nothing of the party itself is in conflict.
        return ServerReply::ok(QStringLiteral("Synced"), ordered_json{{"id", id.toStdString()}, {"version", stored->version}});
    if (res.conflictType && stored && clientVersion && *clientVersion <= stored->version) {
        const QString conflictId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        ordered_json conflict = {{"id", conflictId.toStdString()},
                                 {"conflict_id", conflictId.toStdString()},
                                 {"entity_type", res.conflictType},
                                 {"entity_id", id.toStdString()},
                                 {"server_version", stored->version},
                                 {"client_version", *clientVersion},
                                 {"server_data", stored->data},
                                 {"client_data", record},
                                 {"status", "pending"},
                                 {"created_at", ServerStore::nowIso().toStdString()}};
        ServerStore::Record c;
        c.type = QStringLiteral("conflict");
        c.id = conflictId;
        c.companyId = auth.companyId;
        c.data = conflict;
        store.putRecord(c);
        return reply(409, false, QStringLiteral("Version conflict"), conflict);
    }
    const qint64 version = res.conflictType                                   ? clientVersion.value_or(stored ? stored->version + 1 : 1)
                           : devicesKeepVersionOne(QString::fromLatin1(res.type)) ? clientVersion.value_or(stored ? stored->version : 1)
                                                                              : std::max(clientVersion.value_or(1), stored ? stored->version + 1 : 1);
    record["version"] = version;
    ServerStore::Record r;
    r.type = QString::fromLatin1(res.type);
    r.id = id;
    r.companyId = auth.companyId;
    r.data = record;
    r.version = version;
    if (const auto deleted = member(record, "deleted_at"); deleted.is_string())
        r.deletedAt = text(deleted);
    store.putRecord(r);
    return ServerReply::ok(QStringLiteral("Synced"), ordered_json{{"id", id.toStdString()}, {"version", version}});
}

} // namespace

void sync_support::putPart(TestServer& server, const char* type, const ordered_json& rec, const AuthContext& auth, bool merge)
{
    if (!rec.is_object() || text(member(rec, "id")).isEmpty())
        return;
    ServerStore::Record r;
    r.type = QString::fromLatin1(type);
    r.id = text(member(rec, "id"));
    r.companyId = auth.companyId;
    const auto old = server.store().record(r.type, r.id);
    if (old && old->companyId != auth.companyId)
        return;
    if (merge && !old)
        return;
    r.data = merge ? old->data : rec;
    if (merge)
        for (auto it = rec.begin(); it != rec.end(); ++it)
            r.data[it.key()] = it.value();
    // A new version, never below the one the device gave the record; a type no device versions
    // stays at the version its body gives, as on every device.
    if (devicesKeepVersionOne(r.type))
        r.version = merge || !versionOf(member(rec, "version")) ? (old ? old->version : 1) : *versionOf(member(rec, "version"));
    else
        r.version = std::max<qint64>(old ? old->version + 1 : 1, merge ? 0 : versionOf(member(rec, "version")).value_or(0));
    if (const auto deleted = member(r.data, "deleted_at"); deleted.is_string())
        r.deletedAt = text(deleted);
    server.store().putRecord(r);
}

namespace {

ordered_json listOf(const ordered_json& body, const char* key)
{
    const ordered_json v = member(body, key);
    return v.is_array() ? v : ordered_json::array();
}

void storeItemParts(TestServer& server, const ordered_json& body, const AuthContext& auth)
{
    for (const auto& part : kItemParts)
        putPart(server, part.type, member(body, part.member), auth);
    for (const auto& w : listOf(body, "wholesale_prices"))
        putPart(server, "item_wholesale_price", w, auth);
    for (const auto& b : listOf(body, "batches"))
        putPart(server, "batch", b, auth);
}

// What a stock-moving body (a sale or purchase, its deletion, a stock transfer, a stock
// adjustment) carries besides its own record: its movements, and the stock rows and batches as
// the device holds them after the change. Each becomes the server's copy of that record.
void storeStockPartsNow(TestServer& server, const ordered_json& body, const AuthContext& auth)
{
    for (const auto& m : listOf(body, "stock_transactions"))
        putPart(server, "stock_transaction", m, auth);
    for (const auto& w : listOf(body, "warehouse_items"))
        putPart(server, "warehouses_item", w, auth);
    putPart(server, "warehouses_item", member(body, "warehouse_item"), auth);
    // A document names each stock row it changed with the quantity the row now holds.
    for (const auto& u : listOf(body, "warehouse_item_updates")) {
        const ordered_json quantity = member(u, "quantity_change");
        if (!quantity.is_number())
            continue;
        QString id = text(member(u, "id"));
        if (id.isEmpty()) {
            for (const auto& r : server.store().records(QStringLiteral("warehouses_item"), auth.companyId))
                if (text(member(r.data, "item_id")) == text(member(u, "item_id"))
                    && text(member(r.data, "warehouse_id")) == text(member(u, "warehouse_id")))
                    id = r.id;
        }
        if (id.isEmpty())
            continue;
        ordered_json row = {{"id", id.toStdString()}, {"available_quantity", quantity}, {"updated_at", member(u, "updated_at")}};
        if (!server.store().record(QStringLiteral("warehouses_item"), id)) {
            row["item_id"] = member(u, "item_id");
            row["warehouse_id"] = member(u, "warehouse_id");
            row["created_at"] = member(u, "updated_at");
            row["deleted_at"] = nullptr;
            putPart(server, "warehouses_item", row, auth);
        } else {
            putPart(server, "warehouses_item", row, auth, true);
        }
    }
    // A sale sends only the quantities of the batches it drew from; a purchase or transfer the
    // whole batch.
    for (const auto& b : listOf(body, "batches"))
        putPart(server, "batch", b, auth, !member(b, "batch_number").is_string());
}

} // namespace

double sync_support::inPaise(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

// What a link half holds of its payment: nothing once it is deleted.
double sync_support::linkedAmount(const ordered_json& half)
{
    if (!member(half, "deleted_at").is_null())
        return 0.0;
    const ordered_json amount = member(half, "amount");
    return amount.is_number() ? amount.get<double>() : 0.0;
}

// The documents' ledger transactions that links drew on: each balance moves by what the body
// changed on it, with the status that balance gives.
void sync_support::settleDrawn(TestServer& server, const std::map<QString, double>& drawn, const ordered_json& updatedAt,
                               const AuthContext& auth)
{
    ServerStore& store = server.store();
    for (const auto& [id, change] : drawn) {
        const auto held = store.record(QStringLiteral("transaction"), id);
        if (!held || held->companyId != auth.companyId || std::abs(change) < 0.005)
            continue;
        const ordered_json amount = member(held->data, "amount");
        const ordered_json balance = member(held->data, "balance_amount");
        if (!amount.is_number() || !balance.is_number())
            continue;
        const double total = amount.get<double>();
        const double left = inPaise(balance.get<double>() - change);
        const int status = left <= 0 ? 3 : left >= total ? 1 : 2;
        putPart(server, "transaction",
                ordered_json{{"id", id.toStdString()}, {"balance_amount", left}, {"payment_status", status},
                             {"updated_at", updatedAt}},
                auth, true);
        // A document's header shows the same balance; laid over without a new version, as the
        // document's own body would carry it.
        for (const char* type : {"sale", "purchase"}) {
            const QString documentId = text(member(held->data, (std::string(type) + "_id").c_str()));
            if (documentId.isEmpty())
                continue;
            auto document = store.record(QString::fromLatin1(type), documentId);
            if (!document || document->companyId != auth.companyId || document->deletedAt)
                continue;
            document->data["balance_amount"] = left;
            store.putRecord(*document);
        }
    }
}

namespace {

// By how much each payment line of type 4 of `lines` that lies on another ledger transaction than
// `own` changes what is drawn on that transaction (a line stored before counts only its change).
std::map<QString, double> drawnBy(TestServer& server, const ordered_json& lines, const QStringList& own, const AuthContext& auth)
{
    std::map<QString, double> drawn;
    for (const auto& line : lines) {
        const QString on = text(member(line, "transaction_id"));
        if (!line.is_object() || member(line, "payment_type") != 4 || on.isEmpty() || own.contains(on))
            continue;
        const QString lineId = text(member(line, "id"));
        double before = 0.0;
        if (const auto held = server.store().record(QStringLiteral("transaction_payment"), lineId); held && held->companyId == auth.companyId)
            before = linkedAmount(held->data);
        drawn[on] += linkedAmount(line) - before;
    }
    return drawn;
}

void takeOverPartyBalance(TestServer& server, const ordered_json& body, const AuthContext& auth)
{
    ServerStore& store = server.store();
    // The party's balance as the document left it. Only the balance is taken over: the version
    // comes with the party's own body, which the device queues with every balance movement and
    // sends before the document, so an edit of the party elsewhere meets a conflict and a device's
    // older copy of the party cannot undo an edit of its name or details made elsewhere.
    const ordered_json party = member(body, "updated_party");
    const QString partyId = text(member(party, "id"));
    if (partyId.isEmpty())
        return;
    auto held = store.record(QStringLiteral("party"), partyId);
    if (!held) {
        // A party saved offline reaches this server after the document that moved its balance:
        // until its own body comes, the document's copy is the party (at that copy's version,
        // which the party's own body, always newer, passes without a conflict).
        if (checkRecord(party, auth))
            return;
        ServerStore::Record r;
        r.type = QStringLiteral("party");
        r.id = partyId;
        r.companyId = auth.companyId;
        r.data = party;
        r.data.erase("current_balance");
        r.version = versionOf(member(party, "version")).value_or(1);
        r.data["version"] = r.version;
        if (const auto deleted = member(party, "deleted_at"); deleted.is_string())
            r.deletedAt = text(deleted);
        store.putRecord(r);
        return;
    }
    if (held->companyId != auth.companyId || held->deletedAt)
        return;
    bool changed = false;
    for (const char* key : {"total_balance", "type_of_balance"}) {
        const ordered_json v = member(party, key);
        if (v.is_null())
            continue;
        if (member(held->data, key) != v) {
            held->data[key] = v;
            changed = true;
        }
    }
    if (changed)
        store.putRecord(*held);
}

// The ledger side of a sale or purchase body (and of its deletion): its ledger transaction (and a
// purchase's "payment_transaction", an earlier payment as its links left it), its payment lines,
// its account entries, the earlier payments its links draw on, and its party's balance. Each
// becomes the server's copy of that record, so the next pull of another device brings the
// document's books with it.
void storeLedgerPartsNow(TestServer& server, const ordered_json& body, const AuthContext& auth)
{
    const ordered_json txn = member(body, "transaction");
    const ordered_json paymentTxn = member(body, "payment_transaction");
    const QString txnId = text(member(txn, "id"));
    const QString paymentTxnId = text(member(paymentTxn, "id"));

    // A link is two payment lines of type 4, one on each ledger transaction. The half on the
    // earlier payment tells by how much this body changed what the document draws on it; that
    // payment's balance moves by the same amount, unless the body carries the payment whole.
    const std::map<QString, double> drawn = drawnBy(server, listOf(body, "payments"), {txnId, paymentTxnId}, auth);

    putPart(server, "transaction", txn, auth);
    putPart(server, "transaction", paymentTxn, auth);
    for (const auto& line : listOf(body, "payments"))
        putPart(server, "transaction_payment", line, auth);
    for (const auto& entry : listOf(body, "account_transactions"))
        putPart(server, "account_transaction", entry, auth);

    settleDrawn(server, drawn, member(txn, "updated_at"), auth);
    takeOverPartyBalance(server, body, auth);
}

// A payment's body: its payment lines ("payment_entries": a link is a line of type 4 on the
// settled document and its mirror on the payment), its account entries, the documents its links
// settle (their balances move by what the body changed), the balances a deletion gave back
// ("updated_linked_transactions"), the link lines it removed and its party's balance. Each becomes
// the server's copy of that record, so a pull brings the settled documents with their new balances.
void storePaymentPartsNow(TestServer& server, const ordered_json& body, const AuthContext& auth)
{
    const QString paymentId = text(member(body, "id"));
    const std::map<QString, double> drawn = drawnBy(server, listOf(body, "payment_entries"), {paymentId}, auth);
    for (const auto& line : listOf(body, "payment_entries"))
        putPart(server, "transaction_payment", line, auth);
    for (const auto& entry : listOf(body, "account_transactions"))
        putPart(server, "account_transaction", entry, auth);
    settleDrawn(server, drawn, member(body, "updated_at").is_null() ? member(body, "created_at") : member(body, "updated_at"), auth);
    for (const auto& settled : listOf(body, "updated_linked_transactions"))
        putPart(server, "transaction", settled, auth, true);
    for (const auto& removed : listOf(body, "deleted_linked_payments"))
        putPart(server, "transaction_payment", removed, auth, true);
    takeOverPartyBalance(server, body, auth);
}

bool movesStock(const Resource& res)
{
    for (const char* type : {"sale", "purchase", "stock_internal_transfer", "stock_transaction"})
        if (QLatin1String(res.type) == QLatin1String(type))
            return true;
    return false;
}

bool carriesLedger(const Resource& res)
{
    return QLatin1String(res.type) == QLatin1String("sale") || QLatin1String(res.type) == QLatin1String("purchase");
}

// A party with an opening balance carries its opening ledger transaction ("opening_transaction",
// inside the party record). It is the party's first open document: payments link to it like to a
// bill, so it is held as a transaction record of its own, which the links then settle and a pull
// hands out. The device's copy is taken as it comes (its balance already counts the links the
// device made).
void storePartyPartsNow(TestServer& server, const ordered_json& body, const AuthContext& auth)
{
    const ordered_json party = member(body, "party").is_object() ? member(body, "party") : body;
    const ordered_json opening = member(party, "opening_transaction");
    if (!opening.is_object())
        return;
    ordered_json record = opening;
    if (!member(record, "company_id").is_string())
        record["company_id"] = auth.companyId.toStdString();
    if (member(record, "party_id").is_null())
        record["party_id"] = member(party, "id");
    putPart(server, "transaction", record, auth);
}

// Everything a body carries besides its own record.
void storeBodyPartsNow(TestServer& server, const Resource& res, const ordered_json& body, const AuthContext& auth)
{
    if (movesStock(res))
        storeStockPartsNow(server, body, auth);
    if (carriesLedger(res))
        storeLedgerPartsNow(server, body, auth);
    if (QLatin1String(res.type) == QLatin1String("transaction"))
        storePaymentPartsNow(server, body, auth);
    if (QLatin1String(res.type) == QLatin1String("party"))
        storePartyPartsNow(server, body, auth);
}

// A company record is the company itself, whichever company the device was in when it sent it;
// the caller may send it when its account works in the company that holds it. A top-level
// company the server does not hold yet is created for the caller's account, with the default
// warehouse and cash account its body carries, so the account can work in it and pull it.
bool mayWorkIn(TestServer& server, const AuthContext& auth, const QString& companyId)
{
    return companyId == auth.companyId || server.store().userHasCompany(auth.userId, companyId);
}

// A firm (a company with a parent) is held under its parent company, a top-level company under
// its own id.
std::optional<AuthContext> companyScope(TestServer& server, const AuthContext& auth, const ordered_json& record)
{
    AuthContext scope = auth;
    const QString companyId = text(member(record, "id"));
    if (companyId.isEmpty())
        return scope;
    const QString parent = text(member(record, "parent_company_id"));
    const auto stored = server.store().record(QStringLiteral("company"), companyId);
    scope.companyId = stored ? stored->companyId : parent.isEmpty() ? companyId : parent;
    if ((stored || !parent.isEmpty()) && !mayWorkIn(server, auth, scope.companyId))
        return std::nullopt;
    return scope;
}

ServerReply companySyncRoute(TestServer& server, const Resource& res, ordered_json record, const AuthContext& auth)
{
    // The body's company_id is the company the device worked in when it sent the body, not a
    // member of the company record.
    record.erase("company_id");
    const QString id = text(member(record, "id"));
    const auto scope = companyScope(server, auth, record);
    if (!scope)
        return otherCompany();
    const bool isNew = !id.isEmpty() && !server.store().record(QStringLiteral("company"), id);
    ServerReply answer;
    server.store().transaction([&] {
        answer = storeRecord(server, res, record, *scope);
        if (answer.status != 200 || !isNew)
            return;
        if (scope->companyId == id)
            server.store().addUserCompany(auth.userId, id);
        for (const char* type : {"warehouse", "account"})
            if (const ordered_json part = member(record, type);
                part.is_object() && !server.store().record(QString::fromLatin1(type), text(member(part, "id"))))
                putPart(server, type, part, *scope);
    });
    return answer;
}

ServerReply syncRoute(TestServer& server, const Resource& res, const ServerRequest& request)
{
    ordered_json body = bodyOf(request);
    ordered_json record = res.wrapKey && member(body, res.wrapKey).is_object() ? member(body, res.wrapKey) : body;
    if (!res.wrapKey || !member(body, res.wrapKey).is_object())
        record.erase("logo");
    if (!request.formFields.isEmpty()) {
        for (const auto& f : request.formFields) {
            // Form fields are texts; a whole-number version text is the number it spells.
            bool isNumber = false;
            const qint64 n = f.second.toLongLong(&isNumber);
            if (f.first == QLatin1String("version") && isNumber)
                record["version"] = n;
            else
                record[f.first.toStdString()] = f.second.toStdString();
        }
    }
    if (QLatin1String(res.type) == QLatin1String("sale") || QLatin1String(res.type) == QLatin1String("purchase")) {
        const std::string lines = std::string(res.type) + "_items";
        if (record.contains("items") && !record.contains(lines))
            record[lines] = record["items"];
    }
    // The account of a staff member who has signed in stays linked when the owner's device, which
    // never heard of that account, sends the member again.
    if (QLatin1String(res.type) == QLatin1String("staff") && text(member(record, "user_id")).isEmpty())
        if (const auto stored = server.store().record(QStringLiteral("staff"), text(member(record, "id")));
            stored && stored->companyId == request.auth->companyId && !text(member(stored->data, "user_id")).isEmpty())
            record["user_id"] = member(stored->data, "user_id");
    if (QLatin1String(res.type) == QLatin1String("company"))
        return companySyncRoute(server, res, std::move(record), *request.auth);
    ServerReply answer;
    // A document or stock change and all that its body carries are stored in one commit.
    server.store().transaction([&] {
        bool passedOver = false;
        answer = storeRecord(server, res, record, *request.auth, &passedOver);
        if (answer.status == 200 && !passedOver)
            storeBodyPartsNow(server, res, body, *request.auth);
    });
    // A role's grants are pulled as records of their own, so a staff member's device learns its rights.
    if (answer.status == 200 && QLatin1String(res.type) == QLatin1String("role"))
        server.store().transaction([&] {
            for (const auto& grant : listOf(body, "role_permissions"))
                putPart(server, "role_permission", grant, *request.auth);
        });
    // A member's companies are pulled as links of their own, so the member's device lists the member.
    if (answer.status == 200 && QLatin1String(res.type) == QLatin1String("staff")) {
        QStringList companies;
        for (const auto& c : listOf(body, "company_ids"))
            if (c.is_string())
                companies << text(c);
        if (companies.isEmpty())
            companies << text(member(record, "company_id"));
        const QString staffId = text(member(record, "id"));
        server.store().transaction([&] {
            for (const QString& companyId : companies)
                putPart(server, "staff_company",
                        ordered_json{{"id", (staffId + QLatin1Char('@') + companyId).toStdString()},
                                     {"staff_id", staffId.toStdString()},
                                     {"company_id", companyId.toStdString()},
                                     {"is_active", true},
                                     {"created_at", member(record, "created_at")},
                                     {"updated_at", member(record, "updated_at")},
                                     {"deleted_at", member(record, "deleted_at")}},
                        *request.auth);
        });
    }
    if (answer.status == 200 && QLatin1String(res.type) == QLatin1String("item"))
        storeItemParts(server, body, *request.auth);
    return answer;
}

ServerReply syncDeleteRoute(TestServer& server, const Resource& res, const ServerRequest& request)
{
    const ordered_json body = bodyOf(request);
    QString id = text(member(body, "id"));
    if (id.isEmpty() && res.wrapKey)
        id = text(member(member(body, res.wrapKey), "id"));
    if (id.isEmpty())
        return invalid("id", QStringLiteral("The id is required."));
    auto stored = server.store().record(QString::fromLatin1(res.type), id);
    if (stored && QLatin1String(res.type) == QLatin1String("company")) {
        // A company is deleted in the scope of its own company, whichever one the device is in.
        if (!mayWorkIn(server, *request.auth, stored->companyId))
            return otherCompany();
    } else if (stored && stored->companyId != request.auth->companyId) {
        return otherCompany();
    }
    const QString deletedAt = text(member(body, "deleted_at")).isEmpty() ? ServerStore::nowIso() : text(member(body, "deleted_at"));
    if (!stored) {
        // Deleting what the server never saw is accepted; the tombstone keeps an older body of
        // the record, arriving later, from bringing it back.
        const ordered_json record = res.wrapKey && member(body, res.wrapKey).is_object() ? member(body, res.wrapKey) : body;
        ServerStore::Record tombstone;
        tombstone.type = QString::fromLatin1(res.type);
        tombstone.id = id;
        tombstone.companyId = request.auth->companyId;
        tombstone.version = std::max<qint64>(1, versionOf(member(record, "version")).value_or(1));
        tombstone.deletedAt = deletedAt;
        tombstone.data = ordered_json{{"id", id.toStdString()},
                                      {"deleted_at", deletedAt.toStdString()},
                                      {"version", tombstone.version},
                                      {kUnseenTombstone, true}};
        server.store().transaction([&] {
            storeBodyPartsNow(server, res, body, *request.auth);
            server.store().putRecord(tombstone);
        });
        return ServerReply::ok(QStringLiteral("Deleted"), ordered_json{{"id", id.toStdString()}, {"version", tombstone.version}});
    }
    stored->deletedAt = deletedAt;
    stored->data["deleted_at"] = deletedAt.toStdString();
    // A document's deletion carries its lines as removed; the stored copy hands them out so.
    if (carriesLedger(res)) {
        const std::string key = std::string(res.type) + "_items";
        std::map<QString, ordered_json> removedAt;
        for (const auto& line : listOf(body, "items"))
            if (member(line, "deleted_at").is_string())
                removedAt[text(member(line, "id"))] = member(line, "deleted_at");
        if (auto lines = stored->data.find(key); lines != stored->data.end() && lines->is_array())
            for (auto& line : *lines)
                if (const auto it = removedAt.find(text(member(line, "id"))); it != removedAt.end() && line.is_object())
                    line["deleted_at"] = it->second;
    }
    // The deletion is a new version of the record: the one the device gave it when that is higher,
    // so the device that deleted it and the server hold the same version afterwards.
    const ordered_json deletedRecord = res.wrapKey && member(body, res.wrapKey).is_object() ? member(body, res.wrapKey) : body;
    if (res.conflictType || !devicesKeepVersionOne(stored->type))
        stored->version = std::max<qint64>(stored->version + 1, versionOf(member(deletedRecord, "version")).value_or(0));
    stored->data["version"] = stored->version;
    // What the deletion removes (movements, payment lines, account entries), the stock it leaves
    // and the party's balance are the server's copies either way, stored with the deletion.
    server.store().transaction([&] {
        storeBodyPartsNow(server, res, body, *request.auth);
        server.store().putRecord(*stored);
    });
    return ServerReply::ok(QStringLiteral("Deleted"), ordered_json{{"id", id.toStdString()}, {"version", stored->version}});
}

} // namespace

void sync_support::storeBodyParts(TestServer& server, const Resource& res, const ordered_json& body, const AuthContext& auth)
{
    storeBodyPartsNow(server, res, body, auth);
}

void addSyncRoutes(TestServer& server)
{
    for (const Resource& res : resources()) {
        const QString base = QString::fromLatin1(res.path);
        server.addRoute("POST", base + QStringLiteral("/sync"),
                        [&server, &res](const ServerRequest& r) { return syncRoute(server, res, r); });
        server.addRoute("POST", base + QStringLiteral("/sync-delete"),
                        [&server, &res](const ServerRequest& r) { return syncDeleteRoute(server, res, r); });
    }
    // Items whose id or code is in the server's "refusedProductIds" property (set by a test, or through
    // "/testing/refuse-products") are answered as failed, with their index in the batch.
    server.addRoute("POST", QStringLiteral("/products/bulk-sync"), [&server](const ServerRequest& r) {
        ordered_json ids = ordered_json::array();
        ordered_json failedItems = ordered_json::array();
        const QStringList refused = server.property("refusedProductIds").toStringList();
        const ordered_json body = bodyOf(r);
        const ordered_json items = member(body, "items").is_array() ? member(body, "items") : member(body, "products");
        int index = 0;
        for (const auto& payload : items.is_array() ? items : ordered_json::array()) {
            const ordered_json id = member(member(payload, "item"), "id");
            const ordered_json code = member(member(payload, "item"), "serial_no");
            auto listed = [&](const ordered_json& v) { return v.is_string() && refused.contains(QString::fromStdString(v.get<std::string>())); };
            const bool refuse = listed(id) || listed(code);
            ServerRequest one = r;
            one.json = payload;
            if (!refuse && syncRoute(server, resources()[4], one).status == 200)
                ids.push_back(id);
            else
                failedItems.push_back(ordered_json{{"index", index}, {"id", id}, {"error", "refused"}});
            ++index;
        }
        return ServerReply::ok(QStringLiteral("Synced"), ordered_json{{"synced", ids.size()}, {"failed", failedItems.size()},
                                                                       {"failed_items", failedItems}, {"synced_ids", ids}});
    });
    server.addRoute("POST", QStringLiteral("/testing/refuse-products"), [&server](const ServerRequest& r) {
        QStringList ids;
        for (const auto& id : member(bodyOf(r), "ids"))
            if (id.is_string())
                ids << QString::fromStdString(id.get<std::string>());
        server.setProperty("refusedProductIds", ids);
        return ServerReply::ok(QStringLiteral("Refusing"), ordered_json{{"count", ids.size()}});
    });
    addPullRoutes(server);
}

} // namespace testserver
