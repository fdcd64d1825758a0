#pragma once

#include "models/item_model.h"
#include "sheet_designs/report/document_sheet_designs.h"

// What an item's stock workbook shows, read from the database: the item's prices, its total
// stock over every warehouse, the stock value (the 20 latest movements valuing the stock), and
// its 500 latest movements, each with the party of the bill behind it (none for adjustments,
// transfers and opening stock, or when the bill or the party is gone). Throws when the stock or
// the movements cannot be read; a failed party lookup only leaves that movement's party empty.
namespace reports {

constexpr int kItemStockMovements = 500;

report_sheets::ItemStockWorkbook readItemStockWorkbook(const ItemWithRelational& item, int movements = kItemStockMovements);

} // namespace reports
