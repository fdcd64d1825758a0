#pragma once

#include "db/app_database.h"
#include "models/transaction_model.h"

#include <QSet>

#include <map>
#include <memory>
#include <optional>
#include <vector>

struct TransactionPayment;

// Data access of `transaction_payments`, the payment lines of ledger transactions (1 cash,
// 2 cheque, 3 bank, 4 internal link to another transaction). Database errors propagate.
class TransactionPaymentRepository {
public:
    explicit TransactionPaymentRepository(std::shared_ptr<AppDatabase> database);

    static TransactionPaymentModel map(const TransactionPayment& row);

    std::vector<TransactionPaymentModel> listByTransaction(const QString& transactionId);
    // The live cheque lines of the transaction (listByTransaction's rows of payment type 2): a
    // payment linked to many bills holds a link row for each, which this leaves unread.
    std::vector<TransactionPaymentModel> listChequesByTransaction(const QString& transactionId);
    // The mirror halves of the internal links that point at the transaction.
    std::vector<TransactionPaymentModel> listByPaymentTransactionId(const QString& transactionId);
    // The first live internal link row on `transactionId` whose other side is `paymentTransactionId`
    // (one of the mirror halves of a link between two transactions).
    std::optional<TransactionPaymentModel> linkRow(const QString& transactionId, const QString& paymentTransactionId);
    std::vector<TransactionPaymentModel> getBySaleId(const QString& saleId, bool isNotInternalTransfer = false,
                                                     bool isOnlyInternalTransfer = false);
    std::vector<TransactionPaymentModel> getByPurchaseId(const QString& purchaseId, bool isNotInternalTransfer = false,
                                                         bool isOnlyInternalTransfer = false);
    std::optional<TransactionPaymentModel> getById(const QString& id);
    // The lines of the transaction this device removed and the server has not taken yet: what a
    // body of the transaction carries as removed.
    std::vector<TransactionPaymentModel> unsentRemovals(const QString& transactionId);
    // A payment's whole set of lines as its body carries it: its own lines (cash, cheque or bank,
    // and its halves of each link), the halves of its links on the documents they settle, and the
    // lines of both kinds removed and not taken by the server yet.
    std::vector<TransactionPaymentModel> linesOfPayment(const QString& paymentId);
    // The live line that is not an internal link; throws when there are several.
    std::optional<TransactionPaymentModel> getMainPaymentByTransactionId(const QString& transactionId);
    // The transactions among `transactionIds` with a live cheque line still pending (status 1) whose
    // cheque did not bounce.
    QSet<QString> getPendingChequeTransactionIds(const std::vector<QString>& transactionIds);
    // The transactions among `transactionIds` with a live cheque line whose cheque bounced.
    QSet<QString> getBouncedChequeTransactionIds(const std::vector<QString>& transactionIds);
    std::map<QString, qint64> getPaymentTypesByTransactionIds(const std::vector<QString>& transactionIds);
    void insert(const TransactionPaymentModel& model);
    // Inserts the lines in their order, as one insert each would store them; inside a transaction
    // several share a statement (see db::insertRows).
    void insertAll(const std::vector<TransactionPaymentModel>& models);
    // Update by id (deleted or not), insert when missing. A local write keeps the model's
    // is_synced (false until the server accepted it). Throws std::invalid_argument without id.
    void upsert(const TransactionPaymentModel& model);
    void softDelete(const QString& id);
    void softDeleteBySaleId(const QString& saleId, const QDateTime& deletedAt);
    void softDeleteByPurchaseId(const QString& purchaseId, const QDateTime& deletedAt);
    void markPaymentSynced(const QString& id);

private:
    std::vector<TransactionPaymentModel> byDocument(bool sale, const QString& documentId, bool notInternal, bool onlyInternal);
    void softDeleteByDocument(bool sale, const QString& documentId, const QDateTime& deletedAt);

    std::shared_ptr<AppDatabase> m_db;
};
