#pragma once

#include "db/app_database.h"
#include "db/whole_transaction.h"
#include "models/account_model.h"
#include "models/additional_charge_model.h"
#include "models/batch_model.h"
#include "models/party_model.h"
#include "models/stored_codes.h"
#include "models/transaction_model.h"
#include "cubit/document/document_holder_stores.h"
#include "services/documents/document_ledger.h"
#include "services/documents/document_sync.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

class DocumentStock;

// The steps a sale change and a purchase change write alike. They run inside the change's
// transaction and throw on failure, so the change rolls back whole.
namespace document_write {

std::runtime_error failure(const QString& text);

// Runs a document change (a save, an edit, a deletion) in the file's transaction, the transactions
// its steps open inside (the batch picks and quantities, the party's balance, the sync queue, the
// derived sums) joined to it instead of each keeping a savepoint: no step of a change catches a
// failed write and goes on, so any failure fails the change, and the whole rolls back.
template <typename F>
void inOneTransaction(AppDatabase& database, F&& body)
{
    db::wholeTransaction(database, std::forward<F>(body));
}

// A document needs at least one line that names an item; the editor checks this before saving,
// and every other caller is held to the same rule.
template <typename Line>
bool hasItemLine(const std::vector<Line>& lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const Line& l) { return !l.productId.trimmed().isEmpty(); });
}

// A cheque line names no account: the cheque list books it when it clears.
std::vector<TransactionPaymentModel> withoutChequeAccounts(std::vector<TransactionPaymentModel> payments);

// Refuses (DocumentWriteRefused, "documentNumberTaken") a number another document of the series
// holds already (`taken` asks the store; a store that finds several documents holding it counts
// as taken). An empty number is free.
void refuseTakenNumber(const std::optional<QString>& orderNo, const std::function<bool()>& taken);

// Queues the cheque bodies of a change (inside its transaction); the older queued bodies of the
// same cheques are dropped first.
void stageCheques(const DocumentHolderStores& stores, const std::vector<ChequeModel>& cheques, std::vector<StagedRecord>& sends);

// The batches the picks (or received batch rows) name, as they are stored now, in first-seen
// order.
std::vector<BatchModel> batchesOf(const DocumentStores& stores, const std::vector<QString>& batchIds);
template <typename Pick>
std::vector<BatchModel> batchesOfPicks(const DocumentStores& stores, const std::vector<Pick>& picks)
{
    std::vector<QString> ids;
    for (const auto& p : picks)
        ids.push_back(p.batchId);
    return batchesOf(stores, ids);
}

// What an edit's body carries of the batch rows (a sale's picks, a purchase's batch rows) it undid
// and wrote again: after the rows it wrote, the undone ones it did not write again, as removed (a
// pull or a settled conflict then drops them everywhere); and the batches after, with those only
// the undone rows moved as the undo left them, so that a batch no row holds any more reaches the
// server with what it has left. `written` the rows written, `undone` the rows the undo removed,
// `after` the batches the written rows moved (none when not known: read from the rows then),
// `undoneBatches` those the undo moved. `sameRow` tells a written row that takes an undone one's place.
template <typename Row, typename SameRow>
std::optional<std::vector<BatchModel>> keepUndoneRows(const DocumentStores& stores, std::vector<Row>& written,
                                                      const std::vector<Row>& undone, std::optional<std::vector<BatchModel>> after,
                                                      const std::optional<std::vector<BatchModel>>& undoneBatches, SameRow sameRow)
{
    const std::size_t writtenCount = written.size();
    for (const Row& gone : undone)
        if (std::none_of(written.begin(), written.begin() + std::ptrdiff_t(writtenCount), [&](const Row& r) { return sameRow(r, gone); }))
            written.push_back(gone);
    if (!undoneBatches || undoneBatches->empty())
        return after;
    if (!after)
        after = batchesOfPicks(stores, std::vector<Row>(written.begin(), written.begin() + std::ptrdiff_t(writtenCount)));
    for (const BatchModel& b : *undoneBatches)
        if (std::none_of(after->begin(), after->end(), [&](const BatchModel& a) { return a.id == b.id; }))
            after->push_back(b);
    return after;
}

template <typename Line>
std::vector<QString> itemIdsOf(const std::vector<Line>& lines)
{
    std::vector<QString> ids;
    for (const auto& l : lines)
        ids.push_back(l.productId);
    return ids;
}

