#pragma once

#include "models/account_model.h"
#include "models/party_model.h"
#include "models/transaction_model.h"
#include "sync/sync_outbox.h"

#include <memory>
#include <optional>
#include <vector>

class AccountTransactionRepository;
class ChequeRepository;
class SyncQueueRepository;
class TransactionPaymentRepository;
class TransactionRepository;

// The sync bodies of money records, staged inside the caller's open transaction.
namespace money_handoff {

// What the bodies are read from, and what the server's acceptance marks synced.
struct MoneyStores {
    std::shared_ptr<SyncQueueRepository> queue;
    std::shared_ptr<ChequeRepository> cheques;
    std::shared_ptr<TransactionRepository> transactions;
    std::shared_ptr<TransactionPaymentRepository> lines;
    std::shared_ptr<AccountTransactionRepository> entries;
};

// Replaces any queued body of the cheque with its current one ("/cheques/sync", "cheque"); the
// server's acceptance marks the cheque synced. None for a cheque without id.
std::optional<StagedRecord> stageCheque(const MoneyStores& stores, const ChequeModel& cheque);

// The ledger transactions of the documents a payment's change reopened or settled again, as the
// body's "updated_linked_transactions" carries them (`fallback` stands for a missing change time).
OrderedJson settledDocuments(const std::vector<TransactionModel>& documents, const QDateTime& fallback);

// The payment with its lines, its live account entries (read now), the links as given, the party
// and the documents whose balance the change moved without a link of the body
// ("/payments/sync" under `queueType`); acceptance marks the payment, the lines and the entries
// synced.
StagedRecord stagePayment(const MoneyStores& stores, const QString& queueType, const TransactionModel& payment,
                          const std::vector<TransactionPaymentModel>& lines, const OrderedJson& links,
                          const std::optional<PartyModel>& party, const QString& logTag,
                          const std::vector<TransactionModel>& settled = {});

} // namespace money_handoff
