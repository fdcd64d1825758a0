#pragma once

// AccountModel, AccountTransactionModel and ChequeModel, declared in records/account_model.json.
#include "models/records/account_model.h"
#include "models/stored_codes.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// One line of an account statement: an account entry with the document, party and bill behind it.
// Only `balance` changes after construction, while the statement query computes the running balance.
struct AccountStatementRow {
    QDateTime date;
    qint64 type = 1;
    double amount = 0.0;
    std::optional<QString> narration;
    qint64 isOpeningBalance = 1;
    std::optional<QString> transactionId;
    std::optional<QString> referenceType;
    std::optional<QString> referenceNo;
    std::optional<QString> saleId;
    std::optional<QString> purchaseId;
    std::optional<QString> partyName;
    std::optional<QString> partyBusinessName;
    std::optional<double> billAmount;
    double balance = 0.0;

    double credit() const { return type == AccountEntryType::moneyIn ? amount : 0.0; }
    double debit() const { return type == AccountEntryType::moneyIn ? 0.0 : amount; }
    // "-" without a party name; "Name (Business)" when the business name is set and differs.
    QString partyDisplayName() const;
};

// One account statement handed to the PDF, CSV and XLSX writers; rows newest first.
struct AccountStatementExport {
    AccountModel account;
    std::vector<AccountStatementRow> rows;
    std::optional<QDateTime> fromDate;
    std::optional<QDateTime> toDate;

    double totalCredit() const;
    double totalDebit() const;
    double netAmount() const { return totalCredit() - totalDebit(); }
};
