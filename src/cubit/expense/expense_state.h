/*
 * Describes expense data as a variant that holds exactly one of four value types at a time; a
 * default-constructed ExpenseState is ExpenseInitial. The defaulted comparisons make two states
 * equal only when the alternative and all its fields match.
 */
#pragma once

#include "models/expense_model.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

struct ExpenseInitial {
    bool operator==(const ExpenseInitial&) const = default;
};
struct ExpenseLoading {
    bool operator==(const ExpenseLoading&) const = default;
};
struct ExpenseLoaded {
    std::vector<ExpenseModel> expenses; // the 50 latest of the filter
    qint64 totalCount = 0;
    std::optional<QString> categoryId;
    std::vector<ExpenseModel> recurringExpenses;
    qint64 recurringCount = 0;
    bool operator==(const ExpenseLoaded&) const = default;
};
struct ExpenseError {
    QString message;
    bool operator==(const ExpenseError&) const = default;
};
using ExpenseState = std::variant<ExpenseInitial, ExpenseLoading, ExpenseLoaded, ExpenseError>;
