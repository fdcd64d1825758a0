#pragma once

#include "cubit/cheque/cheque_state.h"
#include "cubit/cubit.h"
#include "models/party_model.h"
#include "models/transaction_model.h"
#include "services/documents/document_stores.h"
#include "services/documents/document_sync.h"
#include "services/money/money_handoffs.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <cstdint>
#include <memory>
#include <optional>

class AccountTransactionRepository;
class ChequeRepository;
class PartyRepository;
class TransactionPaymentRepository;
class TransactionRepository;
struct StagedRecord;

// The cheque list of the current company: status changes and deposits. A deposit or a change of
// status commits together with its account entry, payment-line statuses, the party's balance and
// the balances of the documents the cheque paid, with the sync-queue rows of all of them; they are
// sent after the commit. A bounced cheque counts for nothing: its party owes (or is owed) again
// what the cheque was to settle, every bill it paid (on the bill, or through the links of a
// payment in or out) has that much open again, and no account holds it. Never throws; a failed
// change is published as ChequeError followed by the unchanged list, and leaves everything as it
// was.
class ChequeCubit : public Cubit<ChequeState>, public std::enable_shared_from_this<ChequeCubit> {
public:
    // `documents` holds the cheque, payment-line, ledger, party and document stores a change writes
    // through; `money` those the cheque's and its payment's bodies are staged from.
    ChequeCubit(DocumentStores documents, money_handoff::MoneyStores money);

    // Reads the list beside the window (one statement); a load overtaken by a later one publishes
    // nothing after its loading state.
    QCoro::Task<void> loadCheques();
    // Sets the status (1 pending, 2 deposited, 3 bounce); taking back a deposit removes its entry,
    // bouncing takes the cheque's amount back off the party's balance (and off what each document
    // it paid has paid) and re-opening a bounced cheque puts it on again. True when the change was
    // stored; false when it failed or another change of this holder was still running.
    QCoro::Task<bool> updateChequeStatus(QString chequeId, qint64 status);
    // Deposits (or withdraws, for an issued cheque) into the account on `date`; a bounced cheque so
    // deposited counts for its party again. True when stored, as above.
    QCoro::Task<bool> transferCheque(QString accountId, QString chequeId, std::optional<QString> description, QDateTime date);

    // The id of the account entry a deposit of the cheque writes (one per cheque, so that a later
    // change finds exactly that entry and none of the other entries of its ledger transaction).
    static QString depositEntryId(const QString& chequeId);

private:
    const ChequeListItem* findRow(const QString& chequeId) const;
    void removeDeposit(const QString& chequeId);
    void setPaymentEntriesStatus(const QString& lineId, qint64 status, const QDateTime& now);
    std::optional<StagedRecord> stageCheque(const ChequeModel& cheque);
    // What a cheque going into or out of a bounce moved: its party, and the ledger transactions of
    // the documents it paid (as they now stand).
    struct BounceMoves {
        std::optional<PartyModel> party;
        std::vector<TransactionModel> documents;
    };
    std::optional<StagedRecord> stageChequePayment(const QString& transactionId, const BounceMoves& moved);
    BounceMoves moveBounceBalance(const ChequeModel& cheque, bool bouncing, const QDateTime& now);
    void replaceRow(const ChequeModel& cheque);

    const DocumentStores m_documents;
    const money_handoff::MoneyStores m_money;
    const std::shared_ptr<ChequeRepository> m_cheques;
    const std::shared_ptr<TransactionPaymentRepository> m_lines;
    const std::shared_ptr<TransactionRepository> m_transactions;
    const std::shared_ptr<PartyRepository> m_parties;
    const std::shared_ptr<AccountTransactionRepository> m_entries;
    std::vector<ChequeListItem> m_rows;
    // Numbers the loads: only the latest one publishes its rows.
    std::uint64_t m_loads = 0;
    bool m_busy = false;
};
