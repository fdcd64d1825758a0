#pragma once

#include "models/reports_model/party_shown_name.h"
#include "models/stored_codes.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// One party of the party report: its stored balance, contact and group, and figures from its
// ledger.
struct PartyReport {
    QString id;
    QString name;
    std::optional<QString> businessName;
    QString mobileNo;      // empty when none
    qint64 type = code(PartyType::customer);
    QString groupName;     // empty without a group
    double totalBalance = 0.0;
    qint64 typeOfBalance = 1; // 1 the party owes the business, else the business owes the party
    double creditLimit = 0.0;
    QString gstin;         // empty when none
    std::optional<qint64> gstType;
    QDateTime createdAt;
    qint64 totalTransactions = 0; // live ledger transactions with a transaction type
    double totalSales = 0.0;      // sale bills less sale returns
    double totalPurchases = 0.0;  // purchase bills less purchase returns

    QString displayName() const { return partyShownName(businessName, name); }
    bool operator==(const PartyReport&) const = default;
};

// The figures of every party of a filter.
struct PartyReportSummary {
    qint64 totalParties = 0;
    double totalReceivable = 0.0;
    double totalPayable = 0.0;
    qint64 totalCustomers = 0;
    qint64 totalSuppliers = 0;
    // "totalParties", "totalReceivable", "totalPayable", "totalCustomers", "totalSuppliers".
    QVariantMap toMap() const
    {
        return {{QStringLiteral("totalParties"), totalParties},     {QStringLiteral("totalReceivable"), totalReceivable},
                {QStringLiteral("totalPayable"), totalPayable},     {QStringLiteral("totalCustomers"), totalCustomers},
                {QStringLiteral("totalSuppliers"), totalSuppliers}};
    }
    bool operator==(const PartyReportSummary&) const = default;
};
