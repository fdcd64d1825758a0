#pragma once

#include "screens/payments/payment_link_dialog_desktop.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The phone link page: the party's open transactions as cards, Auto Link, Reset and Done. The
// arithmetic is the link model's, as on the desktop: a card takes at most its open balance, and
// Done never returns more than was paid. It writes nothing.
class PaymentLinkDialogMobile : public PaymentLinkView {
    Q_OBJECT
public:
    explicit PaymentLinkDialogMobile(PaymentLinkArgs args, QWidget* parent = nullptr);
    ~PaymentLinkDialogMobile() override;

    int cardCount() const;
    // A tap on the card of offered transaction `index`.
    void tapCard(int index);
    // Typed text in the amount field of the card of offered transaction `index`.
    void typeAmount(int index, const QString& text);
    QPushButton* doneButton() const { return m_done; }
    // The unused balance's amount, at the right of the footer.
    QLabel* unusedLabel() const { return m_unused; }

private:
    void onTransactions();
    void render() override;
    void renderFooter();
    std::optional<int> itemOf(int offeredIndex) const;

    QStackedWidget* m_body;
    QVBoxLayout* m_cards;
    QLabel* m_unusedCaption;
    QLabel* m_unused;
    QLabel* m_overWarning;
    QPushButton* m_done;
};

// Pushes the link page over `context`; completes with the chosen links, or none after Cancel or
// the back arrow.
QCoro::Task<std::optional<std::vector<PaymentLinkEntry>>> showPaymentLinkDialogMobile(QWidget* context, PaymentLinkArgs args);
