/*
 * Plain record of one item's stock figures for a period; StockSummaryReport::fromSummary copies
 * most of it into a report row, leaving out the in and out quantities and the last transaction
 * date.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Per-item stock of a period, in the item's base unit.
struct ItemStockSummary {
    QString itemId;
    QString itemName;
    QString description;
    QString serialNo;
    double beginningQuantity = 0.0;
    double quantityIn = 0.0;
    double quantityOut = 0.0;
    double closingQuantity = 0.0;
    std::optional<QString> categoryName;
    double minStock = 0.0;
    double stockValue = 0.0;
    double salePrice = 0.0;
    double purchasePrice = 0.0;
    std::optional<QDateTime> lastTransactionDate;
    bool operator==(const ItemStockSummary&) const = default;
};
