#pragma once

#include <QString>

// One product that moved on the report day, in its base unit.
struct TodaysStockReportRow {
    int srNo = 0;
    QString itemId;
    QString itemName;
    QString itemCode;
    QString description;
    QString category; // "-" when none
    QString unit;     // short name, else name, else empty
    double openingBalance = 0.0;
    double purchaseQuantity = 0.0; // what came in that day
    double saleQuantity = 0.0;     // what went out that day
    double closingBalance() const { return openingBalance + purchaseQuantity - saleQuantity; }
    bool operator==(const TodaysStockReportRow&) const = default;
};
