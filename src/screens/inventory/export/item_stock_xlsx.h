#pragma once

#include "models/item_model.h"
#include "models/stock_transaction_model.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

// The item stock workbook: the item's code, name and stock, and its latest movements (type,
// warehouse, date, quantity, value). Throws std::runtime_error when the workbook cannot be made.
class ItemStockXlsx {
public:
    static QByteArray build(const ItemWithRelational& item, const std::vector<StockTransactionWithRelational>& movements);
    // Reads the 500 latest movements, builds the workbook and offers it for saving. The saved
    // path, or empty (cancelled or failed; a failure is told in an error toast).
    static QCoro::Task<QString> saveForUser(ItemWithRelational item);
};
