#pragma once

#include "models/json_rules.h"
#include "models/server_record.h"

#include <QDateTime>
#include <QString>

#include <optional>

// An expense, and also a recurring-expense schedule (the schedule fields are absent on a plain
// expense). Amounts are read from numbers or numeric texts; toJson leaves out every null value.
struct ExpenseModel : ServerRecord<ExpenseModel> {
    QString id;
    QString companyId;
    QString financialYearId;
    QString expenseNo;
    QDateTime expenseDate;
    QString expenseCategoryId;
    std::optional<QString> vendorId;
    std::optional<QString> accountId;
    QString title;
    std::optional<QString> description;
    std::optional<QString> referenceNo;
    double amount = 0.0;
    double taxAmount = 0.0;
    double totalAmount = 0.0;
    qint64 paymentMode = 1;
    qint64 status = 1;
    std::optional<QString> attachment;
    std::optional<QString> notes;
    std::optional<QString> prefixId;
    std::optional<QString> recurringExpenseId;
    qint64 version = 1;
    bool hasConflict = false;
    bool isSynced = false;
    QString createdBy;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;
    std::optional<qint64> frequency;
    std::optional<qint64> dayOfMonth;
    std::optional<qint64> dayOfWeek;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QDateTime> lastExecutedDate;
    std::optional<QDateTime> nextExecutionDate;
    std::optional<bool> autoApprove;

    struct Patch {
        Nullable<QString> attachment;
        std::optional<qint64> version;
        std::optional<bool> hasConflict;
        std::optional<bool> isSynced;
        Nullable<QDateTime> deletedAt;
    };

    // Reads the attachment from attachment_path; a missing expense_date or created_at is now.
    // Throws JsonReadError without a text id, on an invalid date-time or a wrong JSON type (amounts never).
    static ExpenseModel fromJson(const OrderedJson& json);
    // Writes the attachment under attachment; keys whose value is null are left out.
    OrderedJson toJson() const;
    ExpenseModel copyWith(const Patch& patch) const;

    auto equalityKey() const
    {
        return std::tuple(id, companyId, financialYearId, expenseNo, dateKey(expenseDate), expenseCategoryId,
                          vendorId, accountId, title, description, referenceNo, amount, taxAmount, totalAmount,
                          paymentMode, status, attachment, notes, prefixId, recurringExpenseId, version,
                          hasConflict, isSynced, createdBy, dateKey(createdAt), dateKey(updatedAt),
                          dateKey(deletedAt), frequency, dayOfMonth, dayOfWeek, dateKey(startDate),
                          dateKey(endDate), dateKey(lastExecutedDate), dateKey(nextExecutionDate), autoApprove);
    }
};

// An expense category; one with a parent is a sub-category. isSystem marks the two built-in ones.
// Read from server JSON only: the category state holder builds the payload it sends.
struct ExpenseCategoryModel : ComparedByKey<ExpenseCategoryModel> {
    QString id;
    QString companyId;
    QString name;
    std::optional<QString> description;
    std::optional<QString> icon;
    std::optional<QString> parentCategoryId;
    bool isSystem = false;
    bool isActive = false;
    bool isSynced = false;
    QString createdBy;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;

    struct Patch {
        std::optional<QString> name;
        Nullable<QString> description;
        Nullable<QString> parentCategoryId;
        std::optional<bool> isActive;
        std::optional<bool> isSynced;
        Nullable<QDateTime> updatedAt;
        Nullable<QDateTime> deletedAt;
    };

    // Throws JsonReadError without a text id, on an invalid date-time or a wrong JSON type.
    static ExpenseCategoryModel fromJson(const OrderedJson& json);
    ExpenseCategoryModel copyWith(const Patch& patch) const;

    auto equalityKey() const
    {
        return std::tuple(id, companyId, name, description, icon, parentCategoryId, isSystem, isActive, isSynced,
                          createdBy, dateKey(createdAt), dateKey(updatedAt), dateKey(deletedAt));
    }
};
