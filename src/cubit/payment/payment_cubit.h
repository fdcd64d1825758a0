#pragma once

#include "cubit/cubit.h"
#include "cubit/payment/payment_state.h"
#include "db/database_engine.h"
#include "repositories/transaction_repository.h"
#include "models/account_model.h"
#include "models/party_model.h"
#include "models/stored_codes.h"
#include "services/documents/document_stores.h"
#include "services/money/money_handoffs.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QTimer>

#include <exception>
#include <optional>
#include <utility>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct PurchaseModel;
struct SaleModel;
class AccountRepository;
class AccountTransactionRepository;
class ChequeRepository;
class PartyRepository;
class TransactionPaymentRepository;
class TransactionRepository;
class TransactionTypeRepository;
struct StagedRecord;

// What the payment form hands over for a new or changed payment in (1) or out (2).
struct PaymentForm {
    QString accountId;                   // the chosen bank or cash account; empty when paying by cheque
    std::optional<QDateTime> paymentDate; // the date typed in the form; now when absent
    std::optional<QDateTime> chequeDate;
    std::optional<QString> chequeNo;
    std::optional<qint64> paymentMode;   // 2 when paying by cheque
    bool fromDocument = false;           // made from a sale or purchase document (creation only)
    double amount = 0.0;
    // One object per settled document: "transactionId" and "amount", other keys passed on.
    OrderedJson links = OrderedJson::array();
    std::optional<QString> note;
    QString partyId;
    qint64 paymentType = code(PaymentDirection::paymentIn);
    std::optional<QString> prefixId;
    QString receiptNo;
    QString referenceNo;
};

// The payments in and out of the current company: the live payment list and the writes of a
// payment with all its effects (link lines on the settled documents and their balances, the main
// line, the cheque or account entry, the party balance), each in one database transaction with its
// activity-log row and sync-queue rows; the send follows the commit. Never throws: failures are
// published as PaymentError.
class PaymentCubit : public Cubit<PaymentState>, public std::enable_shared_from_this<PaymentCubit> {
public:
    static constexpr int kPageSize = 15;

    // `documents` holds the ledger, payment-line, account, cheque, party and document stores a
    // payment writes through (and its database); `money` those its bodies are staged from.
    PaymentCubit(DocumentStores documents, money_handoff::MoneyStores money, std::shared_ptr<TransactionTypeRepository> types);
    ~PaymentCubit() override;

    // Reads a page (0-based) of the payment list; filter 1 payments in, 2 out, anything else both.
    QCoro::Task<void> loadPayments(int paymentTypeFilter, std::optional<QDateTime> endDate, int page,
                                   std::optional<QString> searchText, std::optional<QDateTime> startDate,
                                   bool append = false);
    // Loading, then Success or Error. A second call while one runs does nothing.
    QCoro::Task<void> createPayment(PaymentForm form);
    QCoro::Task<void> updatePayment(QString paymentId, PaymentForm form);
    // Undoes every effect of the payment and republishes the list (no loading state).
    QCoro::Task<void> deletePayment(QString paymentId);
    bool isSaving() const { return m_saving; }
    void close();

    // The payment screens' reads, on the calling thread; a database failure propagates.
    // The sale or purchase a payment is made from; none when gone.
    std::optional<SaleModel> saleById(const QString& saleId) const;
    std::optional<PurchaseModel> purchaseById(const QString& purchaseId) const;
    // The lines that point back at a payment (the documents it settles, with its own line).
    std::vector<TransactionPaymentModel> linesSettledBy(const QString& paymentId) const;
    // The lines of a transaction, and the payment lines of a sale or a purchase.
    std::vector<TransactionPaymentModel> linesOf(const QString& transactionId) const;
    std::vector<TransactionPaymentModel> linesOfSale(const QString& saleId) const;
    std::vector<TransactionPaymentModel> linesOfPurchase(const QString& purchaseId) const;
    // A payment's own line (its mode, account and reference) and the cheque that hangs on a line.
    std::optional<TransactionPaymentModel> mainLineOf(const QString& paymentId) const;
    std::optional<ChequeModel> chequeOfLine(const QString& lineId) const;

private:
    struct Written;
    qint64 determinePaymentType(const QString& accountId, std::optional<qint64> paymentMode);
    std::vector<QString> paymentTypeIds(int filter);
    void startLiveRefresh();
    void mergePending();
    PaymentListLoaded listState(double total, qint64 count);
    // `lineStatus` marks the written lines: 1 while the money waits for a cheque, else 2.
    void applyLinks(const QString& paymentId, const OrderedJson& links, const PaymentForm& form, const QDateTime& date,
                    const QDateTime& now, qint64 lineStatus, std::vector<TransactionPaymentModel>& written);
    void restoreDocument(const QString& paymentId, const QString& documentId, double amount, const QDateTime& now,
                         std::vector<TransactionModel>* updated = nullptr);
    AccountTransactionModel accountEntry(const TransactionModel& payment, const PaymentForm& form, const QDateTime& date,
                                         const QDateTime& now) const;

    // Publishes the loading of a change; the signed-in company, or none with the failure published.
    std::optional<QString> startChange();
    // Logs the failure of `method` and publishes "Failed to <action> payment: <text>".
    void fail(const QString& method, const QString& action, const std::exception& e);
    // Saves one change: the busy mark, the loading and the company (startChange), then `write` in
    // the company (false: it published why it refused; what it throws goes to fail with `method`
    // and `action`), the send of the records it staged and PaymentSuccess.
    using ChangeWrite = std::function<bool(const QString& company, std::vector<StagedRecord>& staged)>;
    QCoro::Task<void> saveChange(QString method, QString action, ChangeWrite write);

    const DocumentStores m_documents;
    const money_handoff::MoneyStores m_money;
    const std::shared_ptr<TransactionRepository> m_transactions;
    const std::shared_ptr<TransactionTypeRepository> m_types;
    const std::shared_ptr<TransactionPaymentRepository> m_lines;
    const std::shared_ptr<AccountTransactionRepository> m_entries;
    const std::shared_ptr<AccountRepository> m_accounts;
    const std::shared_ptr<PartyRepository> m_parties;
    const std::shared_ptr<ChequeRepository> m_cheques;

    bool m_saving = false;
    int m_page = 0;
    int m_typeFilter = 0;
    std::optional<QString> m_search;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    std::vector<TransactionModel> m_loaded;
    bool m_hasMore = true;
    db::WatchSubscription m_subscription;
    QTimer m_debounce;
    std::optional<std::vector<TransactionModel>> m_pendingRecent;
    // The count and total of the last filter loaded, read after the last change the live refresh
    // told of: a page turn of the same filter reads its page alone.
    std::optional<std::pair<PaymentListFilter, PaymentListFigures>> m_figures;
    PaymentListFigures figuresOf(const PaymentListFilter& filter, bool mayKeep);
    std::vector<QString> m_typeIds;
    std::optional<QString> m_companyId;
};
