#include "test_server/sync_support.h"
#include "test_server/test_server.h"

#include <algorithm>
#include <set>

// A sale, purchase or payment as one whole with what it carries beside itself: the rows a settled
// conflict's winner no longer holds are dropped, and the winner is answered with the current
// copies of its parts; a document body that only links moved is told apart from an edit.

namespace testserver::sync_support {

namespace {

bool isDocument(const QString& type)
{
    return type == QLatin1String("sale") || type == QLatin1String("purchase");
}

ordered_json listIn(const ordered_json& record, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        if (const ordered_json v = member(record, key); v.is_array())
            return v;
    return ordered_json::array();
}

std::set<QString> idsIn(const ordered_json& list, const char* key = "id")
{
    std::set<QString> ids;
    for (const auto& e : list)
        if (const QString id = text(member(e, key)); !id.isEmpty())
            ids.insert(id);
    return ids;
}

bool live(const ordered_json& record)
{
    return member(record, "deleted_at").is_null();
}

// A document's batch rows: a purchase's by their id, a sale's picks by line and batch.
ordered_json rowsOf(const QString& type, const ordered_json& document)
{
    return type == QLatin1String("sale") ? listIn(document, {"sale_batch_items", "sale_item_batches"})
                                         : listIn(document, {"purchase_batch_items", "purchase_item_batches"});
}

QString rowKey(const QString& type, const ordered_json& row)
{
    return type == QLatin1String("sale") ? text(member(row, "sale_item_id")) + QLatin1Char('/') + text(member(row, "batch_id"))
                                         : text(member(row, "id"));
}

// What a live row of the document does to its batch: a purchase bill brings it in, a purchase
// return and a sale bill take it out, a sale return puts it back; orders do nothing.
double rowSign(const QString& type, const ordered_json& document)
{
    const qint64 kind = versionOf(member(document, "type")).value_or(0);
    const double bill = type == QLatin1String("purchase") ? 1.0 : -1.0;
    return kind == 2 ? bill : kind == 3 ? -bill : 0.0;
}

QList<ServerStore::Record> linesTouching(TestServer& server, const QString& transactionId, const AuthContext& auth)
{
    QList<ServerStore::Record> out;
    for (const auto& r : server.store().records(QStringLiteral("transaction_payment"), auth.companyId))
        if (text(member(r.data, "transaction_id")) == transactionId || text(member(r.data, "payment_transaction_id")) == transactionId)
            out.push_back(r);
    return out;
}

// The live lines of `own` and the link halves pointing at it that `listed` does not name: removed,
// and each document or payment a link drew on gets back what it drew.
void dropUnlistedLines(TestServer& server, const QString& own, const std::set<QString>& listed, const AuthContext& auth)
{
    if (own.isEmpty())
        return;
    const std::string now = ServerStore::nowIso().toStdString();
    std::map<QString, double> givenBack;
    for (const auto& line : linesTouching(server, own, auth)) {
        if (line.deletedAt || listed.count(line.id))
            continue;
        putPart(server, "transaction_payment", ordered_json{{"id", line.id.toStdString()}, {"deleted_at", now}, {"updated_at", now}}, auth,
                true);
        const QString on = text(member(line.data, "transaction_id"));
        if (member(line.data, "payment_type") == 4 && on != own)
            givenBack[on] -= linkedAmount(line.data);
    }
    settleDrawn(server, givenBack, now, auth);
}

// Equal as JSON whatever the order of members and of a list's records, without the members that
// only say when and how a record was last written.
nlohmann::json core(const ordered_json& value)
{
    static const std::set<std::string> stamps = {"updated_at", "is_synced", "has_conflict", "version"};
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            if (!stamps.count(it.key()))
                out[it.key()] = core(it.value());
        return out;
    }
    if (value.is_array()) {
        std::vector<nlohmann::json> items;
        for (const auto& e : value)
            items.push_back(core(e));
        std::sort(items.begin(), items.end(), [](const nlohmann::json& a, const nlohmann::json& b) { return a.dump() < b.dump(); });
        return nlohmann::json(items);
    }
    return nlohmann::json(value);
}

nlohmann::json documentCore(const QString& type, const ordered_json& record)
{
    static const std::set<std::string> moved = {"balance_amount", "payment_status", "transaction", "payments", "updated_party",
                                                "warehouse_item_updates", "batches", "linked_payments", "items", "is_conversion",
                                                "moved_by_payment"};
    ordered_json rest = ordered_json::object();
    for (auto it = record.begin(); it != record.end(); ++it)
        if (!moved.count(it.key()))
            rest[it.key()] = it.value();
    const std::string lines = type.toStdString() + "_items";
    if (!rest.contains(lines))
        rest[lines] = member(record, "items");
    ordered_json txn = member(record, "transaction");
    if (txn.is_object()) {
        txn.erase("balance_amount");
        txn.erase("payment_status");
    }
    rest["transaction"] = txn;
    ordered_json paid = ordered_json::array();
    for (const auto& line : listIn(record, {"payments"}))
        if (member(line, "payment_type") != 4 && live(line))
            paid.push_back(line);
    rest["payments"] = paid;
    return core(rest);
}

} // namespace

