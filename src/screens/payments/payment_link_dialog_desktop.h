#pragma once

#include "screens/payments/shared/payment_link_session.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// The link dialog: the party's open transactions with a tick and an amount each, Auto Link, Reset
// and Done. It writes nothing; Done closes it with the chosen links.
class PaymentLinkDialogDesktop : public QWidget {
    Q_OBJECT
public:
    explicit PaymentLinkDialogDesktop(PaymentLinkArgs args, QWidget* parent = nullptr);
    ~PaymentLinkDialogDesktop() override;

    // The module codes offered for a payment type.
    static std::vector<qint64> moduleTypesFor(qint64 paymentType) { return PaymentLinkSession::moduleTypesFor(paymentType); }

    PaymentLinkModel* model() const { return m_link.model(); }
    QTableWidget* table() const { return m_table; }
    void onAutoLink();
    void onReset();
    void onDone();
    void toggleRow(int row);
    // A typed amount for a row; a refused amount puts the accepted one back into the box.
    void typeAmount(int row, const QString& text);

signals:
    void finished(const std::optional<std::vector<PaymentLinkEntry>>& links);

private:
    void onTransactions();
    void render();

    PaymentLinkSession m_link;
    QStackedWidget* m_body;
    QTableWidget* m_table;
    QLabel* m_unused;
    QLabel* m_overWarning;
    QPushButton* m_done;
};

// Shows the link dialog centred over the window of `context`; completes with the chosen links,
// or none when it was closed without Done.
QCoro::Task<std::optional<std::vector<PaymentLinkEntry>>> showPaymentLinkDialogDesktop(QWidget* context, PaymentLinkArgs args,
                                                                                       bool barrierDismissible = true);
