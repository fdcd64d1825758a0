#pragma once

#include <QDateTime>
#include <QString>

// One expense in the expense transaction report.
struct ExpanseTransactionReportRow {
    QDateTime date;
    QString refNo;        // the reference number, else the expense number with its prefix
    QString partyName;    // the vendor's name, else the expense's title
    QString categoryName; // empty without a category
    double totalAmount = 0.0;
    QString paymentType;  // "Cash", "Bank", "Cheque", "UPI", "Card" or "Unknown"
    double paidAmount = 0.0;
    double balanceAmount = 0.0;
    bool operator==(const ExpanseTransactionReportRow&) const = default;
};
