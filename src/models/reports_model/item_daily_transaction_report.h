#pragma once

#include <QDate>
#include <QString>

// One day of the item detail report, in the item's base unit: what its sale documents took out
// (returns netted), what its purchase documents brought in (returns netted), the other stock
// movements (adjustments, opening stock, transfers) and the stock at the end of the day.
struct ItemDailyTransactionReport {
    QDate date;
    QString itemName;
    QString itemCode;
    double saleQuantity = 0.0;
    double purchaseQuantity = 0.0;
    double adjustmentQuantity = 0.0;
    double closingQuantity = 0.0;
    bool operator==(const ItemDailyTransactionReport&) const = default;
};
