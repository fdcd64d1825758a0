#pragma once

#include "models/report_models/item_stock_summary.h"

#include <QString>

#include <vector>

// One row of the stock summary report, taken from an item's ItemStockSummary (the stock summary
// of a period, in the item's base unit).
struct StockSummaryReport {
    QString itemId;
    QString itemName;
    QString description;
    QString itemCode;
    QString category; // empty when none
    double openingStock = 0.0;
    double currentStock = 0.0;
    double stockValue = 0.0;
    double minStock = 0.0;
    double salePrice = 0.0;
    double purchasePrice = 0.0;
    bool operator==(const StockSummaryReport&) const = default;

    static StockSummaryReport fromSummary(const ItemStockSummary& s);
};

// One page of the stock summary with the count and the totals of every row the filters keep.
struct StockSummaryReportPage {
    std::vector<StockSummaryReport> rows;
    int totalCount = 0;
    double totalCurrentStock = 0.0;
    double totalStockValue = 0.0;
    bool operator==(const StockSummaryReportPage&) const = default;
};
