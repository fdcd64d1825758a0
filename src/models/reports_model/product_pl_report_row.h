#pragma once

#include <QString>

// What a product's sale bills brought in against what its purchase bills cost in a period,
// returns netted off; quantities in the product's base unit.
struct ProductPLReportRow {
    QString itemId;
    QString itemName;
    double currentStock = 0.0;
    double purchaseCost = 0.0;
    double discount = 0.0;
    double totalTax = 0.0;
    double saleAmount = 0.0;
    double saleQuantity = 0.0;
    double netProfit = 0.0; // saleAmount - purchaseCost
    bool operator==(const ProductPLReportRow&) const = default;
};
