#pragma once

#include "models/json_rules.h"
#include "models/server_record.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// A bank (type 1) or cash (type 2) account with its opening balance, the cached current balance and the
// bank-details object (account holder, number, IFSC, branch, UPI id, print switches).
struct AccountModel : ServerRecord<AccountModel> {
    std::optional<QString> id;
    QString companyId;
    qint64 type = 1;
    QString name;
    double openingBalance = 0.0;
    QDateTime initialBalanceDate;
    double currentBalance = 0.0;
    std::optional<OrderedJson> details;
    bool isDefault = false;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;
    qint64 version = 1;
    bool hasConflict = false;
    bool isSynced = false;

    struct Patch {
        std::optional<bool> isDefault;
        Nullable<QDateTime> updatedAt;
        std::optional<qint64> version;
        std::optional<bool> hasConflict;
        std::optional<bool> isSynced;
    };

    // Throws JsonReadError on a missing required date-time, details that are not a JSON object (or its
    // text), or a value of the wrong JSON type.
    static AccountModel fromJson(const OrderedJson& json);
    // details is written as the JSON text of the object.
    OrderedJson toJson() const;
    AccountModel copyWith(const Patch& patch) const;

    auto equalityKey() const
    {
        return std::tuple(id, companyId, type, name, openingBalance, dateKey(initialBalanceDate), currentBalance,
                          detailsKey(), isDefault, dateKey(createdAt), dateKey(updatedAt), dateKey(deletedAt),
                          version, hasConflict, isSynced);
    }

private:
    // Key order does not matter when comparing details.
    std::optional<QString> detailsKey() const;
};

// One entry of an account's ledger: type 1 money in, 2 money out. Its two flags are integer codes:
// isOpeningBalance 1 ordinary / 2 opening balance, isSynced 1 not yet accepted / 2 accepted.
struct AccountTransactionModel : ServerRecord<AccountTransactionModel> {
    std::optional<QString> id;
    QString accountId;
    QDateTime date;
    qint64 type = 1;
    double amount = 0.0;
    qint64 isOpeningBalance = 1;
    std::optional<QString> narration;
    std::optional<QString> transactionId;
    qint64 isSynced = 1;
    QString createdBy;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;

    struct Patch {
        std::optional<QString> accountId;
        std::optional<QDateTime> date;
        std::optional<qint64> type;
        std::optional<double> amount;
        std::optional<qint64> isOpeningBalance;
        Nullable<QString> narration;
        Nullable<QString> transactionId;
        std::optional<qint64> isSynced;
        Nullable<QDateTime> updatedAt;
        Nullable<QDateTime> deletedAt;
    };

    // Throws JsonReadError on a missing date or created_at, or a wrong JSON type (a boolean flag included).
    static AccountTransactionModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    AccountTransactionModel copyWith(const Patch& patch) const;

    auto equalityKey() const
    {
        return std::tuple(id, accountId, dateKey(date), type, amount, isOpeningBalance, narration, transactionId,
                          isSynced, createdBy, dateKey(createdAt), dateKey(updatedAt), dateKey(deletedAt));
    }
};

// A cheque of a cheque payment line; status 1 pending, 2 deposited, 3 bounce.
struct ChequeModel : ServerRecord<ChequeModel> {
    std::optional<QString> id;
    QString companyId;
    QString transactionPaymentId;
    double amount = 0.0;
    QString chequeNo;
    QDateTime issueDate;
    QString accountId;
    qint64 chequeStatus = 1;
    bool isSynced = false;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;

    struct Patch {
        std::optional<double> amount;
        std::optional<QString> chequeNo;
        std::optional<QDateTime> issueDate;
        std::optional<QString> accountId;
        std::optional<qint64> chequeStatus;
        std::optional<bool> isSynced;
        Nullable<QDateTime> updatedAt;
        Nullable<QDateTime> deletedAt;
    };

    // Throws JsonReadError on a missing issue_date or created_at, or a wrong JSON type.
    static ChequeModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    ChequeModel copyWith(const Patch& patch) const;

    auto equalityKey() const
    {
        return std::tuple(id, companyId, transactionPaymentId, amount, chequeNo, dateKey(issueDate), accountId,
                          chequeStatus, isSynced, dateKey(createdAt), dateKey(updatedAt), dateKey(deletedAt));
    }
};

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

    double credit() const { return type == 1 ? amount : 0.0; }
    double debit() const { return type == 1 ? 0.0 : amount; }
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
