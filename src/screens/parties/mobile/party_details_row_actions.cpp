// The row actions' host of the phone party details: payments open as phone pages, deletions are
// confirmed in the shared dialog, receipts go through the payment receipt writer.
#include "screens/parties/mobile/party_details_mobile.h"

#include "cubit/payment/payment_cubit.h"
#include "db/repositories/transaction_repository.h"
#include "screens/payments/mobile/create_payment_screen_mobile.h"
#include "screens/payments/payment_history_dialog_desktop.h"
#include "screens/payments/payment_receipt.h"
#include "screens/payments/shared/money_rights.h"
#include "service_locator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/delete_alert_dialog.h"

#include <QCoro/QCoroTimer>
#include <QPointer>

void PartyDetailsMobile::showError(const QString& text)
{
    CommonSnackbar::showError(text);
}

void PartyDetailsMobile::showSuccess(const QString& text)
{
    CommonSnackbar::showSuccess(text);
}

// Checks the right for this direction before the payment page opens. A refusal and a page
// destroyed during the check both return false; otherwise the answer is that of the payment page.
QCoro::Task<bool> PartyDetailsMobile::showCreatePaymentDialog(qint64 direction, std::optional<TransactionModel> payment,
                                                              std::optional<PartyModel> party, std::optional<QString> purchaseId,
                                                              std::optional<QString> saleId)
{
    QPointer<PartyDetailsMobile> self(this);
    QCoro::Task<bool> allowed = money_rights::allows(money_rights::paymentKey(direction));
    if (!co_await std::move(allowed)) {
        // The refusal message is shown only while the page still exists; a user who has left it
        // sees nothing.
        if (self)
            money_rights::showRefused();
        co_return false;
    }
    if (!self)
        co_return false;
    PaymentFormArgs args;
    args.paymentType = direction;
    args.payment = std::move(payment);
    args.party = std::move(party);
    args.purchaseId = std::move(purchaseId);
    args.saleId = std::move(saleId);
    // args is a local of this coroutine and stays alive until the awaited page has finished.
    auto opening = showCreatePaymentScreenMobile(this, args);
    co_return co_await std::move(opening);
}

QCoro::Task<void> PartyDetailsMobile::showPaymentHistoryDialog(QString title, std::optional<QString> purchaseId, std::optional<QString> saleId)
{
    PaymentHistoryArgs args;
    args.partyName = title;
    args.purchaseId = purchaseId;
    args.saleId = saleId;
    // The leading :: is needed: inside the class the plain name finds this method, which hides the
    // free function and takes other arguments.
    auto showing = ::showPaymentHistoryDialog(this, args);
    co_await std::move(showing);
}

QCoro::Task<bool> PartyDetailsMobile::confirmDelete(QString title, QString message)
{
    DeleteAlertDialog::Options o;
    o.title = title;
    o.message = message;
    auto asking = DeleteAlertDialog::show(this, o);
    const auto confirmed = co_await std::move(asking);
    // A dialog closed without an answer gives an empty result, which counts as a refusal just as
    // an explicit false does.
    co_return confirmed && *confirmed;
}

QCoro::Task<void> PartyDetailsMobile::downloadPaymentPdf(TransactionModel payment, qint64 direction, bool print)
{
    // The receipt needs a name, and the page's own party supplies it when the row has none. The
    // payment was passed by value, so the listed row is not changed.
    if (!payment.partyName)
        payment.partyName = m_party.name;
    auto writing = payment_receipt::downloadPaymentPdf(this, payment, direction, print);
    co_await std::move(writing);
}

// Checks the right, deletes through a PaymentCubit of its own and reports an error only if the
// page is still there. The cubit is made after the check, so a refusal leaves nothing to close.
QCoro::Task<void> PartyDetailsMobile::deletePayment(QString transactionId)
{
    QPointer<PartyDetailsMobile> self(this);
    const auto stored = getIt().get<TransactionRepository>()->getById(transactionId);
    // The direction comes from the stored row: type 2 gives 2, while any other type, or no row at
    // all, gives 1.
    const qint64 direction = stored && stored->transactionType == 2 ? 2 : 1;
    QCoro::Task<bool> allowed = money_rights::allows(money_rights::paymentKey(direction));
    if (!co_await std::move(allowed)) {
        if (self)
            money_rights::showRefused();
        co_return;
    }
    // Held by the coroutine and not by the page, so the deletion can finish and its state can be
    // read even if the page is destroyed meanwhile.
    auto cubit = std::shared_ptr<PaymentCubit>(getIt().create<PaymentCubit>().release());
    auto deleting = cubit->deletePayment(transactionId);
    co_await std::move(deleting);
    if (self) {
        if (const auto* e = std::get_if<PaymentError>(&cubit->state()))
            CommonSnackbar::showError(e->message);
    }
    // Closed last, because the error above is read from its state.
    cubit->close();
}

QCoro::Task<void> PartyDetailsMobile::wait(int milliseconds)
{
    // Suspends only this coroutine; the event loop keeps running, so the page may change or
    // disappear during the wait.
    co_await QCoro::sleepFor(std::chrono::milliseconds(milliseconds));
}
