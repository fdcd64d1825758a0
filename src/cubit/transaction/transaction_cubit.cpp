/*
 * Reads ledger transactions for one party and publishes them as loading, then loaded or failure.
 * The three list methods share that state, so each result replaces the one before, whichever
 * method produced it. The lookups by id, sale or purchase return their result directly and do not
 * change the state.
 */
#include "cubit/transaction/transaction_cubit.h"

#include "repositories/transaction_repository.h"
#include "repositories/transaction_type_repository.h"
#include "platform/logger/logger.h"

TransactionCubit::TransactionCubit(std::shared_ptr<TransactionRepository> transactions, std::shared_ptr<TransactionTypeRepository> types)
    : Cubit<TransactionState>(TransactionInitial{})
    , m_transactions(std::move(transactions))
    , m_types(std::move(types))
{
}

QCoro::Task<void> TransactionCubit::fetchByParty(QString partyId)
{
    emitState(TransactionLoading{}, true);
    try {
        emitState(TransactionLoaded{m_transactions->listByParty(partyId)}, true);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Transaction] fetch by party: ") + QString::fromUtf8(e.what()));
        emitState(TransactionFailure{QString::fromUtf8(e.what())}, true);
    }
    co_return;
}

// Searches with the trimmed text, so " ab " looks for "ab". Blank text means no search and shows
// the party's full history.
QCoro::Task<void> TransactionCubit::searchInParty(QString partyId, QString text)
{
    emitState(TransactionLoading{}, true);
    if (text.trimmed().isEmpty()) {
        // fetchByParty publishes its own loading and result, so this branch returns straight after
        // it.
        co_await fetchByParty(partyId);
        co_return;
    }
    try {
        emitState(TransactionLoaded{m_transactions->searchByParty(partyId, text.trimmed())}, true);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Transaction] search in party: ") + QString::fromUtf8(e.what()));
        emitState(TransactionFailure{QString::fromUtf8(e.what())}, true);
    }
}

// Works in two steps: the module types are turned into the ids of their transaction types, then
// the party's transactions of those types are listed. The ids to avoid and to keep go to the query
// unchanged.
QCoro::Task<void> TransactionCubit::fetchByPartyAndModuleTypes(QString partyId, std::vector<qint64> moduleTypes,
                                                               std::optional<QString> avoidTransactionId,
                                                               std::optional<QString> keepTransactionId)
{
    emitState(TransactionLoading{}, true);
    try {
        // The conversion is inside the try, so an exception from it also ends as a failure state
        // instead of leaving the loading state in place.
        std::vector<ModuleType> codes;
        for (const qint64 m : moduleTypes)
            codes.push_back(codeOf<ModuleType>(m));
        const auto ids = m_types->listIdsByModuleTypes(codes);
        emitState(TransactionLoaded{m_transactions->listByTransactionTypes(ids, partyId, avoidTransactionId,
                                                                                                 keepTransactionId)},
                  true);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Transaction] fetchByPartyAndModuleTypes: ") + QString::fromUtf8(e.what()));
        emitState(TransactionFailure{QString::fromUtf8(e.what())}, true);
    }
    co_return;
}

std::optional<TransactionModel> TransactionCubit::transactionById(const QString& id) const
{
    return m_transactions->getById(id);
}

// Goes by the id of the sale, not by the transaction's own id; ofPurchase does the same for
// purchases.
std::optional<TransactionModel> TransactionCubit::ofSale(const QString& saleId) const
{
    return m_transactions->getBySaleId(saleId);
}

std::optional<TransactionModel> TransactionCubit::ofPurchase(const QString& purchaseId) const
{
    return m_transactions->getByPurchaseId(purchaseId);
}