// The ledger side of one document: what its transaction carries.
struct LedgerDocument {
    bool sale = true;
    QString id;
    DocumentType type = DocumentType::bill;
    QString companyId;
    QString financialYearId;
    std::optional<QString> prefixId;
    std::optional<QString> orderNo;
    QString partyId;
    double amount = 0.0;
    QDateTime date; // the document's date: its ledger entry and the money paid with it are dated so
};

template <typename Header>
LedgerDocument ledgerDocument(bool sale, const QString& id, const Header& h, const QString& partyId)
{
    return {sale, id, h.type, h.companyId, h.financialYearId, h.prefixId, h.orderNo, partyId, h.totalAmountWithTax, h.orderDate};
}

// Which way a document moves its party: a sale 1 (a sale return 2), a purchase 2 (its return 1).
qint64 partyDirection(bool sale, DocumentType type);

// What the ledger step of a save wrote.
struct LedgerWrite {
    TransactionModel txn;
    PaymentLinesResult paid;
    LinksResult linked;
    std::optional<PartyModel> party;
    OrderedJson warehouseUpdates = OrderedJson::array();
    // The payment lines and both halves of the links, as the body carries them.
    std::vector<TransactionPaymentModel> bodyPayments() const;
};

// What the ledger step needs to know of the save.
struct LedgerSave {
    LedgerDocument document;
    bool created = true;                         // a new document (its transaction is inserted)
    std::optional<TransactionModel> existingTxn; // the stored version's transaction, if any
    QString storedPartyId;                       // the party the stored version moved
    double balance = 0.0;
    QString transactionTypeId;
    qint64 accountDirection = 1;
    QString userId;
    std::optional<QString> narration;
    std::vector<TransactionPaymentModel> payments;
    std::vector<LinkRequest> links;
    std::vector<QString> itemIds;
    QString warehouseId;
};

// Writes the document's ledger transaction (inserted for a new document, else stored over), its
// payment lines and links, and moves the party by what the document leaves open (a bill or a
// return only): a party or direction that changed gives the stored amount back first. What the
// stored version moved its party by is asked before its cheques change.
LedgerWrite writeLedger(const DocumentStores& stores, DocumentStock& stock, const LedgerSave& save, const QDateTime& now);

// Takes what the ledger step wrote into the parts of the document's body: its party, stock maps,
// transaction and account entries move there (its lines, links and cheques stay).
template <typename Parts>
void takeLedger(Parts& parts, LedgerWrite& written, const OrderedJson& linkedPaymentData)
{
    parts.party = std::move(written.party);
    parts.warehouseUpdates = std::move(written.warehouseUpdates);
    parts.txn = std::move(written.txn);
    parts.payments = written.bodyPayments();
    parts.entries = std::move(written.paid.accountEntries);
    parts.linked = linkedPaymentData.is_array() ? linkedPaymentData : OrderedJson::array();
}

// What removing a document's ledger transaction took away.
struct LedgerRemoval {
    std::optional<PartyModel> party;
    std::vector<TransactionPaymentModel> payments;
    std::vector<AccountTransactionModel> entries;
    std::vector<ChequeModel> cheques;
    TransactionModel txn; // with deletedAt
};

// Takes the links and payment lines of the document's transaction away and gives its party back
// what the bill or return moved it by (a bounced cheque paid nothing).
LedgerRemoval removeLedger(const DocumentStores& stores, DocumentLedger& ledger, const TransactionModel& txn, DocumentType documentType,
                           const QString& partyId, const QDateTime& now);

// Takes what removing the ledger took away into the parts of the document's body.
template <typename Parts>
void takeRemoval(Parts& parts, const LedgerRemoval& removed)
{
    parts.party = removed.party;
    parts.payments = removed.payments;
    parts.entries = removed.entries;
    parts.txn = removed.txn;
}

// The lines of a removed document as a delete body carries them (without their times).
template <typename Line>
OrderedJson bareItems(const std::vector<Line>& lines)
{
    OrderedJson items = OrderedJson::array();
    for (const auto& l : lines) {
        OrderedJson j = l.toJson();
        j.erase("created_at");
        j.erase("updated_at");
        items.push_back(j);
    }
    return items;
}

// The delete body of a document without a ledger transaction.
OrderedJson bareDeleteBody(const QString& id, const std::optional<QString>& orderNo, const char* partyKey, const QString& partyId,
                           const QString& warehouseId, DocumentType type, OrderedJson items);

} // namespace document_write
