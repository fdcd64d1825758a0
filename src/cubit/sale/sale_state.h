#pragma once

#include "db/repositories/sale_repository.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

struct SaleInitial {
    bool operator==(const SaleInitial&) const { return false; } // states compare by identity
};
struct SaleLoading {
    bool operator==(const SaleLoading&) const { return false; } // states compare by identity
};
struct SaleSuccess {
    bool operator==(const SaleSuccess&) const { return false; } // states compare by identity
};
struct SaleFailure {
    QString error;
    bool operator==(const SaleFailure&) const { return false; }
};
struct SaleListLoading {
    bool operator==(const SaleListLoading&) const { return false; } // states compare by identity
};
struct SaleListLoaded {
    std::vector<SaleOrderListItem> rows;
    qint64 totalCount = 0;
    int currentPage = 0;
    int pageSize = 15;
    std::optional<QString> searchText;
    std::optional<qint64> status;
    qint64 type = 2;
    bool operator==(const SaleListLoaded&) const { return false; }
};

// States of SaleCubit. They carry no equality: every publication reaches the listeners.
using SaleState = std::variant<SaleInitial, SaleLoading, SaleSuccess, SaleFailure, SaleListLoading, SaleListLoaded>;
