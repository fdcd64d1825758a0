#include "screens/document_lists/document_list_payment_panels.h"

#include "db/repositories/party_repository.h"
#include "db/repositories/purchase_repository.h"
#include "db/repositories/sale_repository.h"
#include "screens/payments/create_payment_dialog_desktop.h"
#include "screens/payments/payment_history_dialog_desktop.h"
#include "service_locator.h"
#include "utils/logger/logger.h"
#include "widgets/common/right_side_modal.h"

#include <QPointer>

namespace {

// The payment entry of the row's document, 80 % of the window wide, with the document's party
// chosen; true after a saved payment.
QCoro::Task<bool> paymentEntry(QWidget* context, PaymentFormArgs args)
{
    QPointer<QWidget> ctx(context);
    try {
        std::optional<QString> partyId;
        if (args.saleId) {
            if (auto sale = getIt().get<SaleRepository>()->getById(*args.saleId))
                partyId = sale->customerId;
        } else if (args.purchaseId) {
            if (auto purchase = getIt().get<PurchaseRepository>()->getById(*args.purchaseId))
                partyId = purchase->vendorId;
        }
        if (partyId && !partyId->isEmpty())
            args.party = getIt().get<PartyRepository>()->getById(*partyId);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Failed to fetch party for payment dialog: ") + QString::fromUtf8(e.what()));
    }
    if (!ctx)
        co_return false;
    // The panel is made into a named task: a builder made inside the awaited expression itself
    // is destroyed twice by this compiler, releasing the captured texts twice.
    QCoro::Task<QVariant> panel = showRightSideModal([args] { return new CreatePaymentDialogDesktop(args); }, ctx, 0.8, false);
    const QVariant result = co_await std::move(panel);
    co_return result.isValid() && result.toBool();
}

// The payments that settled the row's document, 60 % of the window wide.
QCoro::Task<void> paymentHistoryPanel(QWidget* context, PaymentHistoryArgs args)
{
    QCoro::Task<QVariant> panel = showRightSideModal([args] { return new PaymentHistoryDialogDesktop(args); }, context, 0.6, true);
    co_await std::move(panel);
}

// The row's document as the payment screens name it.
template <typename Args>
void linkDocument(Args& args, const DocumentListRow& row)
{
    if (row.purchase())
        args.purchaseId = row.id();
    else
        args.saleId = row.id();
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
        QCoro::Task<bool> shown = paymentEntry(context, std::move(args));
        co_return co_await std::move(shown);
    };
    p.paymentHistory = [](QWidget* context, QString partyName, DocumentListRow row) -> QCoro::Task<void> {
        PaymentHistoryArgs args;
        args.partyName = std::move(partyName);
        linkDocument(args, row);
        QCoro::Task<void> shown = paymentHistoryPanel(context, std::move(args));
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
