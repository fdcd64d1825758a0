#pragma once

#include "models/json_rules.h"
#include "models/server_record.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One ledger transaction: a sale or purchase document (other than a quotation), a payment in or out, or
// a party opening balance, with its amount, the part still open and its payment status. The party
// display fields, typeName and moduleType are filled by joined reads and take no part in equality.
struct TransactionModel : ServerRecord<TransactionModel> {
    std::optional<QString> id;
    QString companyId;
    QString transactionTypeId;
    std::optional<QString> financialYearId;
    std::optional<QString> prefixId;
    std::optional<QString> prefix;
    std::optional<QString> receiptNo;
    std::optional<QString> partyId;
    std::optional<QString> partyName;
    std::optional<QString> partyBusinessName;
    std::optional<QString> partyMobileNo;
    qint64 transactionType = 1;
    std::optional<QString> typeName;
    std::optional<qint64> moduleType;
    double amount = 0.0;
    double balanceAmount = 0.0;
    std::optional<QString> details;
    std::optional<QString> attachment;
    qint64 paymentStatus = 1;
    std::optional<QString> purchaseId;
    std::optional<QString> saleId;
    std::optional<QDateTime> transactionDate;
    bool isSynced = false;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;

    struct Patch {
        std::optional<QString> transactionTypeId;
        Nullable<QString> prefixId;
        Nullable<QString> prefix;
        Nullable<QString> receiptNo;
        Nullable<QString> partyId;
        Nullable<QString> typeName;
        Nullable<qint64> moduleType;
        std::optional<double> amount;
        std::optional<double> balanceAmount;
        std::optional<qint64> paymentStatus;
        Nullable<QString> purchaseId;
        Nullable<QString> saleId;
        std::optional<bool> isSynced;
        Nullable<QDateTime> updatedAt;
        Nullable<QDateTime> deletedAt;
    };

    // Throws JsonReadError on a missing or invalid created_at or a value of the wrong JSON type.
    static TransactionModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    TransactionModel copyWith(const Patch& patch) const;

    // 1 "Unpaid", 2 "Partial", 3 "Paid", anything else "Unknown".
    static QString paymentStatusNameFrom(qint64 status);
    QString paymentStatusName() const { return paymentStatusNameFrom(paymentStatus); }
    // The joined type name when present, else 1 "Credit", 2 "Debit", anything else "Unknown".
    QString transactionTypeName() const;
    // "# " + prefix + number, "N/A" standing in for a missing number.
    QString formattedReceiptNo() const;

    auto equalityKey() const
    {
        return std::tuple(id, companyId, transactionTypeId, financialYearId, prefixId, receiptNo, partyId,
                          transactionType, amount, balanceAmount, details, attachment, paymentStatus, purchaseId,
                          saleId, dateKey(transactionDate), isSynced, dateKey(createdAt), dateKey(updatedAt),
                          dateKey(deletedAt));
    }
};

// One payment line of a ledger transaction: cash, cheque, bank, or an internal link (type 4) in which
// paymentTransactionId names the payment whose money settles transactionId.
struct TransactionPaymentModel : ServerRecord<TransactionPaymentModel> {
    std::optional<QString> id;
    QString transactionId;
    qint64 paymentType = 1;
    std::optional<QString> accountId;
    std::optional<QString> chequeId;
    double amount = 0.0;
    std::optional<QString> refNo;
    QDateTime paymentDate;
    qint64 paymentStatus = 1;
    std::optional<QString> paymentTransactionId;
    bool isSynced = false;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;

    struct Patch {
        Nullable<QString> id;
        std::optional<QString> transactionId;
        std::optional<qint64> paymentType;
        Nullable<QString> accountId;
        std::optional<double> amount;
        Nullable<QString> refNo;
        std::optional<QDateTime> paymentDate;
        std::optional<qint64> paymentStatus;
        std::optional<bool> isSynced;
        std::optional<QDateTime> createdAt;
        Nullable<QDateTime> updatedAt;
        Nullable<QDateTime> deletedAt;
    };

    // Throws JsonReadError on a missing or invalid payment_date or created_at, or a wrong JSON type.
    static TransactionPaymentModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    TransactionPaymentModel copyWith(const Patch& patch) const;

    auto equalityKey() const
    {
        return std::tuple(id, transactionId, paymentType, accountId, chequeId, amount, refNo, dateKey(paymentDate),
                          paymentStatus, paymentTransactionId, isSynced, dateKey(createdAt), dateKey(updatedAt),
                          dateKey(deletedAt));
    }
};

// A transaction type: classifies ledger transactions by module code; `type` is the direction in which
// a document of this type moves its party's balance (1 take, anything else give).
struct TransactionTypeModel : ServerRecord<TransactionTypeModel> {
    std::optional<QString> id;
    QString name;
    qint64 type = 1;
    qint64 moduleType = 1;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;
    bool isSynced = false;

    static TransactionTypeModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;

    // Module code of a module key ("purchase", "sale", "parties", "payment") and document type; none
    // when the pair is not in the table.
    static std::optional<qint64> getModuleTypeId(const QString& moduleKey, qint64 documentType);

    auto equalityKey() const
    {
        return std::tuple(id, name, type, moduleType, dateKey(createdAt), dateKey(updatedAt), dateKey(deletedAt),
                          isSynced);
    }
};
