#pragma once

#include "models/transaction_model.h"
#include "pdf_designs/report/payment_receipt_pdf_design.h"

#include <QCoro/QCoroTask>

class QWidget;

// The receipt of one payment in or out, written by the report PDF frame's receipt design.
namespace payment_receipt {

// What the receipt design gets: the payment with its party's name filled from the party row when
// the list left it out, its direction (2 out, else in) and the moment the receipt is made.
report_pdf::PaymentReceiptPdfInput input(const TransactionModel& payment, qint64 paymentType);
// Prints the receipt (a temporary file handed to the print handler) or saves it where the user
// chooses ("payment_in_<party>_<ms>.pdf" or "payment_out_..."). A refusal or failure is shown as
// an error toast; a cancelled save says nothing.
QCoro::Task<void> downloadPaymentPdf(QWidget* context, TransactionModel payment, qint64 paymentType, bool print);

} // namespace payment_receipt
