#include "cubit/document/document_write_steps.h"

#include "services/documents/document_dates.h"

#include "sync/record_sync_payloads.h"
#include "db/app_database.h"
#include "repositories/batch_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/party_repository.h"
#include "db/sync_queue_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "models/stored_codes.h"
#include "models/write_refusal.h"
#include "services/documents/document_stock.h"

#include <set>

namespace document_write {

std::runtime_error failure(const QString& text)
{
    return std::runtime_error(text.toStdString());
}

std::vector<TransactionPaymentModel> withoutChequeAccounts(std::vector<TransactionPaymentModel> payments)
{
    for (auto& p : payments)
        if (p.paymentType == PaymentLineType::cheque)
            p.accountId.reset();
    return payments;
}

void refuseTakenNumber(const std::optional<QString>& orderNo, const std::function<bool()>& taken)
{
    if (!orderNo || orderNo->trimmed().isEmpty())
        return;
    bool exists = false;
    try {
        exists = taken();
    } catch (const db::DatabaseException&) {
        exists = true; // several documents already share it
    }
    if (exists)
        throw DocumentWriteRefused("documentNumberTaken", {*orderNo});
}

void stageCheques(const DocumentHolderStores& stores, const std::vector<ChequeModel>& cheques, std::vector<StagedRecord>& sends)
{
    for (const auto& c : cheques) {
        if (!c.id)
            continue;
        stores.syncQueue->deleteChequeQueueEntries(*c.id);
        const QString row = document_sync::stage(ChequeSyncRequest::buildPayload(c), QStringLiteral("cheque"));
        const QString id = *c.id;
        sends.push_back({.queueRowId = row,
                         .endpoint = QStringLiteral("/cheques/sync"),
                         .queueType = QStringLiteral("cheque"),
                         .recordId = id,
                         .onAccepted = [id, cheques = stores.documents.cheques](std::optional<qint64>) { cheques->markSynced(id); }});
    }
}

std::vector<BatchModel> batchesOf(const DocumentStores& stores, const std::vector<QString>& batchIds)
{
    return stores.batches->getByIds(batchIds);
}

qint64 partyDirection(bool sale, DocumentType type)
{
    if (sale)
        return code(type == DocumentType::returnNote ? BalanceDirection::toPay : BalanceDirection::toReceive);
    return code(type == DocumentType::returnNote ? BalanceDirection::toReceive : BalanceDirection::toPay);
}

std::vector<TransactionPaymentModel> LedgerWrite::bodyPayments() const
{
    std::vector<TransactionPaymentModel> out = paid.lines;
    out.insert(out.end(), linked.lines.begin(), linked.lines.end());
    return out;
}

LedgerWrite writeLedger(const DocumentStores& stores, DocumentStock& stock, const LedgerSave& save, const QDateTime& now)
{
    const LedgerDocument& d = save.document;
    const auto& existing = save.existingTxn;
    LedgerWrite out;
    // What the stored document moved its party by, asked before its cheques change.
    double oldAmount = 0.0;
    TransactionModel& txn = out.txn;
    if (existing) {
        oldAmount = DocumentLedger::partyAmount(*stores.cheques, existing->amount, stores.payments->listByTransaction(*existing->id));
        txn = *existing;
    } else {
        txn.id = db::newUuidV4();
        txn.companyId = d.companyId;
        txn.financialYearId = d.financialYearId;
        txn.transactionType = partyDirection(d.sale, d.type);
        txn.createdAt = now;
    }
    // Dated as the document, also when an edit moved its date.
    txn.transactionDate = document_dates::ledgerDate(d.date, now);
    txn.prefixId = d.prefixId;
    txn.receiptNo = d.orderNo;
    txn.partyId = d.partyId;
    txn.amount = d.amount;
    txn.balanceAmount = save.balance;
    txn.paymentStatus = DocumentLedger::paymentStatusFor(txn.amount, save.balance);
    if (d.sale)
        txn.saleId = d.id;
    else
        txn.purchaseId = d.id;
    txn.transactionTypeId = save.transactionTypeId;
    txn.updatedAt = now;
    txn.isSynced = false;
    if (save.created)
        stores.transactions->insert(txn);
    else
        stores.transactions->upsert(txn);

    DocumentLedger ledger(stores);
    out.paid = ledger.writePaymentLines(existing, now, save.payments, txn, save.accountDirection, save.userId, d.companyId,
                                        save.narration);
    out.linked = ledger.writeLinks(*txn.id, save.links, now);
    if (d.type == DocumentType::bill || d.type == DocumentType::returnNote) {
        const double newAmount = DocumentLedger::partyAmount(*stores.cheques, txn.amount, out.paid.lines);
        const qint64 oldDirection = existing ? existing->transactionType : txn.transactionType;
        // The party as its last move stored it; read only when no move touched it.
        std::optional<PartyModel> moved;
        if (save.storedPartyId != d.partyId || oldDirection != txn.transactionType) {
            ledger.moveParty(save.storedPartyId, oldDirection, -oldAmount);
            moved = ledger.moveParty(d.partyId, txn.transactionType, newAmount);
        } else {
            moved = ledger.moveParty(d.partyId, txn.transactionType, newAmount - oldAmount);
        }
        out.party = moved ? moved : stores.parties->getById(d.partyId);
        out.warehouseUpdates = stock.warehouseItemUpdates(save.itemIds, save.warehouseId);
    }
    return out;
}

LedgerRemoval removeLedger(const DocumentStores& stores, DocumentLedger& ledger, const TransactionModel& txn, DocumentType documentType,
                           const QString& partyId, const QDateTime& now)
{
    LedgerRemoval out;
    // What the bill moved its party by, asked before its cheques go (a bounced one paid nothing).
    // Its live lines are read once: taking the links away writes only link rows of them.
    const auto lines = stores.payments->listByTransaction(*txn.id);
    const double partyAmount = DocumentLedger::partyAmount(*stores.cheques, txn.amount, lines);
    const auto links = ledger.removeLinks(*txn.id, lines, now);
    const auto removed = ledger.removePaymentLines(*txn.id, lines, now);
    if (documentType == DocumentType::bill || documentType == DocumentType::returnNote) {
        const auto moved = ledger.moveParty(partyId, txn.transactionType, -partyAmount);
        out.party = moved ? moved : stores.parties->getById(partyId);
    }
    out.payments = removed.lines;
    out.payments.insert(out.payments.end(), links.lines.begin(), links.lines.end());
    out.entries = removed.accountEntries;
    out.cheques = removed.cheques;
    out.txn = txn;
    out.txn.deletedAt = now;
    out.txn.updatedAt = now;
    return out;
}

OrderedJson bareDeleteBody(const QString& id, const std::optional<QString>& orderNo, const char* partyKey, const QString& partyId,
                           const QString& warehouseId, DocumentType type, OrderedJson items)
{
    OrderedJson b;
    b["id"] = id.toStdString();
    b["order_no"] = orderNo ? OrderedJson(orderNo->toStdString()) : OrderedJson(nullptr);
    b[partyKey] = partyId.toStdString();
    b["warehouse_id"] = warehouseId.toStdString();
    b["type"] = code(type);
    b["items"] = std::move(items);
    b["stock_transactions"] = OrderedJson::array();
    b["payments"] = OrderedJson::array();
    b["account_transactions"] = OrderedJson::array();
    b["warehouse_item_updates"] = OrderedJson::array();
    return b;
}

} // namespace document_write
