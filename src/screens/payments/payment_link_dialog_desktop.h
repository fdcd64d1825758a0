#pragma once

#include "screens/payments/shared/payment_link_view.h"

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
class PaymentLinkDialogDesktop : public PaymentLinkView {
    Q_OBJECT
public:
    explicit PaymentLinkDialogDesktop(PaymentLinkArgs args, QWidget* parent = nullptr);
    ~PaymentLinkDialogDesktop() override;

    // The module codes offered for a payment type.
    static std::vector<qint64> moduleTypesFor(qint64 paymentType) { return PaymentLinkSession::moduleTypesFor(paymentType); }

    QTableWidget* table() const { return m_table; }
    void toggleRow(int row);
    // A typed amount for a row; a refused amount puts the accepted one back into the box.
    void typeAmount(int row, const QString& text);

private:
    void onTransactions();
    void render() override;
    // The unused balance, the warning under it and Done.
    void renderFooter();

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
