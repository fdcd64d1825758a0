#pragma once

#include "models/account_model.h"
#include "models/cheque_list_row.h"
#include "models/stored_codes.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

// A cheque with what the list shows beside it.
using ChequeListItem = ChequeListRow;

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
