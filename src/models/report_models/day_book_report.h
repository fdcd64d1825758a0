#pragma once

#include "models/reports_model/party_shown_name.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// One money movement of the day book: a payment against a document, a return, an expense or a
// payment in or out that no document took up.
struct DayBookTransactionItem {
    QString sourceId;                    // the sale, purchase, expense or payment entry
    QString partyName;                   // the party's name ("Unknown"); an expense's vendor or title
    std::optional<QString> businessName; // the party's business name; an expense's category
    QString voucherType;                 // "Sale", "Sale Return", "Payment In", "Purchase", "Purchase Return", "Payment Out", "Expense"
    QString voucherNo;                   // the number with its prefix; an expense's number
    double totalAmount = 0.0;            // a payment: what its document still has open; else the bill amount
    double billAmount = 0.0;             // the document's amount with tax; an expense's or a payment's amount
    double moneyIn = 0.0;
    double moneyOut = 0.0;
    QDateTime date;
    std::optional<QString> paymentMode; // none on returns

    // The business name when there is one, else the party's name.
    QString displayName() const { return partyShownName(businessName, partyName); }
    bool operator==(const DayBookTransactionItem&) const = default;
};

// The money movements of one day with the day's totals.
struct DayBookReport {
    QDateTime date; // the day as asked for
    // Over `entries` (after the search).
    double totalAmount = 0.0; // totalMoneyIn - totalMoneyOut
    double totalMoneyIn = 0.0;
    double totalMoneyOut = 0.0;
    // Over every entry of the day, before the search.
    double saleSideTotal = 0.0;        // saleReturnTotal + salePaymentTotal
    double salePaymentTotal = 0.0;     // money in of "Sale" and "Payment In" entries
    double saleReturnTotal = 0.0;      // bill amounts of "Sale Return" entries
    double purchaseSideTotal = 0.0;    // purchaseReturnTotal + purchasePaymentTotal
    double purchaseReturnTotal = 0.0;  // bill amounts of "Purchase Return" entries
    double purchasePaymentTotal = 0.0; // money out of "Purchase", "Payment Out" and "Expense" entries
    // Money in first (sales, their returns, payments in), then money out, each newest first.
    std::vector<DayBookTransactionItem> entries;

    bool operator==(const DayBookReport&) const = default;
};
