/*
 * Stores a sale or purchase header with its moved balance at a higher version, then queues the
 * whole document for sending. stageMovedDocument chooses the side from the ledger transaction, and
 * stageSale or stagePurchase raises the header, gathers the rows that belong to the document into
 * one body and stages it. The raise has to come first, because the body carries the header as
 * stored at its new version. The StagedRecord that goes with the body holds the callbacks that
 * mark the sent records once the server has answered.
 */
#include "services/documents/document_resend.h"
#include "services/documents/document_stores.h"

#include "sync/record_sync_payloads.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/batch_repository.h"
#include "repositories/purchase_additional_charge_repository.h"
#include "repositories/purchase_item_batch_repository.h"
#include "repositories/purchase_item_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_additional_charge_repository.h"
#include "repositories/sale_item_batch_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "sync/sync_outbox_stage.h"

#include <QDateTime>

namespace {

// Serves sale picks and purchase rows alike, since both carry a batchId. Two rows of one batch put
// its id in the list twice.
template <class Pick>
std::vector<BatchModel> batchesOf(BatchRepository& batches, const std::vector<Pick>& picks)
{
    std::vector<QString> ids;
    for (const auto& p : picks)
        ids.push_back(p.batchId);
    return batches.getByIds(ids);
}

// The header stored again at its next version, not synced: what the device now holds of it.
template <class Header, class Repository>
std::optional<Header> raised(Repository& documents, const QString& id, double balance)
{
    // A missing or soft-deleted document gives nothing, and the callers then queue nothing.
    auto header = documents.getById(id);
    if (!header || header->deletedAt)
        return std::nullopt;
    header->balanceAmount = balance;
    header->version += 1;
    header->isSynced = false;
    header->updatedAt = QDateTime::currentDateTimeUtc();
    documents.upsert(*header);
    // Read back so that the body carries the row as the store holds it, not as it was filled in
    // here.
    return documents.getById(id);
}

// Marks what the body carried synced once the server took it, at the server's version.
template <class Repository>
StagedRecord sendOf(const DocumentStores& s, std::shared_ptr<Repository> documents, const QString& endpoint, const QString& type, const QString& conflictType, const QString& id,
                  const QString& txnId, const std::vector<TransactionPaymentModel>& payments)
{
    // The ids are fixed now, so acceptance marks the payments this body carried and not ones added
    // in the meantime. Removed links are among them, as the callers append those to the list.
    std::vector<QString> paymentIds;
    for (const auto& p : payments)
        if (p.id)
            paymentIds.push_back(*p.id);
    StagedRecord send;
    send.endpoint = endpoint;
    send.queueType = type;
    send.conflictType = conflictType;
    send.recordId = id;
    // The callback runs after this function has returned, so it captures repository handles and
    // values instead of the reference `s`. Inside it `payments` is the repository, not the
    // parameter of the same name.
    send.onAccepted = [documents, transactions = s.transactions, payments = s.payments, id, txnId,
                       paymentIds](std::optional<qint64> version) {
        documents->applySyncSuccess(id, version);
        transactions->markSynced(txnId);
        for (const auto& p : paymentIds)
            payments->markPaymentSynced(p);
    };
    send.setConflictState = [documents, id](bool on) { documents->setConflictState(id, on); };
    send.logTag = QStringLiteral("[Documents] balance");
    return send;
}

// The body naming the payment whose change moved the document, when one did.
SyncJson withMover(SyncJson body, const std::optional<QString>& movedBy)
{
    // Without a mover the key is left out altogether, not sent as null or as empty text.
    if (movedBy && !movedBy->isEmpty())
        body["moved_by_payment"] = movedBy->toStdString();
    return body;
}

// `ledger` must already carry the moved balance, because the raised header takes its balance from
// it and the body sends the same transaction. With that, the sale and its ledger entry agree on
// the server.
void stageSale(const DocumentStores& s, const QString& saleId, const TransactionModel& ledger, const std::optional<QString>& movedBy)
{
    auto sales = s.sales;
    const auto sale = raised<SaleModel>(*sales, saleId, ledger.balanceAmount);
    if (!sale)
        return;
    SaleOrderRequest::Inputs in;
    in.sale = *sale;
    in.items = s.saleLines->getBySaleId(saleId);
    in.stockTransactions = s.movements->getBySaleId(saleId);
    in.transaction = ledger;
    in.payments = s.payments->getBySaleId(saleId);
    // The links the change took away go as removed: the server drops them too.
    for (auto& gone : s.payments->unsentRemovals(ledger.id.value_or(QString())))
        in.payments.push_back(std::move(gone));
    in.accountTransactions = s.accountEntries->getByTransactionId(ledger.id.value_or(QString()));
    in.additionalCharges = s.saleCharges->getBySaleId(saleId);
    // The batches are looked up from the picks before the picks are moved into the body; after the
    // move the list could no longer name them. A sale without picks leaves both fields unset.
    if (auto picks = s.salePicks->getBatchesForSale(saleId); !picks.empty()) {
        in.batches = batchesOf(*s.batches, picks);
        in.saleItemBatches = std::move(picks);
    }
    // `in.payments` feeds both the body and the send record, so the payments marked synced later
    // are the ones the body was built from.
    sync_outbox::stageAlongside(withMover(SaleOrderRequest::buildPayload(in), movedBy),
                               sendOf<SaleRepository>(s, s.sales, QStringLiteral("/sales/sync"), QStringLiteral("sale_order"), QStringLiteral("sale"),
                                                      saleId, ledger.id.value_or(QString()), in.payments));
}

// Follows stageSale step by step with the purchase tables, endpoint and queue type, so a change to
// what one body carries usually concerns the other too.
void stagePurchase(const DocumentStores& s, const QString& purchaseId, const TransactionModel& ledger, const std::optional<QString>& movedBy)
{
    auto purchases = s.purchases;
    const auto purchase = raised<PurchaseModel>(*purchases, purchaseId, ledger.balanceAmount);
    if (!purchase)
        return;
    PurchaseOrderRequest::Inputs in;
    in.purchase = *purchase;
    in.items = s.purchaseLines->getByPurchaseId(purchaseId);
    in.stockTransactions = s.movements->getByPurchaseId(purchaseId);
    in.transaction = ledger;
    in.payments = s.payments->getByPurchaseId(purchaseId);
    // The links the change took away go as removed: the server drops them too.
    for (auto& gone : s.payments->unsentRemovals(ledger.id.value_or(QString())))
        in.payments.push_back(std::move(gone));
    in.accountTransactions = s.accountEntries->getByTransactionId(ledger.id.value_or(QString()));
    in.additionalCharges = s.purchaseCharges->getByPurchaseId(purchaseId);
    // As with a sale's picks, the rows are read for their batch ids first and moved into the body
    // after that.
    if (auto rows = s.purchaseRows->getBatchesForPurchase(purchaseId); !rows.empty()) {
        in.batches = batchesOf(*s.batches, rows);
        in.purchaseItemBatches = std::move(rows);
    }
    sync_outbox::stageAlongside(withMover(PurchaseOrderRequest::buildPayload(in), movedBy),
                               sendOf<PurchaseRepository>(s, s.purchases, QStringLiteral("/purchases/sync"), QStringLiteral("purchase_order"),
                                                          QStringLiteral("purchase"), purchaseId, ledger.id.value_or(QString()),
                                                          in.payments));
}

} // namespace

namespace document_resend {

// An empty id counts as absent. Should a ledger transaction carry both ids, the sale is the one
// queued.
void stageMovedDocument(const DocumentStores& stores, const TransactionModel& ledger, const std::optional<QString>& movedByPayment)
{
    if (ledger.saleId && !ledger.saleId->isEmpty())
        stageSale(stores, *ledger.saleId, ledger, movedByPayment);
    else if (ledger.purchaseId && !ledger.purchaseId->isEmpty())
        stagePurchase(stores, *ledger.purchaseId, ledger, movedByPayment);
}

} // namespace document_resend
