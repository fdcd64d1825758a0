#include "services/documents/document_resend.h"

#include "api/requests/record_sync_payloads.h"
#include "db/repositories/account_transaction_repository.h"
#include "db/repositories/batch_repository.h"
#include "db/repositories/purchase_additional_charge_repository.h"
#include "db/repositories/purchase_item_batch_repository.h"
#include "db/repositories/purchase_item_repository.h"
#include "db/repositories/purchase_repository.h"
#include "db/repositories/sale_additional_charge_repository.h"
#include "db/repositories/sale_item_batch_repository.h"
#include "db/repositories/sale_item_repository.h"
#include "db/repositories/sale_repository.h"
#include "db/repositories/stock_transaction_repository.h"
#include "db/repositories/transaction_payment_repository.h"
#include "db/repositories/transaction_repository.h"
#include "service_locator.h"
#include "sync/sync_outbox_stage.h"

#include <QDateTime>

namespace {

template <class Repository>
std::shared_ptr<Repository> repo()
{
    return getIt().get<Repository>();
}

template <class Pick>
std::vector<BatchModel> batchesOf(const std::vector<Pick>& picks)
{
    std::vector<QString> ids;
    for (const auto& p : picks)
        ids.push_back(p.batchId);
    return repo<BatchRepository>()->getByIds(ids);
}

// The header stored again at its next version, not synced: what the device now holds of it.
template <class Header, class Repository>
std::optional<Header> raised(Repository& documents, const QString& id, double balance)
{
    auto header = documents.getById(id);
    if (!header || header->deletedAt)
        return std::nullopt;
    header->balanceAmount = balance;
    header->version += 1;
    header->isSynced = false;
    header->updatedAt = QDateTime::currentDateTimeUtc();
    documents.upsert(*header);
    return documents.getById(id);
}

// Marks what the body carried synced once the server took it, at the server's version.
template <class Repository>
StagedRecord sendOf(const QString& endpoint, const QString& type, const QString& conflictType, const QString& id,
                  const QString& txnId, const std::vector<TransactionPaymentModel>& payments)
{
    std::vector<QString> paymentIds;
    for (const auto& p : payments)
        if (p.id)
            paymentIds.push_back(*p.id);
    StagedRecord send;
    send.endpoint = endpoint;
    send.queueType = type;
    send.conflictType = conflictType;
    send.recordId = id;
    send.onAccepted = [id, txnId, paymentIds](std::optional<qint64> version) {
        repo<Repository>()->applySyncSuccess(id, version);
        repo<TransactionRepository>()->markSynced(txnId);
        for (const auto& p : paymentIds)
            repo<TransactionPaymentRepository>()->markPaymentSynced(p);
    };
    send.setConflictState = [id](bool on) { repo<Repository>()->setConflictState(id, on); };
    send.logTag = QStringLiteral("[Documents] balance");
    return send;
}

// The body naming the payment whose change moved the document, when one did.
SyncJson withMover(SyncJson body, const std::optional<QString>& movedBy)
{
    if (movedBy && !movedBy->isEmpty())
        body["moved_by_payment"] = movedBy->toStdString();
    return body;
}

void stageSale(const QString& saleId, const TransactionModel& ledger, const std::optional<QString>& movedBy)
{
    auto sales = repo<SaleRepository>();
    const auto sale = raised<SaleModel>(*sales, saleId, ledger.balanceAmount);
    if (!sale)
        return;
    SaleOrderRequest::Inputs in;
    in.sale = *sale;
    in.items = repo<SaleItemRepository>()->getBySaleId(saleId);
    in.stockTransactions = repo<StockTransactionRepository>()->getBySaleId(saleId);
    in.transaction = ledger;
    in.payments = repo<TransactionPaymentRepository>()->getBySaleId(saleId);
    // The links the change took away go as removed: the server drops them too.
    for (auto& gone : repo<TransactionPaymentRepository>()->unsentRemovals(ledger.id.value_or(QString())))
        in.payments.push_back(std::move(gone));
    in.accountTransactions = repo<AccountTransactionRepository>()->getByTransactionId(ledger.id.value_or(QString()));
    in.additionalCharges = repo<SaleAdditionalChargeRepository>()->getBySaleId(saleId);
    if (auto picks = repo<SaleItemBatchRepository>()->getBatchesForSale(saleId); !picks.empty()) {
        in.batches = batchesOf(picks);
        in.saleItemBatches = std::move(picks);
    }
    sync_outbox::stageAlongside(withMover(SaleOrderRequest::buildPayload(in), movedBy),
                               sendOf<SaleRepository>(QStringLiteral("/sales/sync"), QStringLiteral("sale_order"), QStringLiteral("sale"),
                                                      saleId, ledger.id.value_or(QString()), in.payments));
}

void stagePurchase(const QString& purchaseId, const TransactionModel& ledger, const std::optional<QString>& movedBy)
{
    auto purchases = repo<PurchaseRepository>();
    const auto purchase = raised<PurchaseModel>(*purchases, purchaseId, ledger.balanceAmount);
    if (!purchase)
        return;
    PurchaseOrderRequest::Inputs in;
    in.purchase = *purchase;
    in.items = repo<PurchaseItemRepository>()->getByPurchaseId(purchaseId);
    in.stockTransactions = repo<StockTransactionRepository>()->getByPurchaseId(purchaseId);
    in.transaction = ledger;
    in.payments = repo<TransactionPaymentRepository>()->getByPurchaseId(purchaseId);
    // The links the change took away go as removed: the server drops them too.
    for (auto& gone : repo<TransactionPaymentRepository>()->unsentRemovals(ledger.id.value_or(QString())))
        in.payments.push_back(std::move(gone));
    in.accountTransactions = repo<AccountTransactionRepository>()->getByTransactionId(ledger.id.value_or(QString()));
    in.additionalCharges = repo<PurchaseAdditionalChargeRepository>()->getByPurchaseId(purchaseId);
    if (auto rows = repo<PurchaseItemBatchRepository>()->getBatchesForPurchase(purchaseId); !rows.empty()) {
        in.batches = batchesOf(rows);
        in.purchaseItemBatches = std::move(rows);
    }
    sync_outbox::stageAlongside(withMover(PurchaseOrderRequest::buildPayload(in), movedBy),
                               sendOf<PurchaseRepository>(QStringLiteral("/purchases/sync"), QStringLiteral("purchase_order"),
                                                          QStringLiteral("purchase"), purchaseId, ledger.id.value_or(QString()),
                                                          in.payments));
}

} // namespace

namespace document_resend {

void stageMovedDocument(const TransactionModel& ledger, const std::optional<QString>& movedByPayment)
{
    if (ledger.saleId && !ledger.saleId->isEmpty())
        stageSale(*ledger.saleId, ledger, movedByPayment);
    else if (ledger.purchaseId && !ledger.purchaseId->isEmpty())
        stagePurchase(*ledger.purchaseId, ledger, movedByPayment);
}

} // namespace document_resend
