#pragma once

#include "models/account_model.h"
#include "models/stored_codes.h"

#include <QString>

#include <optional>

// A cheque as its list shows it: with the direction of its payment's ledger transaction (credit:
// the money comes in), the shown name of that transaction's party (empty without a live party) and
// the reference of its payment line.
struct ChequeListRow {
    ChequeModel cheque;
    qint64 transactionType = code(TransactionDirection::credit);
    QString partyName;
    std::optional<QString> refNo;
    bool operator==(const ChequeListRow&) const = default;
};
