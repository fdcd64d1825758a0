#pragma once

#include "services/documents/transaction_action_service.h"

#include <QPointer>
#include <QWidget>

struct PaymentFormArgs;
class QToolButton;

// The row actions' host of the party details, shared by the desktop pane and the phone page:
// the toasts, the rights check before a payment form, the payment history, the delete
// confirmation, the receipt and the payment deletion, and the rows' action menus. Each face
// opens its own payment form.
class PartyTransactionHost : public TransactionActionHost {
public:
    // Opens a face's payment form over `context`; true after a saved payment.
    using PaymentFormOpener = QCoro::Task<bool> (*)(QWidget* context, PaymentFormArgs args);

    // `screen` is the details widget itself; the dialogs open over it.
    PartyTransactionHost(QWidget* screen, PaymentFormOpener openPaymentForm);

    void showError(const QString& text) override;
    void showSuccess(const QString& text) override;
    QCoro::Task<bool> showCreatePaymentDialog(qint64 direction, std::optional<TransactionModel> payment, std::optional<PartyModel> party,
                                              std::optional<QString> purchaseId, std::optional<QString> saleId) override;
    QCoro::Task<void> showPaymentHistoryDialog(QString title, std::optional<QString> purchaseId, std::optional<QString> saleId) override;
    QCoro::Task<bool> confirmDelete(QString title, QString message) override;
    QCoro::Task<void> downloadPaymentPdf(TransactionModel payment, qint64 direction, bool print) override;
    QCoro::Task<void> deletePayment(QString transactionId) override;
    QCoro::Task<void> wait(int milliseconds) override;

    // Reads the party's transactions again.
    virtual void reload() = 0;

protected:
    // The party shown (its name goes on a receipt whose payment names none).
    virtual std::optional<PartyModel> shownParty() const = 0;
    // The "⋮" button of a transaction row, named `objectName`, whose menu runs the row's actions
    // through this host and reloads the list after each; none when the row has no actions.
    QToolButton* rowActionsButton(const TransactionModel& t, const QString& objectName, QWidget* parent);

private:
    QWidget* m_screen;
    PaymentFormOpener m_openPaymentForm;
};