bool onlyLinksMoved(const Resource& res, const ordered_json& record, const ordered_json& held)
{
    const QString type = QString::fromLatin1(res.type);
    const QString mover = text(member(record, "moved_by_payment"));
    if (!isDocument(type) || mover.isEmpty() || !record.is_object() || !held.is_object() || !live(held))
        return false;
    if (documentCore(type, record) != documentCore(type, held))
        return false;
    // Every link half that differs is one of the moving payment's: its body carries them.
    std::map<QString, ordered_json> halves[2];
    for (int side = 0; side < 2; ++side)
        for (const auto& line : listIn(side == 0 ? record : held, {"payments"}))
            if (member(line, "payment_type") == 4)
                halves[side][text(member(line, "id"))] = line;
    auto differs = [&](const QString& id) {
        const auto a = halves[0].find(id);
        const auto b = halves[1].find(id);
        if (a == halves[0].end() || b == halves[1].end())
            return true;
        return core(a->second) != core(b->second);
    };
    for (int side = 0; side < 2; ++side)
        for (const auto& [id, half] : halves[side])
            if (differs(id) && text(member(half, "transaction_id")) != mover && text(member(half, "payment_transaction_id")) != mover)
                return false;
    return true;
}

void dropWhatTheWinnerLacks(TestServer& server, const QString& type, const ordered_json& held, const ordered_json& winner,
                            const AuthContext& auth)
{
    if (!held.is_object() || !winner.is_object())
        return;
    if (type == QLatin1String("transaction")) {
        const QString id = text(member(winner, "id"));
        dropUnlistedLines(server, id, idsIn(listIn(winner, {"payment_entries"})), auth);
        const std::set<QString> entries = idsIn(listIn(winner, {"account_transactions"}));
        const std::string now = ServerStore::nowIso().toStdString();
        for (const auto& entry : server.store().records(QStringLiteral("account_transaction"), auth.companyId))
            if (!entry.deletedAt && text(member(entry.data, "transaction_id")) == id && !entries.count(entry.id))
                putPart(server, "account_transaction", ordered_json{{"id", entry.id.toStdString()}, {"deleted_at", now}, {"updated_at", now}},
                        auth, true);
        return;
    }
    if (!isDocument(type))
        return;
    // The batch rows only the held copy has: their batches lose what the rows brought, unless the
    // winner carries the batch as it leaves it.
    std::set<QString> winnerRows;
    for (const auto& row : rowsOf(type, winner))
        if (live(row))
            winnerRows.insert(rowKey(type, row));
    const std::set<QString> carried = idsIn(listIn(winner, {"batches"}));
    const double sign = rowSign(type, held);
    for (const auto& row : rowsOf(type, held)) {
        const QString batchId = text(member(row, "batch_id"));
        if (!live(row) || winnerRows.count(rowKey(type, row)) || carried.count(batchId) || sign == 0.0)
            continue;
        const auto batch = server.store().record(QStringLiteral("batch"), batchId);
        const ordered_json quantity = member(row, "quantity");
        if (!batch || batch->companyId != auth.companyId || !quantity.is_number() || !member(batch->data, "quantity").is_number())
            continue;
        const double left = inPaise(batch->data["quantity"].get<double>() - sign * quantity.get<double>());
        putPart(server, "batch", ordered_json{{"id", batchId.toStdString()}, {"quantity", left}, {"updated_at", ServerStore::nowIso().toStdString()}},
                auth, true);
    }
    // The held copy's links the winner does not carry: both halves go, each payment gets back
    // what the link drew on it.
    const QString heldTxn = text(member(member(held, "transaction"), "id"));
    std::set<QString> listed = idsIn(listIn(winner, {"payments"}));
    if (heldTxn == text(member(member(winner, "transaction"), "id")))
        dropUnlistedLines(server, heldTxn, listed, auth);
}

ordered_json withCurrentParts(TestServer& server, const QString& type, ordered_json winner, const ordered_json& held, const AuthContext& auth)
{
    ServerStore& store = server.store();
    if (type == QLatin1String("transaction")) {
        const QString id = text(member(winner, "id"));
        ordered_json lines = ordered_json::array();
        std::set<QString> documents;
        for (const auto& line : linesTouching(server, id, auth)) {
            ordered_json copy = line.data;
            copy["version"] = line.version;
            lines.push_back(copy);
            if (const QString on = text(member(line.data, "transaction_id")); on != id && member(line.data, "payment_type") == 4)
                documents.insert(on);
        }
        winner["payment_entries"] = lines;
        ordered_json entries = ordered_json::array();
        for (const auto& entry : store.records(QStringLiteral("account_transaction"), auth.companyId))
            if (text(member(entry.data, "transaction_id")) == id)
                entries.push_back(entry.data);
        winner["account_transactions"] = entries;
        ordered_json settled = ordered_json::array();
        for (const QString& documentId : documents)
            if (const auto d = store.record(QStringLiteral("transaction"), documentId); d && d->companyId == auth.companyId)
                settled.push_back(ordered_json{{"id", documentId.toStdString()},
                                               {"balance_amount", member(d->data, "balance_amount")},
                                               {"payment_status", member(d->data, "payment_status")},
                                               {"updated_at", member(d->data, "updated_at")}});
        winner["updated_linked_transactions"] = settled;
        return winner;
    }
    if (!isDocument(type))
        return winner;
    std::set<QString> batchIds = idsIn(listIn(winner, {"batches"}));
    for (const ordered_json* copy : std::initializer_list<const ordered_json*>{&winner, &held})
        for (const auto& row : rowsOf(type, *copy))
            if (const QString b = text(member(row, "batch_id")); !b.isEmpty())
                batchIds.insert(b);
    ordered_json batches = ordered_json::array();
    for (const QString& b : batchIds)
        if (const auto batch = store.record(QStringLiteral("batch"), b); batch && batch->companyId == auth.companyId)
            batches.push_back(batch->data);
    if (!batches.empty())
        winner["batches"] = batches;
    return winner;
}

} // namespace testserver::sync_support
