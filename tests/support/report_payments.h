#pragma once

// The payment form a report test hands the payment holder: a payment in (1) or out (2) of a party
// by a bank or cash account, with its receipt number, paying off the ledger transactions of the
// bills it is linked to.

#include "cubit/payment/payment_cubit.h"

#include <QDateTime>
#include <QString>

namespace report_payments {

inline PaymentForm paymentForm(qint64 direction, const QString& party, const QDateTime& when, double amount, const QString& account,
                               const QString& receiptNo = QString())
{
    PaymentForm form{.accountId = account, .paymentDate = when, .amount = amount, .partyId = party, .paymentType = direction,
                     .receiptNo = receiptNo};
    return form;
}

// The links of a payment that pays `amount` of the bill whose ledger transaction is `transaction`.
inline OrderedJson billLink(const QString& transaction, double amount)
{
    return OrderedJson::array({OrderedJson{{"transactionId", transaction.toStdString()}, {"amount", amount}}});
}

} // namespace report_payments
