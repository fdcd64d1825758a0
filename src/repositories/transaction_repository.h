#pragma once

#include "db/app_database.h"
#include "models/transaction_model.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AccountTransactionRepository;

struct Transaction;

// The filters of the payment list: payments are the live ledger transactions of the given types.
struct PaymentListFilter {
    std::optional<QString> companyId; // required by the page, count and total; optional for the watch
    std::optional<QString> searchText;
    std::optional<QDateTime> fromDate;
    std::optional<QDateTime> toDate;
    std::vector<QString> transactionTypeIds;

    bool operator==(const PaymentListFilter&) const = default;
};

// The count and the total of the payments of a filter.
struct PaymentListFigures {
    qint64 count = 0;
    double total = 0;
};

// Data access of `transactions`, the ledger rows of documents, payments and opening balances:
// the store, the payment list, the party ledger and linkable-transaction queries. Database errors
// propagate as db::DatabaseException; nothing opens a transaction of its own.
class TransactionRepository {
public:
    static constexpr int kPaymentPageSize = 15;

    // `entries`: the account entries a converted document's ledger row lets go of.
    TransactionRepository(std::shared_ptr<AppDatabase> database, std::shared_ptr<AccountTransactionRepository> entries);

    // Every stored column; the display fields stay absent.
    static TransactionModel map(const Transaction& row);

    // The live row with its type's name; none when the type row is missing.
    std::optional<TransactionModel> getById(const QString& id);
    std::optional<TransactionModel> getBySaleId(const QString& saleId);
    std::optional<TransactionModel> getByPurchaseId(const QString& purchaseId);
    void insert(const TransactionModel& model);
    // Update by id (deleted or not), insert when missing. A local write keeps the model's
    // is_synced (false until the server accepted it); created_at, version and has_conflict stay.
    // Throws std::invalid_argument for a model without id.
    void upsert(const TransactionModel& model);
    // upsert for a model read from its stored row with only its balance, payment status and
    // is_synced changed since: writes those three and updated_at (now, as upsert stamps it) over
    // the row, whose other columns already hold the model's values, so that no index entry over
    // them is written again; inserts the model through upsert when no row has its id.
    // Throws std::invalid_argument for a model without id.
    void storeBalance(const TransactionModel& model);
    void softDelete(const QString& id);
    void softDeleteBySale(const QString& saleId, const QDateTime& deletedAt);
    void softDeleteByPurchaseId(const QString& purchaseId, const QDateTime& deletedAt);
    // Newest live row of the company with that prefix (none: rows without prefix).
    std::optional<TransactionModel> getLastRecord(const QString& companyId, const std::optional<QString>& prefixId);
    // The receipt numbers of the company's live transactions of the kind `moduleType` (a
    // transaction type's module code: 9 payments in) under the prefix (none: without a prefix)
    // that can hold the series' largest numeric part (txn_support::seriesNumberCandidates), rows
    // without a number left out. A bill's ledger row carries the bill's number and is no receipt.
    std::vector<QString> getSeriesReceiptNumbers(const QString& companyId, const std::optional<QString>& prefixId, qint64 moduleType);
    // Soft-deletes the account entries of a converted source document's live ledger transaction.
    // Throws std::invalid_argument("Either purchaseId or saleId must be provided") without ids.
    void handleConversation(const std::optional<QString>& purchaseId, const std::optional<QString>& saleId);
    std::optional<TransactionModel> getOpeningBalanceByParty(const QString& partyId, bool includeDeleted = false);
    // The sync mark of a ledger transaction accepted by the server.
    void markSynced(const QString& id);
    // A payment's own version: a payment's edit and deletion raise it, the server answers with
    // its own and compares it with another device's (documents' ledger rows keep version 1: they
    // travel in their document's body). The stored version, 1 for an unknown id.
    qint64 versionOf(const QString& id);
    // The stored version one higher; returns it.
    qint64 raiseVersion(const QString& id);
    // The server took the payment: synced, no conflict, its version when it gave one.
    void applySyncSuccess(const QString& id, std::optional<qint64> version);
    void setConflictState(const QString& id, bool hasConflict);
    // A pulled copy's version, when it is above the stored one.
    void takeVersion(const QString& id, qint64 version);

    // --- payment list (page from 1, 15 rows) ---
    std::vector<TransactionModel> getPaymentsPaginated(const PaymentListFilter& filter, int page);
    qint64 getPaymentsCount(const PaymentListFilter& filter);
    // Both at once, in one statement (each reads every payment of the filter).
    PaymentListFigures getPaymentsFigures(const PaymentListFilter& filter);
    db::WatchSubscription watchRecentPayments(const PaymentListFilter& filter,
                                              std::function<void(const std::vector<TransactionModel>&)> onList);

    // --- party ledger ---
    std::vector<TransactionModel> listByParty(const QString& partyId);
    std::vector<TransactionModel> searchByParty(const QString& partyId, const QString& query);
    // Open (balance > 0) live transactions of the party of the given types, plus the exception
    // transaction when one is named. An empty type list gives an empty list.
    std::vector<TransactionModel> listByTransactionTypes(const std::vector<QString>& transactionTypeIds, const QString& partyId,
                                                         const std::optional<QString>& avoidTransactionId = std::nullopt,
                                                         const std::optional<QString>& exceptionTransactionId = std::nullopt);

private:
    std::vector<TransactionModel> fetchByParty(const QString& partyId, const std::optional<QString>& query);
    db::JoinedSelect paymentSelect(const PaymentListFilter& filter) const;
    std::vector<TransactionModel> mapWithParty(const std::vector<db::JoinedRow>& rows) const;

    std::shared_ptr<AppDatabase> m_db;
    std::shared_ptr<AccountTransactionRepository> m_entries;
};
