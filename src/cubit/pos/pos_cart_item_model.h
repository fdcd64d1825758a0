#pragma once

#include "models/category_model.h"
#include "models/item_model.h"
#include "models/tax_model.h"
#include "models/unit_model.h"

#include <QString>

#include <optional>
#include <vector>

// One line of a POS cart. Its figures go through the document editor's line arithmetic
// (LineArithmetic), so a POS line rounds as the same line typed into a bill would. A price "with
// tax" (the item's selling-price tax type "with_tax", "inclusive" or none) contains the tax; one
// "without tax" ("without_tax", "exclusive") has it added on top.
struct PosCartItemModel {
    ItemModel item;
    std::optional<CategoryModel> category;
    std::optional<UnitModel> unit;
    std::vector<UnitModel> unitOptions;
    std::optional<QString> primaryUnitId;
    double basePrice = 0.0;
    std::optional<TaxGroupModel> taxGroup;
    double quantity = 1.0;
    double unitPrice = 0.0;
    double discountPercent = 0.0;
    double discountAmount = 0.0;
    QString taxType = QStringLiteral("inclusive");

    struct Patch {
        std::optional<std::optional<UnitModel>> unit;
        std::optional<double> quantity;
        std::optional<double> unitPrice;
        std::optional<double> discountPercent;
        std::optional<double> discountAmount;
    };
    PosCartItemModel copyWith(const Patch& patch) const;

    // True for "with_tax", "inclusive" and an empty word.
    static bool isTaxInclusiveWord(const QString& taxType);
    bool pricesIncludeTax() const { return isTaxInclusiveWord(taxType); }
    // The sale line's price_tax_type: 1 with tax, 2 without.
    int priceTaxType() const { return pricesIncludeTax() ? 1 : 2; }
    double taxRate() const { return taxGroup ? taxGroup->rate : 0.0; }

    // The line's figures from one pass of the arithmetic; each of the single figures below makes
    // a pass of its own.
    struct Figures {
        double subTotalWithoutTax = 0.0;
        double discount = 0.0;
        double taxable = 0.0;
        double tax = 0.0;
        double total = 0.0;
    };
    Figures figures() const;

    // unitPrice x quantity, as entered (a price with tax keeps its tax).
    double gross() const;
    // The discount: a fixed amount above 0 wins over the percent; the percent is taken of the
    // price without tax (LineArithmetic), rounded to paise.
    double calculatedDiscount() const;
    // The amount the tax is computed on: the price without tax times quantity, less the discount.
    double taxableAmount() const;
    double taxAmount() const;
    // What the customer pays for the line.
    double total() const;
    // gross - calculatedDiscount (for a price with tax, still containing the tax).
    double amountAfterDiscount() const;
    // The price without tax times quantity (the sale line's sub-total).
    double subTotalWithoutTax() const;
};
