#pragma once

#include "models/account_model.h"
#include "models/stored_codes.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

// A cheque with what the list shows beside it.
struct ChequeListItem {
    ChequeModel cheque;
    qint64 transactionType = code(TransactionDirection::credit); // credit: the money comes in
    QString partyName;
    std::optional<QString> refNo;
    bool operator==(const ChequeListItem&) const = default;
};

struct ChequeInitial {
    bool operator==(const ChequeInitial&) const = default;
};
struct ChequeLoading {
    bool operator==(const ChequeLoading&) const = default;
};
struct ChequeLoaded {
    std::vector<ChequeListItem> cheques;
    bool operator==(const ChequeLoaded&) const = default;
};
struct ChequeError {
    QString message;
    bool operator==(const ChequeError&) const = default;
};
using ChequeState = std::variant<ChequeInitial, ChequeLoading, ChequeLoaded, ChequeError>;
