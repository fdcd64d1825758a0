#pragma once

#include "cubit/cubit.h"
#include "models/transaction_model.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

class TransactionRepository;
class TransactionTypeRepository;

struct TransactionInitial {
    bool operator==(const TransactionInitial&) const = default;
};
struct TransactionLoading {
    bool operator==(const TransactionLoading&) const = default;
};
struct TransactionLoaded {
    std::vector<TransactionModel> transactions;
    bool operator==(const TransactionLoaded&) const = default;
};
struct TransactionFailure {
    QString message;
    bool operator==(const TransactionFailure&) const = default;
};
using TransactionState = std::variant<TransactionInitial, TransactionLoading, TransactionLoaded, TransactionFailure>;

// The ledger transactions of one party: its history, a search in it, and the open transactions a
// payment can settle. Read only; never throws.
class TransactionCubit : public Cubit<TransactionState> {
public:
    TransactionCubit(std::shared_ptr<TransactionRepository> transactions, std::shared_ptr<TransactionTypeRepository> types);
    QCoro::Task<void> fetchByParty(QString partyId);
    QCoro::Task<void> searchInParty(QString partyId, QString text);
    QCoro::Task<void> fetchByPartyAndModuleTypes(QString partyId, std::vector<qint64> moduleTypes,
                                                 std::optional<QString> avoidTransactionId = std::nullopt,
                                                 std::optional<QString> keepTransactionId = std::nullopt);

    // The ledger reads of the money screens, on the calling thread; a database failure propagates.
    // The stored transaction, and the ledger transaction of a sale or a purchase; none when gone.
    std::optional<TransactionModel> transactionById(const QString& id) const;
    std::optional<TransactionModel> ofSale(const QString& saleId) const;
    std::optional<TransactionModel> ofPurchase(const QString& purchaseId) const;

private:
    const std::shared_ptr<TransactionRepository> m_transactions;
    const std::shared_ptr<TransactionTypeRepository> m_types;
};
