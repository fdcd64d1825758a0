#pragma once

#include "models/json_rules.h"
#include "models/server_record.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A customer (type 1) or supplier (type 2). The balance is a non-negative totalBalance plus its
// direction typeOfBalance: 1 take (the party owes the business), 2 give (the business owes the party).
struct PartyModel : ServerRecord<PartyModel> {
    std::optional<QString> id;
    QString companyId;
    QString partyGroupId;
    std::optional<QString> groupName;
    QString name;
    std::optional<QString> businessName;
    std::optional<QString> email;
    qint64 type = 1;
    std::optional<QString> mobileNo;
    std::optional<double> creditLimit;
    std::optional<double> totalBalance;
    std::optional<qint64> typeOfBalance;
    std::optional<QString> gstin;
    std::optional<qint64> gstType;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;
    qint64 version = 1;
    bool hasConflict = false;
    bool isSynced = false;
    std::optional<bool> walkingCustomer;

    struct Patch {
        Nullable<double> totalBalance;
        Nullable<qint64> typeOfBalance;
        Nullable<QDateTime> updatedAt;
        Nullable<QDateTime> deletedAt;
        std::optional<qint64> version;
        std::optional<bool> hasConflict;
        std::optional<bool> isSynced;
    };

    // walking_customer is true only for true, 1 or the text "true"; absent or null reads false.
    // Throws JsonReadError on a missing or invalid created_at or a wrong JSON type.
    static PartyModel fromJson(const OrderedJson& json);
    // group_name is not written; walking_customer is written as 1 or 0.
    OrderedJson toJson() const;
    PartyModel copyWith(const Patch& patch) const;

    // Moves the signed balance by amount in direction (1 take, anything else give) and returns the
    // copy to store: normalised amount and direction, updatedAt now, version + 1, not synced.
    PartyModel updateBalance(qint64 direction, double amount) const;
    // "" without a direction, 1 "Take", 2 "Give", anything else "Unknown".
    QString balanceTypeName() const;

    auto equalityKey() const
    {
        return std::tuple(id, companyId, partyGroupId, name, businessName, email, type, mobileNo, creditLimit,
                          totalBalance, typeOfBalance, gstin, gstType, dateKey(createdAt), dateKey(updatedAt),
                          dateKey(deletedAt), version, hasConflict, isSynced, walkingCustomer);
    }
};

// A billing (addressType 1) or shipping (2) address of a party; type copies the party's type.
struct PartyAddressModel : ServerRecord<PartyAddressModel> {
    std::optional<QString> id;
    QString companyId;
    QString partyId;
    qint64 addressType = 1;
    qint64 type = 1;
    QString address;
    std::optional<QString> pincode;
    std::optional<QString> city;
    std::optional<QString> stateId;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;
    bool isSynced = false;

    struct Patch {
        std::optional<QString> address;
        Nullable<QString> pincode;
        Nullable<QString> city;
        Nullable<QString> stateId;
        Nullable<QDateTime> updatedAt;
        std::optional<bool> isSynced;
    };

    static PartyAddressModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    PartyAddressModel copyWith(const Patch& patch) const;
    // 1 "Billing", 2 "Shipping", anything else "Unknown".
    static QString addressTypeNameFrom(qint64 addressType);

    auto equalityKey() const
    {
        return std::tuple(id, companyId, partyId, addressType, type, address, pincode, city, stateId,
                          dateKey(createdAt), dateKey(updatedAt), dateKey(deletedAt), isSynced);
    }
};

// A named group of customers (type 1) or suppliers (type 2).
struct PartyGroupModel : ServerRecord<PartyGroupModel> {
    std::optional<QString> id;
    QString companyId;
    QString name;
    qint64 type = 1;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;
    qint64 version = 1;
    bool hasConflict = false;
    bool isSynced = false;

    struct Patch {
        std::optional<qint64> version;
        std::optional<bool> hasConflict;
    };

    static PartyGroupModel fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    // The copy is always marked synced: it stores the server's copy of a group.
    PartyGroupModel copyWith(const Patch& patch) const;

    auto equalityKey() const
    {
        return std::tuple(id, companyId, name, type, dateKey(createdAt), dateKey(updatedAt), dateKey(deletedAt),
                          version, hasConflict, isSynced);
    }
};
