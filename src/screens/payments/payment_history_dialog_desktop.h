#pragma once

#include "screens/payments/shared/payment_link.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QStackedWidget;
class QTableWidget;

// Whose payment history the dialog shows: the chosen links, a payment's own links, or the
// payments that settled a document.
struct PaymentHistoryArgs {
    QString partyName;
    std::optional<std::vector<PaymentLinkEntry>> linkedPaymentData;
    std::optional<QString> paymentId; // the documents a payment settles
    std::optional<QString> transactionId; // the payment lines of one ledger transaction
    std::optional<QString> purchaseId;
    std::optional<QString> saleId;
};

// One row of the history.
struct PaymentHistoryItem {
    QDateTime date;
    QString typeName;
    double amount = 0.0;
    std::optional<QString> refNo;
    std::optional<double> balance;
    std::optional<qint64> transactionType;
};

// The read-only list of the payments on a document, or of the links of a payment.
class PaymentHistoryDialogDesktop : public QWidget {
    Q_OBJECT
public:
    explicit PaymentHistoryDialogDesktop(PaymentHistoryArgs args, QWidget* parent = nullptr);

    // The rows for `args`, newest first. Throws on a failing read.
    static std::vector<PaymentHistoryItem> loadRows(const PaymentHistoryArgs& args);
    static QColor typeColor(const QString& typeName);
    static QString balanceLabel(std::optional<qint64> transactionType, double balance);

    void reload();
    const std::vector<PaymentHistoryItem>& rows() const { return m_rows; }

private:
    void render();

    PaymentHistoryArgs m_args;
    std::vector<PaymentHistoryItem> m_rows;
    std::optional<QString> m_error;
    QStackedWidget* m_body;
    QTableWidget* m_table;
    QLabel* m_emptyTitle;
    QLabel* m_emptyText;
    QLabel* m_errorText;
    QLabel* m_count;
};

// Opens the history in a panel at the right, 60 % of the window wide.
QCoro::Task<void> showPaymentHistoryDialog(QWidget* context, PaymentHistoryArgs args);
