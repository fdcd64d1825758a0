#pragma once

#include "models/item_model.h"
#include "models/stock_transaction_model.h"
#include "screens/items/items_support.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

class QWidget;

// The row action of a stock movement on either item detail screen: a stock adjustment opens in
// the adjustment dialog to be changed or deleted (the right is checked first), and after a save
// or delete `onSaved` runs on the next turn of the event loop while `context` still exists; a
// purchase, a sale or any other movement only tells its notice.
void runItemMovementAction(QWidget* context, const ItemModel& item, const StockTransactionModel& movement, const ItemHolders& holders,
                           std::function<void()> onSaved);

// Reads the item's stock workbook and offers it for saving. The saved path; empty when it could
// not be made (told in an error toast), was not saved, or `context` went away meanwhile.
QCoro::Task<QString> writeItemStockWorkbook(QWidget* context, ItemWithRelational item, QString logTag);
