/*
 * Copies an item's period summary into a report row: the beginning and closing quantities become
 * opening and current stock, and an absent category becomes an empty string.
 */
#include "models/report_models/stock_summary_report.h"

StockSummaryReport StockSummaryReport::fromSummary(const ItemStockSummary& s)
{
    StockSummaryReport r;
    r.itemId = s.itemId;
    r.itemName = s.itemName;
    r.description = s.description;
    r.itemCode = s.serialNo;
    r.category = s.categoryName.value_or(QString());
    r.openingStock = s.beginningQuantity;
    r.currentStock = s.closingQuantity;
    r.stockValue = s.stockValue;
    r.minStock = s.minStock;
    r.salePrice = s.salePrice;
    r.purchasePrice = s.purchasePrice;
    return r;
}
