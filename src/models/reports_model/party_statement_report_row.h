#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One line of a party's statement: a bill or return, the money paid with it, a payment in or out,
// the party's opening balance, or the balance brought forward from before the period.
struct PartyStatementReportRow {
    QDateTime date;
    QString particulars;
    QString voucherType; // "Sale", "Sale Return", "Purchase", "Purchase Return", "Receipt", "Payment", "Opening Balance", "Opening"
    QString voucherNo;
    std::optional<QString> gstNo;
    double debit = 0.0;   // raises what the party owes the business
    double credit = 0.0;  // lowers it
    double balance = 0.0; // running: what the party owes after this line (negative: what it is owed)
    std::optional<QString> paymentMode;
    std::optional<QString> paymentRefNo;

    bool operator==(const PartyStatementReportRow&) const = default;
};
