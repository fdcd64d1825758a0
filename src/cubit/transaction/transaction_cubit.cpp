#include "cubit/transaction/transaction_cubit.h"

#include "repositories/transaction_repository.h"
#include "repositories/transaction_type_repository.h"
#include "service_locator.h"
#include "platform/logger/logger.h"

TransactionCubit::TransactionCubit()
    : Cubit<TransactionState>(TransactionInitial{})
{
}

QCoro::Task<void> TransactionCubit::fetchByParty(QString partyId)
{
    emitState(TransactionLoading{}, true);
    try {
        emitState(TransactionLoaded{getIt().get<TransactionRepository>()->listByParty(partyId)}, true);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Transaction] fetch by party: ") + QString::fromUtf8(e.what()));
        emitState(TransactionFailure{QString::fromUtf8(e.what())}, true);
    }
    co_return;
}

QCoro::Task<void> TransactionCubit::searchInParty(QString partyId, QString text)
{
    emitState(TransactionLoading{}, true);
    if (text.trimmed().isEmpty()) {
        co_await fetchByParty(partyId);
        co_return;
    }
    try {
        emitState(TransactionLoaded{getIt().get<TransactionRepository>()->searchByParty(partyId, text.trimmed())}, true);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Transaction] search in party: ") + QString::fromUtf8(e.what()));
        emitState(TransactionFailure{QString::fromUtf8(e.what())}, true);
    }
}

QCoro::Task<void> TransactionCubit::fetchByPartyAndModuleTypes(QString partyId, std::vector<qint64> moduleTypes,
                                                               std::optional<QString> avoidTransactionId,
                                                               std::optional<QString> keepTransactionId)
{
    emitState(TransactionLoading{}, true);
    try {
        std::vector<ModuleType> codes;
        for (const qint64 m : moduleTypes)
            codes.push_back(codeOf<ModuleType>(m));
        const auto ids = getIt().get<TransactionTypeRepository>()->listIdsByModuleTypes(codes);
        emitState(TransactionLoaded{getIt().get<TransactionRepository>()->listByTransactionTypes(ids, partyId, avoidTransactionId,
                                                                                                 keepTransactionId)},
                  true);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Transaction] fetchByPartyAndModuleTypes: ") + QString::fromUtf8(e.what()));
        emitState(TransactionFailure{QString::fromUtf8(e.what())}, true);
    }
    co_return;
}

std::optional<TransactionModel> TransactionCubit::transactionById(const QString& id)
{
    return getIt().get<TransactionRepository>()->getById(id);
}

std::optional<TransactionModel> TransactionCubit::ofSale(const QString& saleId)
{
    return getIt().get<TransactionRepository>()->getBySaleId(saleId);
}

std::optional<TransactionModel> TransactionCubit::ofPurchase(const QString& purchaseId)
{
    return getIt().get<TransactionRepository>()->getByPurchaseId(purchaseId);
}
