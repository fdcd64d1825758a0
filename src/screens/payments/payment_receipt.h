#pragma once

#include "models/transaction_model.h"
#include "screens/payments/shared/money_pdf.h"

#include <QCoro/QCoroTask>

class QWidget;

// The receipt of one payment in or out: its party, number, date, amount, mode and the documents
// it settles.
namespace payment_receipt {

MoneyPdfDocument build(const TransactionModel& payment, qint64 paymentType);
// "payment_in_<party>_<ms>.pdf" or "payment_out_...".
QString fileName(const TransactionModel& payment, qint64 paymentType);
// Prints the receipt (print dialog) or saves it where the user chooses. Failures are logged and
// shown as an error toast.
QCoro::Task<void> downloadPaymentPdf(QWidget* context, TransactionModel payment, qint64 paymentType, bool print);

} // namespace payment_receipt
