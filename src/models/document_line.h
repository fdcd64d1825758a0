#pragma once

#include "utils/amounts/money.h"

#include <QString>

#include <optional>

// One line of a document being edited, as the line grid (desktop table or phone cards) hands it to
// the editor and the editor hands it to its store. Its figures (sub-total, discount, taxable
// value, tax, total) are not kept beside it: the line arithmetic works them out of these fields
// (LineArithmetic::figures), the same way for every holder of the line.
struct DocumentLine {
    // The stored line's id; none for a line not stored yet (and for a copy of a stored one).
    std::optional<QString> id;
    // None while the row names no item (a blank row, or a name typed for an item still to make).
    std::optional<QString> itemId;
    QString itemName;
    // The line's item is deleted or missing: the save asks for the line's removal.
    bool itemDeleted = false;
    // In the line's unit.
    double quantity = 0.0;
    std::optional<QString> unitId;
    double pricePerUnit = 0.0;
    double discountPercentage = 0.0;
    // As typed: a typed discount may carry more than paise, and a price with tax inside takes it
    // as typed.
    double discountAmount = 0.0;
    std::optional<QString> taxGroupId;
    double taxPercentage = 0.0;
    amounts::Money taxAmount;
    // Set while the user's typed total governs the line (its quantity follows the total).
    std::optional<amounts::Money> typedTotal;
    QString description;
    // The day a line of a bill grouped by date belongs to ("yyyy-MM-dd").
    std::optional<QString> groupDate;

    bool operator==(const DocumentLine&) const = default;
};

// A row whose item cell names an item that does not exist yet: the save makes it with the document.
struct NewItemRequest {
    int rowIndex = 0;
    QString itemName;
    // The row's price (on the sale side as well): the new item's purchase and selling price.
    double purchasePrice = 0.0;
    std::optional<QString> taxGroupId;

    bool operator==(const NewItemRequest&) const = default;
};
