#pragma once

#include "models/party_model.h"
#include "models/transaction_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// One entry of a transaction row's actions menu.
struct TransactionAction {
    QString key;   // "view_edit", "print", "delete", "download_pdf", "payment_history"
    QString label; // the English label
    QString icon;
    bool operator==(const TransactionAction&) const = default;
};

// What the actions need from the screen: toasts, the payment dialogs, the delete confirmation,
// the receipt and the payment deletion. The party details screen implements it.
class TransactionActionHost {
public:
    virtual ~TransactionActionHost() = default;
    virtual void showError(const QString& text) = 0;
    virtual void showSuccess(const QString& text) = 0;
    // The payment entry panel; completes with true after a saved payment.
    virtual QCoro::Task<bool> showCreatePaymentDialog(qint64 direction, std::optional<TransactionModel> payment,
                                                      std::optional<PartyModel> party, std::optional<QString> purchaseId,
                                                      std::optional<QString> saleId) = 0;
    virtual QCoro::Task<void> showPaymentHistoryDialog(QString title, std::optional<QString> purchaseId,
                                                       std::optional<QString> saleId) = 0;
    // The shared delete confirmation ("Cancel" / "Delete"); true when confirmed.
    virtual QCoro::Task<bool> confirmDelete(QString title, QString message) = 0;
    // The payment receipt: printed when `print`, else saved.
    virtual QCoro::Task<void> downloadPaymentPdf(TransactionModel payment, qint64 direction, bool print) = 0;
    virtual QCoro::Task<void> deletePayment(QString transactionId) = 0;
    // Waits before a refresh (the panels close with an animation).
    virtual QCoro::Task<void> wait(int milliseconds) = 0;
};

// The actions menu of a row in a party's transaction list: which rows have one, what it offers
// and what each entry does. Stateless.
class TransactionActionService {
public:
    static bool hasActionsForTransaction(const TransactionModel& t);
    // Of the module code of a payment in or a payment out.
    static bool isPaymentTransaction(const TransactionModel& t);
    static std::vector<TransactionAction> getActionsForTransaction(const TransactionModel& t);
    // The entry's label in the current language ("Payment History" and other keys stay English).
    static QString localizedLabel(const TransactionAction& action);
    // Runs the action of `key`; results are shown through the host. `refresh` reloads the list.
    static QCoro::Task<void> handleTransactionAction(TransactionActionHost& host, QString key, TransactionModel t,
                                                     std::optional<PartyModel> party, std::function<void()> refresh);

    static std::optional<ModuleType> moduleTypeOf(const TransactionModel& t);
    // Payment in for a payment in, payment out otherwise (PaymentDirection).
    static qint64 directionOf(const TransactionModel& t);
};
