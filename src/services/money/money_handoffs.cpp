#include "services/money/money_handoffs.h"

#include "api/requests/record_sync_payloads.h"
#include "db/repositories/account_transaction_repository.h"
#include "db/repositories/cheque_repository.h"
#include "db/repositories/sync_queue_repository.h"
#include "db/repositories/transaction_payment_repository.h"
#include "db/repositories/transaction_repository.h"
#include "service_locator.h"
#include "services/sync/sync_helper.h"
#include "utils/logger/logger.h"

namespace money_handoff {

std::optional<StagedRecord> stageCheque(const ChequeModel& cheque)
{
    if (!cheque.id)
        return std::nullopt;
    getIt().get<SyncQueueRepository>()->deleteChequeQueueEntries(*cheque.id);
    const QString id = *cheque.id;
    StagedRecord r;
    r.endpoint = QStringLiteral("/cheques/sync");
    r.queueType = QStringLiteral("cheque");
    r.recordId = id;
    r.onAccepted = [id](std::optional<qint64>) { getIt().get<ChequeRepository>()->markSynced(id); };
    return RecordHandoff::stage(ChequeSyncRequest::buildPayload(cheque), r);
}

StagedRecord stagePayment(const QString& queueType, const TransactionModel& payment,
                          const std::vector<TransactionPaymentModel>& lines, const OrderedJson& links,
                          const std::optional<PartyModel>& party, const QString& logTag)
{
    const QString id = payment.id.value_or(QString());
    const auto entries = getIt().get<AccountTransactionRepository>()->getByTransactionId(id);
    std::optional<PartyModel> sent = party;
    if (sent)
        sent->totalBalance = sent->totalBalance.value_or(0.0);
    const SyncJson body = PaymentRequest::buildPayload(entries, lines, payment, links, sent);
    loggerDavuveZaz().info(logTag + QStringLiteral(" payload:") + SyncHelper::logText(body));

    std::vector<QString> lineIds;
    for (const auto& l : lines)
        if (l.id)
            lineIds.push_back(*l.id);
    StagedRecord r;
    r.endpoint = QStringLiteral("/payments/sync");
    r.queueType = queueType;
    r.recordId = id;
    r.onAccepted = [id, lineIds, entries, logTag](std::optional<qint64>) {
        loggerDavuveZaz().info(logTag + QStringLiteral(" markSynced"));
        getIt().get<TransactionRepository>()->markSynced(id);
        auto lineRepo = getIt().get<TransactionPaymentRepository>();
        for (const auto& lineId : lineIds)
            lineRepo->markPaymentSynced(lineId);
        auto entryRepo = getIt().get<AccountTransactionRepository>();
        for (auto e : entries) {
            e.isSynced = 2;
            entryRepo->upsert(e);
        }
    };
    return RecordHandoff::stage(body, r);
}

} // namespace money_handoff
