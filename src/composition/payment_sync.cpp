/*
 * Describes to the sync registries how payment changes are sent, and applies the copy that wins a
 * conflict. The conflict handler uses applyWinner to store a settled copy and currentBody to build
 * the device's own. applyWinner reads the device's payment and lines first, then writes the
 * header, lines, document balances, account entries and party balance in turn. The party step, and
 * the document step where the server gives no balance, work on the difference between the two
 * copies, so they depend on that early read.
 */
#include "composition/payment_sync.h"

#include "sync/record_sync_payloads.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/party_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "models/stored_codes.h"
#include "composition/service_locator.h"
#include "services/documents/document_ledger.h"
#include "utils/bounded_json_wire.h"

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

namespace payment_sync {

namespace {

// Looked up at each use, so the handlers can be registered before the repositories are built.
template <typename T>
std::shared_ptr<T> repo()
{
    return getIt().get<T>();
}

// Gives null both for a missing key and for a value that is not an array, so callers treat the two
// alike. The pointer refers into `record` and must not outlive it.
const SyncJson* listAt(const SyncJson& record, const char* key)
{
    const auto it = record.find(key);
    return it != record.end() && it->is_array() ? &*it : nullptr;
}

// Picks the half of a link that sits on the document. The payment's own half has the payment as
// its transactionId and is turned down here.
bool isLinkOnAnother(const TransactionPaymentModel& line, const QString& paymentId)
{
    return line.paymentType == PaymentLineType::link && line.transactionId != paymentId;
}

// What the links of the payment draw on each document's ledger transaction.
std::map<QString, double> drawnOnDocuments(const std::vector<TransactionPaymentModel>& lines, const QString& paymentId)
{
    // Summed by transaction: two links of 100 and 50 on one document give 150. Removed lines and
    // the payment's own halves stay out, or a link would count after its end or count twice.
    std::map<QString, double> drawn;
    for (const auto& l : lines)
        if (!l.deletedAt && isLinkOnAnother(l, paymentId))
            drawn[l.transactionId] += l.amount;
    return drawn;
}

// The live lines the device holds of the payment: its own and the halves of its links on documents.
std::vector<TransactionPaymentModel> heldLines(const QString& paymentId)
{
    auto lines = repo<TransactionPaymentRepository>();
    std::vector<TransactionPaymentModel> held = lines->listByTransaction(paymentId);
    // Lines on the payment itself came with the first query; taking them again would double them.
    for (auto& half : lines->listByPaymentTransactionId(paymentId))
        if (half.transactionId != paymentId)
            held.push_back(std::move(half));
    return held;
}

// The winner's lines stored as the server's; the device's others removed. Returns the lines the
// winner holds live.
std::vector<TransactionPaymentModel> takeLines(const SyncJson& record, const QString& paymentId,
                                               const std::vector<TransactionPaymentModel>& held)
{
    auto lines = repo<TransactionPaymentRepository>();
    std::vector<TransactionPaymentModel> live;
    std::set<QString> listed;
    // applyWinner calls this after it has found the list, so the pointer is not null here.
    for (const auto& j : *listAt(record, "payment_entries")) {
        TransactionPaymentModel line = TransactionPaymentModel::fromJson(j);
        if (!line.id || line.id->isEmpty())
            continue;
        line.isSynced = true;
        lines->upsert(line);
        // Lines the winner lists as removed count as listed too, so the loop below leaves them as
        // the upsert stored them.
        listed.insert(*line.id);
        // A line may belong to the payment through either id. One that names it in neither is
        // stored but stays out of the totals.
        if (!line.deletedAt && (line.transactionId == paymentId || line.paymentTransactionId == paymentId))
            live.push_back(line);
    }
    for (const auto& line : held)
        if (line.id && !listed.count(*line.id)) {
            // The mark comes after the delete, so the removal itself ends up as synced and not as
            // a change to send.
            lines->softDelete(*line.id);
            lines->markPaymentSynced(*line.id);
        }
    return live;
}

// A record without an account list leaves the device's entries alone, while an empty list removes
// those stored for the payment, since nothing is then kept.
void takeAccountEntries(const SyncJson& record, const QString& paymentId)
{
    const SyncJson* listed = listAt(record, "account_transactions");
    if (!listed)
        return;
    auto entries = repo<AccountTransactionRepository>();
    std::set<QString> kept;
    for (const auto& j : *listed) {
        AccountTransactionModel e = AccountTransactionModel::fromJson(j);
        if (!e.id || e.id->isEmpty())
            continue;
        e.isSynced = code(AccountEntrySync::accepted);
        entries->upsert(e);
        if (!e.deletedAt)
            kept.insert(*e.id);
    }
    // Read after the upserts, so entries just stored can come back too; `kept` spares them. An
    // entry the winner lists as deleted is not in `kept` and is removed here if the query still
    // returns it.
    for (const auto& e : entries->getByTransactionId(paymentId))
        if (e.id && !kept.count(*e.id))
            entries->softDelete(*e.id);
}

// The documents the links of either copy touch: their balances as the server gives them, else
// moved by what the winner's links draw on them against the device's.
void settleDocuments(const SyncJson& record, const std::map<QString, double>& before, const std::map<QString, double>& after)
{
    // Balance and payment status by document id. A status that is missing or not a whole number
    // becomes 0, which below means it is worked out from the amounts.
    std::map<QString, std::pair<double, qint64>> given;
    if (const SyncJson* settled = listAt(record, "updated_linked_transactions"))
        for (const auto& s : *settled) {
            const auto id = s.is_object() && s.contains("id") && s["id"].is_string() ? std::optional(QString::fromStdString(s["id"].get<std::string>()))
                                                                                       : std::nullopt;
            if (id && s.contains("balance_amount") && s["balance_amount"].is_number())
                given[*id] = {s["balance_amount"].get<double>(), wire_json::wholeNumber(s.value("payment_status", SyncJson())).value_or(0)};
        }
    // Both sides are needed: a document the winner no longer links appears in `before` alone and
    // still has to get its amount back. A balance the server gives for a document in neither map
    // is not used.
    std::set<QString> touched;
    for (const auto& [id, amount] : before)
        touched.insert(id);
    for (const auto& [id, amount] : after)
        touched.insert(id);
    auto txns = repo<TransactionRepository>();
    for (const QString& id : touched) {
        auto document = txns->getById(id);
        if (!document)
            continue;
        if (const auto it = given.find(id); it != given.end()) {
            document->balanceAmount = it->second.first;
            document->paymentStatus = it->second.second > 0 ? it->second.second
                                                            : DocumentLedger::paymentStatusFor(document->amount, document->balanceAmount);
        } else {
            const auto was = before.find(id);
            const auto now = after.find(id);
            // Old draw less new draw. With 300 drawn before and 500 now, the change is -200 and a
            // balance of 700 becomes 500; with the link gone, the change is +300 and 700 becomes
            // 1000.
            const double change = (was == before.end() ? 0.0 : was->second) - (now == after.end() ? 0.0 : now->second);
            document->balanceAmount = DocumentLedger::paise(document->balanceAmount + change);
            document->paymentStatus = DocumentLedger::paymentStatusFor(document->amount, document->balanceAmount);
        }
        // The server holds this balance already: stored as synced, sent nowhere.
        document->isSynced = true;
        txns->storeBalance(*document);
        // The sale or purchase carries the balance as well, so it has to follow the ledger row. A
        // sale id is looked at first.
        if (document->saleId && !document->saleId->isEmpty())
            repo<SaleRepository>()->setBalanceAmount(*document->saleId, document->balanceAmount);
        else if (document->purchaseId && !document->purchaseId->isEmpty())
            repo<PurchaseRepository>()->setBalanceAmount(*document->purchaseId, document->balanceAmount);
    }
}

// The party moves by what the winner's payment differs from the device's copy.
void moveParty(const TransactionModel& mine, const TransactionModel& winner)
{
    auto parties = repo<PartyRepository>();
    const bool paymentIn = winner.transactionType == TransactionDirection::credit;
    // A payment in moves the party toward toPay, a payment out toward toReceive; `back` is the
    // opposite and undoes it. The winner's direction serves for the device's copy as well.
    const qint64 forward = code(paymentIn ? BalanceDirection::toPay : BalanceDirection::toReceive);
    const qint64 back = code(paymentIn ? BalanceDirection::toReceive : BalanceDirection::toPay);
    const QString oldParty = mine.partyId.value_or(QString());
    const QString newParty = winner.partyId.value_or(QString());
    // With another party the difference means nothing: the old party gets the device's whole
    // amount back and the new one takes the winner's whole amount.
    if (oldParty != newParty) {
        if (!oldParty.isEmpty() && mine.amount > 0)
            parties->updateBalance(oldParty, back, mine.amount);
        if (!newParty.isEmpty() && winner.amount > 0)
            parties->updateBalance(newParty, forward, winner.amount);
        return;
    }
    // For a payment in of 1000, a winner of 1200 moves the party 200 forward and one of 900 moves
    // it 100 back. A difference below 0.005 is treated as none.
    const double difference = DocumentLedger::paise(winner.amount - mine.amount);
    if (!newParty.isEmpty() && std::abs(difference) >= 0.005)
        parties->updateBalance(newParty, difference > 0 ? forward : back, std::abs(difference));
}

SyncConfig paymentType(const char* queueType)
{
    SyncConfig c;
    c.endpoint = QStringLiteral("/payments/sync");
    c.idPath = QStringLiteral("id");
    c.onSynced = [](const QString& id) { repo<TransactionRepository>()->markSynced(id); };
    c.applySyncSuccess = [](const QString& id, std::optional<qint64> v) { repo<TransactionRepository>()->applySyncSuccess(id, v); };
    // New and updated payments share one endpoint and the conflict type; a deletion has its own
    // endpoint and sets no conflict fields.
    if (QLatin1String(queueType) != QLatin1String("payment_delete")) {
        c.conflictType = QStringLiteral("payment");
        c.setConflictState = [](const QString& id, bool f) { repo<TransactionRepository>()->setConflictState(id, f); };
    } else {
        c.endpoint = QStringLiteral("/payments/sync-delete");
    }
    return c;
}

} // namespace

void applyWinner(const SyncJson& record, qint64 version)
{
    TransactionModel winner = TransactionModel::fromJson(record);
    // Checked before the first write, so a refused copy changes nothing.
    if (!winner.id || winner.id->isEmpty())
        throw std::invalid_argument("A payment copy without an id cannot be stored");
    const QString id = *winner.id;
    auto txns = repo<TransactionRepository>();
    // Both reads must stay ahead of the upsert and takeLines, which overwrite what the later
    // balance steps compare against.
    const auto mine = txns->getById(id);
    const auto held = heldLines(id);
    winner.isSynced = true;
    txns->upsert(winner);
    if (winner.deletedAt)
        txns->softDelete(id);
    txns->applySyncSuccess(id, version);
    // Without a list of lines the device's lines and document balances stay as they are; an empty
    // list removes the lines and gives the documents their amounts back.
    if (listAt(record, "payment_entries")) {
        const auto live = takeLines(record, id, held);
        settleDocuments(record, drawnOnDocuments(held, id), drawnOnDocuments(live, id));
    }
    takeAccountEntries(record, id);
    // A deleted winner counts as amount 0, so the party gets the device's whole amount back. With
    // no earlier copy there is nothing to compare, and the party is not moved.
    if (mine)
        moveParty(*mine, winner.deletedAt ? winner.copyWith({.amount = 0.0}) : winner);
}

std::optional<SyncJson> currentBody(const QString& id)
{
    auto txns = repo<TransactionRepository>();
    const auto payment = txns->getById(id);
    if (!payment || payment->deletedAt)
        return std::nullopt;
    const auto lines = repo<TransactionPaymentRepository>()->linesOfPayment(id);
    SyncJson links = SyncJson::array();
    // Only the document halves go in as links, one for each live half; the full set of lines is
    // passed separately.
    for (const auto& l : lines)
        if (!l.deletedAt && isLinkOnAnother(l, id))
            links.push_back(SyncJson{{"transactionId", l.transactionId.toStdString()}, {"amount", l.amount}});
    std::optional<PartyModel> party;
    if (payment->partyId && !payment->partyId->isEmpty())
        party = repo<PartyRepository>()->getById(*payment->partyId);
    SyncJson body = PaymentRequest::buildPayload(repo<AccountTransactionRepository>()->getByTransactionId(id), lines, *payment, links, party);
    body["version"] = txns->versionOf(id);
    return body;
}

void registerTypes()
{
    auto& types = SyncTypeRegistry::instance();
    for (const char* type : {"payment", "payment_update", "payment_delete"})
        types.add(QString::fromLatin1(type), paymentType(type));
    ConflictTypeHandler handler;
    handler.conflictType = QStringLiteral("payment");
    handler.setConflictState = [](const QString& id, bool f) { repo<TransactionRepository>()->setConflictState(id, f); };
    // The resolved copy is stored by the same function that the header offers to other callers.
    handler.applyResolved = applyWinner;
    handler.applySyncSuccess = [](const QString& id, qint64 version) { repo<TransactionRepository>()->applySyncSuccess(id, version); };
    handler.currentRecord = currentBody;
    ConflictTypeRegistry::instance().add(handler);
}

} // namespace payment_sync
