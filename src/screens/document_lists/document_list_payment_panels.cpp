#include "screens/document_lists/document_list_payment_panels.h"

#include "screens/payments/create_payment_dialog_desktop.h"
#include "screens/payments/payment_history_dialog_desktop.h"
#include "composition/service_locator.h"


namespace {

// The row's document as the payment screens name it.
template <typename Args>
void linkDocument(Args& args, const DocumentListRow& row)
{
    if (row.purchase())
        args.purchaseId = row.documentId();
    else
        args.saleId = row.documentId();
}

} // namespace

DocumentPaymentPanels DocumentListPaymentPanels::panels()
{
    DocumentPaymentPanels p;
    p.createPayment = [](QWidget* context, qint64 direction, DocumentListRow row) -> QCoro::Task<bool> {
        PaymentFormArgs args;
        args.paymentType = direction;
        args.isPurchaseSalePayment = true;
        linkDocument(args, row);
        QCoro::Task<bool> shown = showCreatePaymentDialog(context, std::move(args));
        co_return co_await std::move(shown);
    };
    p.paymentHistory = [](QWidget* context, QString partyName, DocumentListRow row) -> QCoro::Task<void> {
        PaymentHistoryArgs args;
        args.partyName = std::move(partyName);
        linkDocument(args, row);
        QCoro::Task<void> shown = showPaymentHistoryDialog(context, std::move(args));
        co_await std::move(shown);
    };
    return p;
}

void DocumentListPaymentPanels::installDefault()
{
    const DocumentPaymentPanels& current = DocumentPaymentPanels::current();
    if (!current.createPayment && !current.paymentHistory)
        DocumentPaymentPanels::install(panels());
}
