/*
 * Prepares a payment for the receipt design and passes it to the shared PDF writer.
 * downloadPaymentPdf has input() build a completed copy of the payment first, then awaits the
 * writer with the print choice.
 */
#include "screens/payments/payment_receipt.h"

#include "cubit/party/party_cubit.h"
#include "models/stored_codes.h"
#include "composition/service_locator.h"
#include "services/reports/stock_party_pdf_entries.h"
#include "platform/logger/logger.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

namespace payment_receipt {

report_pdf::PaymentReceiptPdfInput input(const TransactionModel& payment, qint64 paymentType)
{
    report_pdf::PaymentReceiptPdfInput in;
    in.payment = payment;
    // Every value other than paymentOut becomes paymentIn, so a type of 0 still gives the design
    // one of the two known codes.
    in.paymentType = code(paymentType == PaymentDirection::paymentOut ? PaymentDirection::paymentOut : PaymentDirection::paymentIn);
    in.generatedAt = QDateTime::currentDateTime();
    // A payment from a list without the party's columns: its name and mobile from the party row.
    const bool noName = !payment.partyName || payment.partyName->isEmpty();
    const bool noMobile = !payment.partyMobileNo || payment.partyMobileNo->isEmpty();
    // The party is looked up only when something is missing and there is an id to look up. Each
    // field is filled separately, so a name already on the payment wins over the party row.
    if ((noName || noMobile) && payment.partyId && !payment.partyId->isEmpty()) {
        try {
            // No party holder is set up where the receipt is drawn without the master data.
            const auto party = getIt().isRegistered<PartyCubit>() ? getIt().create<PartyCubit>()->partyById(*payment.partyId) : std::nullopt;
            if (party) {
                if (noName)
                    in.payment.partyName = party->name;
                if (noMobile)
                    in.payment.partyMobileNo = party->mobileNo;
            }
        } catch (const std::exception& e) {
            // A failed lookup is only logged: the receipt goes on with whatever the payment itself
            // holds.
            loggerDavuveZaz().error(QStringLiteral("[Payment] receipt party e:") + QString::fromUtf8(e.what()));
        }
    }
    return in;
}

QCoro::Task<void> downloadPaymentPdf(QWidget* context, TransactionModel payment, qint64 paymentType, bool print)
{
    QPointer<QWidget> ctx(context);
    reports::ReportDocument document;
    document.source = input(payment, paymentType);
    auto writing = reports::writeDocumentPdf(ctx, std::move(document), print, print, QStringLiteral("[Party] PdfRepository generatePaymentPdf"));
    co_await std::move(writing);
}

} // namespace payment_receipt
