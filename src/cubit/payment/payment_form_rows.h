#pragma once

#include "cubit/payment/payment_cubit.h"
#include "models/account_model.h"
#include "models/transaction_model.h"

#include <QDateTime>
#include <QString>

// The payment form's checks and the rows it makes, shared by the payment's creation and its edit.
namespace payment_form_rows {

// A member of a link object as text (a non-text value as its JSON); empty when missing or null.
QString jsonText(const OrderedJson& object, const char* key);
// A member of a link object as an amount (a number, or a text holding one); 0 otherwise.
double jsonAmount(const OrderedJson& object, const char* key);
// The sum of the links' amounts.
double linkTotal(const OrderedJson& links);
// Checks the form before anything is written; throws std::invalid_argument with the user's text.
void validateForm(const PaymentForm& form);
// Trims the cheque number and the note; a blank note is none.
void tidy(PaymentForm& form);
// A pending cheque for the payment line `lineId`, as the form gives it.
ChequeModel newCheque(const QString& companyId, const QString& lineId, const PaymentForm& form, const QDateTime& date,
                      const QDateTime& now);
// The payment's own line as the form sets it: its kind, account, amount, note, date and status.
void setMainLine(TransactionPaymentModel& line, const PaymentForm& form, qint64 lineType, qint64 lineStatus, const QDateTime& date);

} // namespace payment_form_rows
