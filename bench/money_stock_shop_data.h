#pragma once

#include "shop_data.h"

#include "db/app_database.h"

#include <QDateTime>

// What the cheque, cash account and stock transfer lists read: cheques received and issued for
// some of the payments in and out (deposited into the bank account, the last month's still
// pending), a cash-in-hand account with its opening balance and a year of cash entries, and stock
// transfers between the godowns with their lines and movements. Written once into the shop file
// after the report rows (the cash account says it is there); sizes follow the shop's.
namespace money_stock_shop {

inline const QString kCashInHand = QStringLiteral("account-cash-in-hand");

struct MoneyStockSize {
    int chequeEvery = 2; // every n-th payment in or out paid in cash is paid by cheque instead
    int cashEntries = 0;
    int transfers = 0;
    int linesPerTransfer = 3;
    static MoneyStockSize of(const ShopSize& shop);
};

// Adds the rows when the file has none yet; prints what it wrote.
void ensureMoneyAndStockRows(AppDatabase& db, const QDateTime& start, const ShopSize& size);

} // namespace money_stock_shop
