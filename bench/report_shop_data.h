#pragma once

#include "shop_data.h"

#include "db/app_database.h"

#include <QDateTime>

// What the reports read beyond the sale bills: the company's and the parties' states with the
// stored tax split of every sale line (a fifth of the customers in another state), sale returns,
// taxed purchase bills and purchase returns from suppliers, expenses in ten categories, point-of-sale
// bills on three terminals paid in cash or by UPI, and payments in and out not linked to a bill.
// Written once into the shop file (a marker row says it is there); sizes follow the shop's.
namespace report_shop {

inline const QString kStateHome = QStringLiteral("state-gj");
inline const QString kStateOther = QStringLiteral("state-mh");
inline const QString kUpi = QStringLiteral("account-upi");
QString terminalId(int i);
QString expenseCategoryId(int i);
QString reportSupplierId(int i);

struct ReportSize {
    int saleReturns = 0;
    int purchaseBills = 0;
    int purchaseReturns = 0;
    int expenses = 0;
    int posBills = 0;
    int paymentsIn = 0;
    int paymentsOut = 0;
    static ReportSize of(const ShopSize& shop);
};

// Adds the report rows when the file has none yet; prints progress.
void ensureReportRows(AppDatabase& db, const QDateTime& start, const ShopSize& size);

// The busiest day of the point-of-sale bills and of the day book (the day with the most sale bills).
QDate busiestDay(AppDatabase& db);
// The customer with the most ledger transactions (the point-of-sale walk-in customer left out).
QString busiestParty(AppDatabase& db);

} // namespace report_shop
