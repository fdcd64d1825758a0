#pragma once

#include "models/stored_codes.h"
#include "models/transaction_model.h"
#include "pdf_designs/report/report_page_blocks.h"

#include <QDateTime>

#include <vector>

// The one-page receipt of a payment in or out: the company with its phone and e-mail, whom it
// was paid to (or received from) with the date, the amount with its words, and the signature
// box. Its texts are the receipt's own fixed English texts.
namespace report_pdf {

// What the payment screens hand the PDF writer.
struct PaymentReceiptPdfInput {
    TransactionModel payment;
    qint64 paymentType = code(PaymentDirection::paymentIn); // any value but paymentOut is a payment in
    QDateTime generatedAt;     // the receipt's date when the payment has none
};

// "Payment-Out" / "Payment-In".
QString paymentReceiptTitle(qint64 paymentType);
// The payment's date, or the moment the receipt is made when it has none.
QDateTime paymentReceiptDate(const PaymentReceiptPdfInput& input);

// The heading's title and state name are not used: the receipt has its own header.
std::vector<pdfkit::BlockPtr> paymentReceiptPage(const PageHeading& heading, const PaymentReceiptPdfInput& input);

} // namespace report_pdf
