#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include "models/transaction_model.h"

#include <optional>

struct DocumentStores;

// The server's copy of a sale or purchase, applied over the device's copy whole: its header, its
// lines, batch picks and charges, and its stock movements, ledger transaction, payment lines and
// account entries; what the device holds of the document and the copy no longer has is removed.
// One core for both sides, used by the company-data pull and by a settled conflict. Runs inside
// the caller's transaction, reads and writes through the given stores, and throws on a copy that
// cannot be stored.
namespace document_copy {

using Json = nlohmann::ordered_json;

enum class Origin {
    // A pulled record: the same pull brings its movements, ledger rows and the party as the
    // server holds them in lists of their own, so only the lines decide what of the document's
    // rows stays live here.
    Pulled,
    // The record a settled conflict names the winner, in the form its sync body has ("items",
    // "stock_transactions", "transaction", "payments", "account_transactions"): it replaces those
    // rows here, and the party moves by what the winner leaves open against what the device's
    // copy did, as an edit in the editor moves it.
    Settled,
};

// `version` (when given) is the version the copy is stored with.
void applySale(const DocumentStores& stores, const Json& record, std::optional<qint64> version, Origin origin);
void applyPurchase(const DocumentStores& stores, const Json& record, std::optional<qint64> version, Origin origin);

// A ledger transaction or payment line, pulled, before it is stored. False when it belongs to a
// document whose own newer copy waits in the queue here (the pull leaves that document alone).
// Otherwise, when the document's party holds a change here the server has not taken yet (the
// pull then leaves the party as it is here), the party moves by what the row changes of what the
// document leaves it to pay, as an edit moves it; a party the pull takes already holds it.
bool admitPulledLedger(const DocumentStores& stores, const TransactionModel& pulled);
bool admitPulledPayment(const DocumentStores& stores, const TransactionPaymentModel& pulled);

// The device's copy of the document in the form of its sync body: its header, lines, stock
// movements, ledger transaction, payment lines, account entries, charges, batch picks and its
// party; none when the device does not hold it.
std::optional<Json> currentSaleBody(const DocumentStores& stores, const QString& id);
std::optional<Json> currentPurchaseBody(const DocumentStores& stores, const QString& id);

} // namespace document_copy
