#pragma once

#include <QString>

// What a bounced cheque paid counts for nothing: the SQL conditions every list and report reads
// it by, so that they agree.
namespace bounced_cheque_sql {

// Whether the cheque of the payment line whose id is the SQL expression `line` bounced.
inline QString line(const QString& line)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM cheques c WHERE c.transaction_payment_id = %1 AND c.deleted_at IS NULL "
                          "AND c.cheque_status = 3)")
        .arg(line);
}

// Whether the payment in or out whose ledger transaction id is the SQL expression `transaction`
// was made by a cheque that bounced (its own live cheque line, not a link).
inline QString payment(const QString& transaction)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM transaction_payments bm JOIN cheques c ON c.transaction_payment_id = bm.id "
                          "WHERE bm.transaction_id = %1 AND bm.payment_type = 2 AND +bm.payment_transaction_id IS NULL "
                          "AND bm.deleted_at IS NULL AND c.deleted_at IS NULL AND c.cheque_status = 3)")
        .arg(transaction);
}

} // namespace bounced_cheque_sql
