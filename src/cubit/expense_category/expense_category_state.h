/*
 * Holds the states of the expense categories as a variant with one active alternative,
 * ExpenseCategoryInitial by default. The added and updated states carry just the one changed
 * category, so the list is available only from ExpenseCategoryLoaded.
 */
#pragma once

#include "models/expense_model.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

struct ExpenseCategoryInitial {
    bool operator==(const ExpenseCategoryInitial&) const = default;
};
struct ExpenseCategoryLoading {
    bool operator==(const ExpenseCategoryLoading&) const = default;
};
struct ExpenseCategoryLoaded {
    std::vector<ExpenseCategoryModel> categories; // flat, by name; the tree comes from the parent ids
    // A full copy of the category rather than an index into the list.
    std::optional<ExpenseCategoryModel> selectedCategory;
    // Keeps the list and replaces the selection outright: the earlier selection is not carried
    // over, so passing nullopt leaves nothing selected.
    ExpenseCategoryLoaded copyWith(std::optional<ExpenseCategoryModel> selected, bool clearSelectedCategory = false) const
    {
        return {categories, clearSelectedCategory ? std::nullopt : std::move(selected)};
    }
    bool operator==(const ExpenseCategoryLoaded&) const = default;
};
struct ExpenseCategoryAdded {
    ExpenseCategoryModel category;
    bool operator==(const ExpenseCategoryAdded&) const = default;
};
struct ExpenseCategoryUpdated {
    ExpenseCategoryModel category;
    bool operator==(const ExpenseCategoryUpdated&) const = default;
};
struct ExpenseCategoryError {
    QString message;
    bool operator==(const ExpenseCategoryError&) const = default;
};
using ExpenseCategoryState = std::variant<ExpenseCategoryInitial, ExpenseCategoryLoading, ExpenseCategoryLoaded, ExpenseCategoryAdded,
                                          ExpenseCategoryUpdated, ExpenseCategoryError>;
