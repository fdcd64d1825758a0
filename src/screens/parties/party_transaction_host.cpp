/*
 * Carries out what a transaction row's menu asks for: a row builds its button here, a chosen entry
 * goes to TransactionActionService, and the service calls back into this host for dialogs, rights
 * checks, receipts and deletion. Subclasses supply the shown party and the reload that follows an
 * action. The dialog methods are coroutines, so the details widget can be closed while one of them
 * waits.
 */
#include "screens/parties/party_transaction_host.h"

#include "cubit/payment/payment_cubit.h"
#include "cubit/transaction/transaction_cubit.h"
#include "models/stored_codes.h"
#include "screens/payments/payment_history_dialog_desktop.h"
#include "screens/payments/payment_receipt.h"
#include "screens/payments/shared/money_rights.h"
#include "screens/payments/shared/payment_form_logic.h"
#include "composition/service_locator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/delete_alert_dialog.h"

#include <QCoro/QCoroTimer>
#include <QMenu>
#include <QToolButton>

PartyTransactionHost::PartyTransactionHost(QWidget* screen, PaymentFormOpener openPaymentForm)
    : m_screen(screen)
    , m_openPaymentForm(openPaymentForm)
{
}

void PartyTransactionHost::showError(const QString& text)
{
    CommonSnackbar::showError(text);
}

void PartyTransactionHost::showSuccess(const QString& text)
{
    CommonSnackbar::showSuccess(text);
}

// False means either that the right was refused or that the form ended without a saved payment; a
// caller can't tell the two apart. The rights key depends on the direction, so money in and money
// out are checked separately.
QCoro::Task<bool> PartyTransactionHost::showCreatePaymentDialog(qint64 direction, std::optional<TransactionModel> payment,
                                                                std::optional<PartyModel> party, std::optional<QString> purchaseId,
                                                                std::optional<QString> saleId)
{
    auto allowed = money_rights::allowedOn(m_screen, money_rights::paymentKey(direction));
    if (!co_await std::move(allowed))
        co_return false;
    PaymentFormArgs args;
    args.paymentType = direction;
    args.payment = std::move(payment);
    args.party = std::move(party);
    args.purchaseId = std::move(purchaseId);
    args.saleId = std::move(saleId);
    auto opening = m_openPaymentForm(m_screen, args);
    co_return co_await std::move(opening);
}

QCoro::Task<void> PartyTransactionHost::showPaymentHistoryDialog(QString title, std::optional<QString> purchaseId,
                                                                 std::optional<QString> saleId)
{
    PaymentHistoryArgs args;
    args.partyName = title;
    args.purchaseId = purchaseId;
    args.saleId = saleId;
    // The leading :: is needed: without it the name finds this method instead of the free function
    // that opens the dialog.
    auto showing = ::showPaymentHistoryDialog(m_screen, args);
    co_await std::move(showing);
}

QCoro::Task<bool> PartyTransactionHost::confirmDelete(QString title, QString message)
{
    const DeleteAlertDialog::Options o{.title = title, .message = message};
    QCoro::Task<bool> asking = DeleteAlertDialog::confirmed(m_screen, o);
    const bool confirmed = co_await std::move(asking);
    co_return confirmed;
}

QCoro::Task<void> PartyTransactionHost::downloadPaymentPdf(TransactionModel payment, qint64 direction, bool print)
{
    // The payment is this coroutine's own copy, so filling in the name changes the receipt and not
    // the caller's list. With no party shown the name stays unset.
    if (!payment.partyName)
        if (const auto party = shownParty())
            payment.partyName = party->name;
    auto writing = payment_receipt::downloadPaymentPdf(m_screen, payment, direction, print);
    co_await std::move(writing);
}

QCoro::Task<void> PartyTransactionHost::deletePayment(QString transactionId)
{
    QPointer<QWidget> self(m_screen);
    const auto stored = getIt().create<TransactionCubit>()->transactionById(transactionId);
    // The right to check follows the stored transaction: a debit needs the payment-out right.
    // Anything else, including an id that isn't found, is checked as payment in.
    const qint64 direction = code(stored && stored->transactionType == TransactionDirection::debit ? PaymentDirection::paymentOut : PaymentDirection::paymentIn);
    QCoro::Task<bool> allowed = money_rights::allows(money_rights::paymentKey(direction));
    if (!co_await std::move(allowed)) {
        if (self)
            money_rights::showRefused();
        co_return;
    }
    // The coroutine holds the cubit, so a deletion already under way finishes even if the details
    // widget closes; only the error toast depends on that widget.
    auto cubit = std::shared_ptr<PaymentCubit>(getIt().create<PaymentCubit>().release());
    auto deleting = cubit->deletePayment(transactionId);
    co_await std::move(deleting);
    if (self) {
        if (const auto* e = std::get_if<PaymentError>(&cubit->state()))
            CommonSnackbar::showError(e->message);
    }
    cubit->close();
}

QCoro::Task<void> PartyTransactionHost::wait(int milliseconds)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(milliseconds));
}

// Returns null before creating any widget when the row has no actions, so callers must test the
// result.
QToolButton* PartyTransactionHost::rowActionsButton(const TransactionModel& t, const QString& objectName, QWidget* parent)
{
    if (!TransactionActionService::hasActionsForTransaction(t))
        return nullptr;
    auto* more = new QToolButton(parent);
    more->setObjectName(objectName);
    more->setText(QStringLiteral("⋮"));
    more->setAutoRaise(true);
    more->setPopupMode(QToolButton::InstantPopup);
    // The button is made the menu's parent because QToolButton::setMenu doesn't take ownership.
    auto* menu = new QMenu(more);
    for (const auto& action : TransactionActionService::getActionsForTransaction(t)) {
        QAction* a = menu->addAction(TransactionActionService::localizedLabel(action));
        // The key and the transaction are copied into the handler, which runs long after this
        // loop. The party is read at the moment of the click, so it is the one shown then.
        QObject::connect(a, &QAction::triggered, m_screen, [this, key = action.key, t] {
            QPointer<QWidget> self(m_screen);
            // The callback may come after the details widget has gone, hence the test before
            // reload.
            TransactionActionService::handleTransactionAction(*this, key, t, shownParty(), [this, self] {
                if (self)
                    reload();
            });
        });
    }
    more->setMenu(menu);
    return more;
}
