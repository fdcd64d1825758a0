#include "services/money/money_handoffs.h"

#include "sync/record_sync_payloads.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/cheque_repository.h"
#include "db/sync_queue_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "sync/sync_helper.h"
#include "platform/logger/logger.h"

namespace money_handoff {

std::optional<StagedRecord> stageCheque(const MoneyStores& stores, const ChequeModel& cheque)
{
    if (!cheque.id)
        return std::nullopt;
    stores.queue->deleteChequeQueueEntries(*cheque.id);
    const QString id = *cheque.id;
    StagedRecord r;
    r.endpoint = QStringLiteral("/cheques/sync");
    r.queueType = QStringLiteral("cheque");
    r.recordId = id;
    r.onAccepted = [cheques = stores.cheques, id](std::optional<qint64>) { cheques->markSynced(id); };
    return SyncOutbox::stage(ChequeSyncRequest::buildPayload(cheque), r);
}

OrderedJson settledDocuments(const std::vector<TransactionModel>& documents, const QDateTime& fallback)
{
    OrderedJson list = OrderedJson::array();
    for (const auto& d : documents)
        list.push_back({{"id", d.id.value_or(QString()).toStdString()},
                        {"balance_amount", d.balanceAmount},
                        {"payment_status", d.paymentStatus},
                        {"updated_at", d.updatedAt.value_or(fallback).toString(Qt::ISODateWithMs).toStdString()}});
    return list;
}

StagedRecord stagePayment(const MoneyStores& stores, const QString& queueType, const TransactionModel& payment,
                          const std::vector<TransactionPaymentModel>& lines, const OrderedJson& links,
                          const std::optional<PartyModel>& party, const QString& logTag,
                          const std::vector<TransactionModel>& settled)
{
    const QString id = payment.id.value_or(QString());
    const auto entries = stores.entries->getByTransactionId(id);
    std::optional<PartyModel> sent = party;
    if (sent)
        sent->totalBalance = sent->totalBalance.value_or(0.0);
    SyncJson body = PaymentRequest::buildPayload(entries, lines, payment, links, sent);
    // The version the payment now holds here: the server compares it with its own, so that an
    // edit made meanwhile on another device meets a conflict instead of being overwritten.
    body["version"] = stores.transactions->versionOf(id);
    if (!settled.empty())
        body["updated_linked_transactions"] = settledDocuments(settled, payment.updatedAt.value_or(QDateTime::currentDateTimeUtc()));
    loggerDavuveZaz().info(logTag + QStringLiteral(" payload:") + SyncHelper::logText(body));

    std::vector<QString> lineIds;
    for (const auto& l : lines)
        if (l.id)
            lineIds.push_back(*l.id);
    StagedRecord r;
    r.endpoint = QStringLiteral("/payments/sync");
    r.queueType = queueType;
    r.recordId = id;
    r.conflictType = QStringLiteral("payment");
    r.setConflictState = [transactions = stores.transactions, id](bool on) { transactions->setConflictState(id, on); };
    r.onAccepted = [stores, id, lineIds, entries, logTag](std::optional<qint64> version) {
        loggerDavuveZaz().info(logTag + QStringLiteral(" markSynced"));
        stores.transactions->applySyncSuccess(id, version);
        for (const auto& lineId : lineIds)
            stores.lines->markPaymentSynced(lineId);
        AccountTransactionRepository& entryRepo = *stores.entries;
        for (auto e : entries) {
            e.isSynced = code(AccountEntrySync::accepted);
            entryRepo.upsert(e);
        }
    };
    return SyncOutbox::stage(body, r);
}

} // namespace money_handoff
