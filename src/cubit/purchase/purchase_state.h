#pragma once

#include "db/repositories/purchase_repository.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

struct PurchaseInitial {
    bool operator==(const PurchaseInitial&) const { return false; } // states compare by identity
};
struct PurchaseLoading {
    bool operator==(const PurchaseLoading&) const { return false; } // states compare by identity
};
struct PurchaseSuccess {
    bool operator==(const PurchaseSuccess&) const { return false; } // states compare by identity
};
struct PurchaseFailure {
    QString error;
    bool operator==(const PurchaseFailure&) const { return false; }
};
struct PurchaseListLoading {
    bool operator==(const PurchaseListLoading&) const { return false; } // states compare by identity
};
struct PurchaseListLoaded {
    std::vector<PurchaseOrderListItem> rows;
    qint64 totalCount = 0;
    int currentPage = 0;
    int pageSize = 15;
    std::optional<QString> searchText;
    std::optional<qint64> status;
    qint64 type = 2;
    bool operator==(const PurchaseListLoaded&) const { return false; }
};

// States of PurchaseCubit. They carry no equality: every publication reaches the listeners.
using PurchaseState = std::variant<PurchaseInitial, PurchaseLoading, PurchaseSuccess, PurchaseFailure, PurchaseListLoading, PurchaseListLoaded>;
